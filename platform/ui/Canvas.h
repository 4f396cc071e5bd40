#pragma once
// The picture box of the system: one widget that owns the last video frame and a drawing
// surface over it. Figures are drawn onto the surface in user-scale coordinates, in the
// foreground colour and the picture-box draw modes (the inverting ones restore the surface
// when a figure is drawn twice). A presented frame replaces the surface, so whatever was
// drawn vanishes as on a video repaint. Works offscreen; image() is the surface as shown.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPolygon>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QPainter;

namespace zm {

class X11Presenter;

class Canvas : public QWidget {
    Q_OBJECT

public:
    // Picture-box numbers of the scale, draw and pointer settings.
    enum ScaleMode { ScaleUser = 0, ScaleTwips = 1, ScalePoints = 2, ScalePixels = 3, ScaleCharacters = 4,
                     ScaleInches = 5, ScaleMillimeters = 6, ScaleCentimeters = 7 };
    enum DrawMode { DrawNotMergePen = 2, DrawInvert = 6, DrawXorPen = 7, DrawCopyPen = 13 };
    enum DrawStyle { StyleSolid = 0, StyleDash = 1, StyleDot = 2, StyleDashDot = 3, StyleDashDotDot = 4,
                     StyleTransparent = 5, StyleInsideSolid = 6 };
    enum MousePointer { PointerDefault = 0, PointerArrow = 1, PointerCross = 2, PointerIBeam = 3,
                        PointerSizeNESW = 6, PointerSizeNS = 7, PointerSizeNWSE = 8, PointerSizeWE = 9,
                        PointerUpArrow = 10, PointerHourglass = 11, PointerNoDrop = 12,
                        PointerArrowHourglass = 13, PointerArrowQuestion = 14, PointerSizeAll = 15 };
    // Mouse buttons and shift state as the mouse signals carry them.
    enum Button { ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4 };
    enum Shift { ShiftKey = 1, ControlKey = 2, AltKey = 4 };

    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    // The window handle of this canvas in the handle registry; it serves as its device context too.
    int handle();

    // --- Frames -------------------------------------------------------------------------------
    // Replaces the surface by the frame (scaled to the surface size) and emits framePresented.
    // atSize, when it has the surface size, is the frame already scaled to it (as this would).
    void presentFrame(const QImage& frame, const QImage& atSize = QImage());
    // The last presented frame as it was handed over (null before the first one).
    QImage frame() const { return frame_; }
    // The last presented frame as shown, at the surface size, without what is drawn over it.
    QImage shownFrame() const;
    std::uint64_t frameSerial() const { return serial_; }
    // The drawing surface as shown: frame plus drawings.
    const QImage& image() const { return surface(); }
    // Removes every drawing: the surface shows the frame again.
    void cls();
    // Plain copies between the surface and an image, in surface pixels, clipped.
    QImage copyPixels(const QRect& rect) const;
    void putPixels(const QImage& pixels, QPoint at);

    // --- Scale ----------------------------------------------------------------------------------
    int scaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    double scaleLeft() const;
    double scaleTop() const;
    double scaleWidth() const;
    double scaleHeight() const;
    // Each of these switches to the user scale, keeping the other values as they are now.
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    // Converts a width or height between scale modes (ScaleUser meaning this canvas's user scale).
    double scaleX(double value, int fromMode, int toMode) const;
    double scaleY(double value, int fromMode, int toMode) const;
    QPointF toPixels(double x, double y) const;
    QPointF toUser(QPointF pixels) const;
    // The pixels of a path of straight segments, each pixel once, in path order: a segment ends
    // one pixel short of its end point, so joined segments share no pixel; an open path adds its
    // last point. The draw style's dash pattern runs along the path; a width above 1 draws a
    // solid square brush of that size. Pure: tables test it.
    static QPolygon pathPixels(const QPolygon& vertices, bool closed, int drawStyle, int width);
    // Units of a fixed scale mode per screen pixel along one axis (pure: tables test it).
    static double unitsPerPixel(int mode, bool vertical, double twipsPerPixel);
    static double twipsPerPixel();

    // --- Pen ------------------------------------------------------------------------------------
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& c) { foreColor_ = c; }
    int drawMode() const { return drawMode_; }
    void setDrawMode(int mode) { drawMode_ = mode; }
    int drawStyle() const { return drawStyle_; }
    void setDrawStyle(int style) { drawStyle_ = style; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int width) { drawWidth_ = width < 1 ? 1 : width; }

    // --- Figures, in user coordinates -----------------------------------------------------------
    void line(double x1, double y1, double x2, double y2);
    // Outline of the box with the two corners (both corners' pixels included).
    void box(double x1, double y1, double x2, double y2);
    // Closed outline through the points; each pixel of the outline is drawn once.
    void polygon(const QList<QPointF>& points);
    // The box filled with the foreground colour, one fill in the draw mode.
    void filledBox(double x1, double y1, double x2, double y2);
    // Circle-method semantics: aspect <= 1: radius is the horizontal half-axis and the vertical one
    // is radius * aspect; aspect > 1: radius is the vertical half-axis and the horizontal one is
    // radius / aspect.
    void circle(double cx, double cy, double radius, double aspect = 1.0);
    // One pixel in the given colour, in the draw mode.
    void pset(double x, double y, const QColor& colour);
    // The colour shown at a point; empty outside the surface.
    std::optional<QRgb> point(double x, double y) const;

    // --- Pointer --------------------------------------------------------------------------------
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);

signals:
    void framePresented(quint64 serial);
    // The surface has a new size (told at a resize, or with the first frame after one while hidden).
    void surfaceResized(QSize size);
    // Button: the button pressed or released (move: the buttons held); x, y in user units.
    void mouseDown(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);

protected:
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void announceSize();
    void leaveDirect();
    void rebuildSurface() const;
    void dropSurface();
    // The surface at the widget's present size (a hidden widget gets its resize event late).
    const QImage& surface() const;
    void preparePainter(QPainter& p, bool outline) const;
    void strokePath(const QPolygon& vertices, bool closed);
    QPoint pixelOf(double x, double y) const;
    QRectF pixelBox(double x1, double y1, double x2, double y2) const;
    double pixelsPerUnitX() const;
    double pixelsPerUnitY() const;
    void emitMouse(QMouseEvent* event, int kind);

    QImage frame_;
    QImage atSize_;  // frame_ scaled by whoever handed it over, or null
    QSize announced_;
    mutable QImage shown_;
    mutable QImage surface_;
    std::uint64_t serial_ = 0;
    int handle_ = 0;
    // Puts the picture on the canvas's own X window, where the display allows; else null and the
    // canvas paints through Qt's backing store.
    std::unique_ptr<X11Presenter> presenter_;

    int scaleMode_ = ScalePixels;
    QRectF userScale_;  // left, top, width, height while the mode is ScaleUser

    QColor foreColor_ = Qt::black;
    int drawMode_ = DrawCopyPen;
    int drawStyle_ = StyleSolid;
    int drawWidth_ = 1;
    int mousePointer_ = PointerDefault;
};

}  // namespace zm
