/*
 * A widget that shows video frames and lets drawing commands paint over them in a chosen
 * coordinate scale. presentFrame stores the frame and drops the surface. surface() rebuilds the
 * surface lazily at widget size, from the frame, from the ready-sized copy or as black, and the
 * figure and pixel calls draw onto it. Scale calls convert user units to pixels through twips per
 * pixel. Painting goes straight to the window through X11Presenter when that is available, through
 * QPainter otherwise, and mouse events are re-emitted in user coordinates.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/FramePool.h"
#include "platform/ui/FrameScale.h"
#include "platform/ui/MeasuringProbe.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/X11Presenter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSet>

#include <cmath>

namespace zm {

namespace {

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2.
int toPixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Draw modes that combine with the existing pixels get a raster op; every other mode overwrites.
QPainter::CompositionMode compositionOf(int drawMode)
{
    switch (drawMode) {
    case Canvas::DrawNotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
    // Invert ignores the pen colour and flips the destination.
    case Canvas::DrawInvert: return QPainter::RasterOp_NotDestination;
    case Canvas::DrawXorPen: return QPainter::RasterOp_SourceXorDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

Qt::PenStyle penStyleOf(int drawStyle)
{
    switch (drawStyle) {
    case Canvas::StyleDash: return Qt::DashLine;
    case Canvas::StyleDot: return Qt::DotLine;
    case Canvas::StyleDashDot: return Qt::DashDotLine;
    case Canvas::StyleDashDotDot: return Qt::DashDotDotLine;
    case Canvas::StyleTransparent: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Any pointer number without a case gets the arrow.
Qt::CursorShape cursorOf(int pointer)
{
    switch (pointer) {
    case Canvas::PointerCross: return Qt::CrossCursor;
    case Canvas::PointerIBeam: return Qt::IBeamCursor;
    case Canvas::PointerSizeNESW: return Qt::SizeBDiagCursor;
    case Canvas::PointerSizeNS: return Qt::SizeVerCursor;
    case Canvas::PointerSizeNWSE: return Qt::SizeFDiagCursor;
    case Canvas::PointerSizeWE: return Qt::SizeHorCursor;
    case Canvas::PointerUpArrow: return Qt::UpArrowCursor;
    case Canvas::PointerHourglass: return Qt::WaitCursor;
    case Canvas::PointerNoDrop: return Qt::ForbiddenCursor;
    case Canvas::PointerArrowHourglass: return Qt::BusyCursor;
    case Canvas::PointerArrowQuestion: return Qt::WhatsThisCursor;
    case Canvas::PointerSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// Maps Qt buttons to the canvas bit values; other buttons set no bit.
int buttonsOf(Qt::MouseButtons b)
{
    int out = 0;
    if (b & Qt::LeftButton) out |= Canvas::ButtonLeft;
    if (b & Qt::RightButton) out |= Canvas::ButtonRight;
    if (b & Qt::MiddleButton) out |= Canvas::ButtonMiddle;
    return out;
}

int shiftOf(Qt::KeyboardModifiers m)
{
    int out = 0;
    if (m & Qt::ShiftModifier) out |= Canvas::ShiftKey;
    if (m & Qt::ControlModifier) out |= Canvas::ControlKey;
    if (m & Qt::AltModifier) out |= Canvas::AltKey;
    return out;
}

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    // The paint covers the whole widget, so Qt does not need to clear it first; mouse tracking
    // delivers moves even with no button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // A played frame goes to the screen from where it lies instead of being copied into the
    // window's backing store first: that copy was most of the window thread's time in playback.
    // Its ancestors are windows too, so that the display moves and clips it with them (a page
    // scrolled, a box smaller than the picture): Qt does neither for the native child of a plain
    // widget.
    if (X11Presenter::available()) {
        presenter_ = std::make_unique<X11Presenter>();
        // A native window painted on screen lets the presenter write to the window's own drawable.
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }
}

Canvas::~Canvas() = default;

int Canvas::handle()
{
    // Registered on the first request; 0 means not registered yet.
    if (!handle_) handle_ = WindowHandles::registerWidget(this);
    return handle_;
}

// --- Frames ---------------------------------------------------------------------------------------

void Canvas::presentFrame(const QImage& frame, const QImage& atSize)
{
    // The frame and its ready-sized copy are only stored here; scaling waits until surface() is
    // next asked for.
    frame_ = frame;
    atSize_ = atSize;
    announceSize();
    ++serial_;
    // Dropping the surface removes drawings made over the previous frame, and the next surface()
    // builds one from this frame.
    dropSurface();
    update();
    emit framePresented(serial_);
}

QImage Canvas::shownFrame() const
{
    // surface() refills shown_ when the surface is out of date.
    surface();
    return shown_;
}

void Canvas::cls()
{
    // Clearing brings back the picture without drawings, since shown_ holds the frame as scaled
    // before any drawing.
    surface();
    surface_ = shown_;
    update();
}

// rect is in surface pixels, not scale units.
QImage Canvas::copyPixels(const QRect& rect) const { return surface().copy(rect); }

void Canvas::putPixels(const QImage& pixels, QPoint at)
{
    surface();
    QPainter p(&surface_);
    // Source mode replaces pixels, alpha included, instead of blending with them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(at, pixels);
    update();
}

// Made when first asked for (mostly by the paint): a frame replaced before it was shown, or a
// size passed through, is never scaled, and a canvas whose first frame comes before its first
// paint never makes a black surface.
const QImage& Canvas::surface() const
{
    // A widget of zero size still gets a 1x1 surface; a size change since the last build makes a
    // new surface.
    if (surface_.isNull() || surface_.size() != size().expandedTo(QSize(1, 1))) rebuildSurface();
    return surface_;
}

// The surface goes with the picture it showed: its block serves the next picture.
void Canvas::dropSurface()
{
    shown_ = QImage();
    surface_ = QImage();
}

void Canvas::rebuildSurface() const
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (frame_.isNull()) {
        // A block of the frame pool: once let go, it serves the scaled frames of any video.
        shown_ = FramePool::image(size);
        shown_.fill(Qt::black);
    } else if (atSize_.size() == size && atSize_.format() == QImage::Format_RGB32) {
        // The ready-sized copy is used as is only when it matches the size and is in RGB32;
        // otherwise the frame is scaled by nearest neighbour.
        shown_ = atSize_;
    } else {
        shown_ = FrameScale::nearest(frame_, size);
    }
    // Shared until the first drawing detaches it: a frame nobody draws on is never copied.
    surface_ = shown_;
}

// A hidden widget's resize sends no event until it shows: a frame's hand-over tells it then.
void Canvas::announceSize()
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    // Emits only when the size changes, so repeated frames at one size send nothing.
    if (size == announced_) return;
    announced_ = size;
    emit surfaceResized(size);
}

// Returning null tells Qt that the widget paints itself, which is what WA_PaintOnScreen expects.
QPaintEngine* Canvas::paintEngine() const { return presenter_ ? nullptr : QWidget::paintEngine(); }

void Canvas::paintEvent(QPaintEvent*)
{
    // A grab paints through a painter redirected to its picture, the display or not.
    if (presenter_ && !redirected(nullptr)) {
        // A failed put switches to Qt painting for good, and the update queued by leaveDirect
        // paints the frame again.
        if (!presenter_->put(std::uint32_t(winId()), surface())) return leaveDirect();
    } else {
        QPainter p(this);
        p.drawImage(QPoint(0, 0), surface());
    }
    // Counted only when a video frame is shown, not for the black surface.
    if (!frame_.isNull()) MeasuringProbe::framePainted();
}

// A window the server shows in another pixel layout is painted through Qt from now on.
void Canvas::leaveDirect()
{
    presenter_.reset();
    setAttribute(Qt::WA_PaintOnScreen, false);
    update();
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    announceSize();
    // A new size repaints the video: drawings vanish as they do when the frame is repainted.
    dropSurface();
}

// --- Scale ----------------------------------------------------------------------------------------

double Canvas::twipsPerPixel()
{
    // Read once from the primary screen and cached for the process: 96 dpi gives 1440/96 = 15
    // twips per pixel, and no screen or a zero dpi also gives 15.
    static const double value = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
        return dpi > 0 ? 1440.0 / dpi : 15.0;
    }();
    return value;
}

double Canvas::unitsPerPixel(int mode, bool vertical, double twips)
{
    switch (mode) {
    case ScaleTwips: return twips;
    case ScalePoints: return twips / 20.0;
    // A character cell is 120 twips wide and 240 high, so at 15 twips per pixel one pixel is 0.125
    // of a character across.
    case ScaleCharacters: return twips / (vertical ? 240.0 : 120.0);
    case ScaleInches: return twips / 1440.0;
    // At 15 twips per pixel, one pixel is 15/1440*25.4 ≈ 0.2646 mm.
    case ScaleMillimeters: return twips / 1440.0 * 25.4;
    case ScaleCentimeters: return twips / 1440.0 * 2.54;
    // Pixels, and any mode without a case (the user scale included), count one unit per pixel.
    default: return 1.0;  // pixels
    }
}

void Canvas::setScaleMode(int mode)
{
    // The current extent is captured while the old mode still applies, so the user scale starts
    // where the old scale was; twips on a canvas 200 pixels wide at 15 twips per pixel gives a
    // width of 3000.
    if (mode == ScaleUser) {
        // Switching to the user scale keeps the current one.
        userScale_ = QRectF(scaleLeft(), scaleTop(), scaleWidth(), scaleHeight());
    }
    scaleMode_ = mode;
}

double Canvas::scaleLeft() const { return scaleMode_ == ScaleUser ? userScale_.x() : 0.0; }
double Canvas::scaleTop() const { return scaleMode_ == ScaleUser ? userScale_.y() : 0.0; }

double Canvas::scaleWidth() const
{
    if (scaleMode_ == ScaleUser) return userScale_.width();
    // Extents outside the user scale follow the surface size, so they change when the widget
    // resizes.
    return surface().width() * unitsPerPixel(scaleMode_, false, twipsPerPixel());
}

double Canvas::scaleHeight() const
{
    if (scaleMode_ == ScaleUser) return userScale_.height();
    return surface().height() * unitsPerPixel(scaleMode_, true, twipsPerPixel());
}

// Each setter first switches to the user scale, which keeps the other three values from the
// current extent.
void Canvas::setScaleLeft(double v) { setScaleMode(ScaleUser); userScale_.moveLeft(v); }
void Canvas::setScaleTop(double v) { setScaleMode(ScaleUser); userScale_.moveTop(v); }
void Canvas::setScaleWidth(double v) { setScaleMode(ScaleUser); userScale_.setWidth(v); }
void Canvas::setScaleHeight(double v) { setScaleMode(ScaleUser); userScale_.setHeight(v); }

double Canvas::pixelsPerUnitX() const
{
    const double w = scaleWidth();
    // A zero extent falls back to one pixel per unit instead of dividing by zero; a negative
    // extent flips the axis.
    return w != 0 ? surface().width() / w : 1.0;
}

double Canvas::pixelsPerUnitY() const
{
    const double h = scaleHeight();
    return h != 0 ? surface().height() / h : 1.0;
}

double Canvas::scaleX(double value, int fromMode, int toMode) const
{
    const auto perPixel = [this](int mode) {
        return mode == ScaleUser ? 1.0 / pixelsPerUnitX() : unitsPerPixel(mode, false, twipsPerPixel());
    };
    // Converts by way of pixels: dividing by the source mode's units per pixel gives pixels, and
    // multiplying by the target's gives the result; 1440 twips at 15 twips per pixel is 96 pixels,
    // which is 1 inch.
    return value / perPixel(fromMode) * perPixel(toMode);
}

double Canvas::scaleY(double value, int fromMode, int toMode) const
{
    const auto perPixel = [this](int mode) {
        return mode == ScaleUser ? 1.0 / pixelsPerUnitY() : unitsPerPixel(mode, true, twipsPerPixel());
    };
    return value / perPixel(fromMode) * perPixel(toMode);
}

QPointF Canvas::toPixels(double x, double y) const
{
    // Left and top are the user coordinates of pixel 0: with left 100 and 2 pixels per unit, x=105
    // maps to pixel 10.
    return {(x - scaleLeft()) * pixelsPerUnitX(), (y - scaleTop()) * pixelsPerUnitY()};
}

QPointF Canvas::toUser(QPointF pixels) const
{
    return {pixels.x() / pixelsPerUnitX() + scaleLeft(), pixels.y() / pixelsPerUnitY() + scaleTop()};
}

// --- Figures --------------------------------------------------------------------------------------

void Canvas::preparePainter(QPainter& p, bool outline) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(compositionOf(drawMode_));
    // Wide pens draw solid whatever the style, but a transparent style keeps NoPen at any width; a
    // cosmetic pen keeps its width in device pixels.
    if (outline) {
        // Wide pens are always solid, as on the picture box.
        QPen pen(foreColor_, drawWidth_, drawWidth_ > 1 && drawStyle_ != StyleTransparent ? Qt::SolidLine
                                                                                          : penStyleOf(drawStyle_));
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    }
}

QRectF Canvas::pixelBox(double x1, double y1, double x2, double y2) const
{
    const QPointF a = toPixels(x1, y1);
    const QPointF b = toPixels(x2, y2);
    // The corners are sorted, so the box comes out the same whichever corner is given first and on
    // flipped axes.
    return QRectF(QPointF(toPixel(std::min(a.x(), b.x())), toPixel(std::min(a.y(), b.y()))),
                  QPointF(toPixel(std::max(a.x(), b.x())), toPixel(std::max(a.y(), b.y()))));
}

QPoint Canvas::pixelOf(double x, double y) const
{
    const QPointF a = toPixels(x, y);
    return {toPixel(a.x()), toPixel(a.y())};
}

QPolygon Canvas::pathPixels(const QPolygon& vertices, bool closed, int drawStyle, int width)
{
    static const std::vector<int> solid{1};
    // Patterns are in pixels, alternating on and off runs that start on; dash draws 6 pixels and
    // skips 2.
    static const std::vector<int> dash{6, 2}, dot{1, 1}, dashDot{6, 2, 1, 2}, dashDotDot{6, 2, 1, 2, 1, 2};
    const std::vector<int>& pattern = width > 1 ? solid
                                      : drawStyle == StyleDash ? dash
                                      : drawStyle == StyleDot ? dot
                                      : drawStyle == StyleDashDot ? dashDot
                                      : drawStyle == StyleDashDotDot ? dashDotDot
                                                                     : solid;
    QPolygon out;
    // Returns nothing when there are no vertices or the style is transparent.
    if (vertices.isEmpty() || drawStyle == StyleTransparent) return out;
    // Each pixel is listed once even where segments meet or thick pens overlap, so XOR and invert
    // modes do not undo a pixel by drawing it twice.
    QSet<quint64> seen;
    int step = 0;  // position along the path, for the dash pattern
    const auto plot = [&](QPoint p) {
        // The phase carries on across segments, so the pattern continues around corners; with dash
        // {6,2}, step 7 falls in the off run.
        int phase = step++;
        int period = 0;
        for (int len : pattern) period += len;
        phase %= period;
        bool on = true;
        for (int len : pattern) {
            if (phase < len) break;
            phase -= len;
            on = !on;
        }
        if (!on) return;
        // A pen of width w plots a w by w square: width 3 covers offsets -1..1 and width 4 covers
        // -1..2.
        const int lo = -(width - 1) / 2;
        for (int dy = lo; dy < lo + width; ++dy)
            for (int dx = lo; dx < lo + width; ++dx) {
                const QPoint q(p.x() + dx, p.y() + dy);
                // Packs x into the high 32 bits and y into the low 32; the unsigned casts keep
                // negative coordinates distinct.
                const quint64 key = (quint64(quint32(q.x())) << 32) | quint32(q.y());
                if (!seen.contains(key)) {
                    seen.insert(key);
                    out << q;
                }
            }
    };
    // Each segment leaves out its end pixel, so the next segment's start plots that pixel only
    // once.
    const auto segment = [&](QPoint a, QPoint b) {  // Bresenham, end pixel excluded
        const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
        const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        int err = dx + dy;
        QPoint p = a;
        // The error term decides whether each step moves x, y or both, until p reaches b.
        while (p != b) {
            plot(p);
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; p.rx() += sx; }
            if (e2 <= dx) { err += dx; p.ry() += sy; }
        }
    };
    const int n = vertices.size();
    for (int i = 0; i + 1 < n; ++i) segment(vertices[i], vertices[i + 1]);
    if (closed && n > 1)
        segment(vertices[n - 1], vertices[0]);
    // An open path plots the last vertex, which the segments leave out; a closed path ends on its
    // start, which is already plotted, unless it has one vertex or nothing has been plotted yet.
    if (!closed || n == 1 || out.isEmpty()) plot(vertices[n - 1]);
    return out;
}

void Canvas::strokePath(const QPolygon& vertices, bool closed)
{
    // Outlines are rasterised pixel by pixel here and drawn as points, so the dash phase and the
    // pen square follow the canvas's rules rather than Qt's.
    const QPolygon pixels = pathPixels(vertices, closed, drawStyle_, drawWidth_);
    surface();
    QPainter p(&surface_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(compositionOf(drawMode_));
    QPen pen(foreColor_, 1);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawPoints(pixels);
    update();
}

void Canvas::line(double x1, double y1, double x2, double y2)
{
    strokePath(QPolygon{pixelOf(x1, y1), pixelOf(x2, y2)}, false);
}

void Canvas::box(double x1, double y1, double x2, double y2)
{
    const QPoint a = pixelOf(x1, y1);
    const QPoint b = pixelOf(x2, y2);
    // Four corners in order, closed, so the fourth side returns to a.
    strokePath(QPolygon{a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())}, true);
}

void Canvas::polygon(const QList<QPointF>& points)
{
    QPolygon pixels;
    for (const QPointF& u : points) pixels << pixelOf(u.x(), u.y());
    strokePath(pixels, true);
}

void Canvas::filledBox(double x1, double y1, double x2, double y2)
{
    const QRectF r = pixelBox(x1, y1, x2, y2);
    // The fill includes both corner pixels: a box from pixel 2 to pixel 5 fills 4 pixels.
    const QRect fill(toPixel(r.left()), toPixel(r.top()), toPixel(r.width()) + 1, toPixel(r.height()) + 1);
    surface();
    QPainter p(&surface_);
    preparePainter(p, false);
    p.fillRect(fill, foreColor_);
    update();
}

void Canvas::circle(double cx, double cy, double radius, double aspect)
{
    radius = std::fabs(radius);
    aspect = std::fabs(aspect);
    // The aspect squeezes one axis: radius 10 with aspect 0.5 gives rx 10 and ry 5, and aspect 2
    // gives rx 5 and ry 10.
    const double rx = aspect <= 1.0 ? radius : radius / aspect;
    const double ry = aspect <= 1.0 ? radius * aspect : radius;
    const QRectF r = pixelBox(cx - rx, cy - ry, cx + rx, cy + ry);
    surface();
    QPainter p(&surface_);
    preparePainter(p, true);
    p.drawEllipse(QRect(toPixel(r.left()), toPixel(r.top()), toPixel(r.width()), toPixel(r.height())));
    update();
}

void Canvas::pset(double x, double y, const QColor& colour)
{
    const QPointF a = toPixels(x, y);
    surface();
    QPainter p(&surface_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(compositionOf(drawMode_));
    // Drawn as a one-pixel rectangle, so the colour passes through the draw mode as outline points
    // do.
    p.fillRect(QRect(toPixel(a.x()), toPixel(a.y()), 1, 1), colour);
    update();
}

std::optional<QRgb> Canvas::point(double x, double y) const
{
    const QPointF a = toPixels(x, y);
    const QPoint px(toPixel(a.x()), toPixel(a.y()));
    // A point outside the surface gives nothing.
    if (!surface().valid(px)) return std::nullopt;
    // Alpha is masked off, leaving 0xRRGGBB.
    return surface_.pixel(px) & 0xFFFFFF;
}

// --- Pointer and mouse ----------------------------------------------------------------------------

void Canvas::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    // The default pointer unsets the widget's own cursor, so the parent's cursor shows.
    if (pointer == PointerDefault)
        unsetCursor();
    else
        setCursor(cursorOf(pointer));
}

void Canvas::emitMouse(QMouseEvent* event, int kind)
{
    // The position arrives in widget pixels and is reported in user units.
    const QPointF at = toUser(event->position());
    const int shift = shiftOf(event->modifiers());
    switch (kind) {
    // Press and release report the button that changed; move reports every button held.
    case 0: emit mouseDown(buttonsOf(event->button()), shift, at.x(), at.y()); break;
    case 1: emit mouseMove(buttonsOf(event->buttons()), shift, at.x(), at.y()); break;
    default: emit mouseUp(buttonsOf(event->button()), shift, at.x(), at.y()); break;
    }
}

void Canvas::mousePressEvent(QMouseEvent* event) { emitMouse(event, 0); }
void Canvas::mouseMoveEvent(QMouseEvent* event) { emitMouse(event, 1); }
void Canvas::mouseReleaseEvent(QMouseEvent* event) { emitMouse(event, 2); }

}  // namespace zm
