/*
 * Exercises a Canvas widget that keeps the last presented frame at its own size and, scaled to the
 * widget, as shownFrame(), with a drawing surface image() laid over it. Most tests start from a
 * 160×120 canvas showing a pattern frame and measure drawing as the count of pixels where image()
 * differs from shownFrame(). The tests cover the raster modes and the path-pixel rules: drawing
 * twice restores the frame in the inverting modes, and every pixel is touched once. They also
 * cover frame presentation and scaling, the user coordinate scale, mouse signals in scale units,
 * cursors, and pixel copies.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/FrameScale.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zm;

namespace {

// A frame with different colours in every pixel, so a stray inversion anywhere shows.
QImage patternFrame(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, (x + y) & 255));
    return img;
}

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.resize(160, 120);
        canvas.presentFrame(patternFrame(160, 120));
    }
    // Assumes image() and shownFrame() have the same size; counting differences rather than
    // comparing images lets tests check exact pixel counts.
    int changedPixels() const
    {
        int n = 0;
        const QImage a = canvas.image();
        const QImage b = canvas.shownFrame();
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }
    Canvas canvas;
};

}  // namespace

TEST_F(CanvasTest, InvertingModesRestoreTheSurfaceWhenAFigureIsDrawnTwice)
{
    struct Case {
        int mode;
        int style;
        const char* name;
    };
    // With a black pen, not-merge works out to NOT(destination OR 0), an inversion; xor with black
    // would change nothing, so the xor case uses white. Each mode is its own inverse, so a second
    // identical pass must restore every pixel.
    const Case cases[] = {{Canvas::DrawNotMergePen, Canvas::StyleSolid, "not-merge solid"},
                          {Canvas::DrawNotMergePen, Canvas::StyleDot, "not-merge dotted"},
                          {Canvas::DrawXorPen, Canvas::StyleSolid, "xor solid"},
                          {Canvas::DrawInvert, Canvas::StyleDot, "invert dotted"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.setDrawMode(c.mode);
        canvas.setDrawStyle(c.style);
        canvas.setForeColor(c.mode == Canvas::DrawXorPen ? QColor(Qt::white) : QColor(Qt::black));
        const auto figures = [&] {
            canvas.box(10, 10, 60, 50);
            canvas.line(5, 100, 150, 3);
            canvas.circle(80, 60, 40, 0.5);
            canvas.circle(80, 60, 30, 2.0);
            canvas.filledBox(100.5, 20.5, 104.5, 24.5);
            // Fractional corners and a zero-width box check that a second pass picks exactly the
            // same pixels as the first.
            canvas.box(30, 30, 30, 70);  // degenerate: a line
        };
        figures();
        EXPECT_GT(changedPixels(), 100);
        figures();
        EXPECT_EQ(changedPixels(), 0);
    }
}

TEST_F(CanvasTest, NotMergePenWithABlackPenInvertsEveryPixelItTouches)
{
    canvas.setDrawMode(Canvas::DrawNotMergePen);
    canvas.box(10, 10, 20, 15);
    const QImage frame = canvas.shownFrame();
    // Corners and an edge midpoint must be the complement of the frame in their low 24 bits; the
    // alpha byte is masked off.
    for (QPoint p : {QPoint(10, 10), QPoint(20, 10), QPoint(10, 15), QPoint(20, 15), QPoint(15, 10)})
        EXPECT_EQ(canvas.image().pixel(p) & 0xFFFFFF, ~frame.pixel(p) & 0xFFFFFF) << p.x() << "," << p.y();
    EXPECT_EQ(canvas.image().pixel(15, 12), frame.pixel(15, 12));  // inside untouched
    EXPECT_EQ(canvas.image().pixel(21, 10), frame.pixel(21, 10));  // the box ends at x2
}

TEST_F(CanvasTest, FilledBoxCoversBothCornersOnce)
{
    canvas.setDrawMode(Canvas::DrawNotMergePen);
    canvas.filledBox(40, 40, 44, 44);
    // Corners 40 to 44 inclusive give 5×5 = 25 pixels; a pixel inverted twice would flip back and
    // drop out of the count, so 25 also proves each was touched once.
    EXPECT_EQ(changedPixels(), 25);
}

// Presenting a frame discards drawings, increases frameSerial by one, and emits framePresented
// carrying the new serial.
TEST_F(CanvasTest, PresentingAFrameClearsDrawingsAndCountsFrames)
{
    QSignalSpy spy(&canvas, &Canvas::framePresented);
    const auto before = canvas.frameSerial();
    canvas.setDrawMode(Canvas::DrawCopyPen);
    canvas.filledBox(0, 0, 50, 50);
    EXPECT_GT(changedPixels(), 0);
    canvas.presentFrame(patternFrame(160, 120));
    EXPECT_EQ(changedPixels(), 0);
    EXPECT_EQ(canvas.frameSerial(), before + 1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toULongLong(), before + 1);
}

TEST_F(CanvasTest, ClsRemovesDrawingsButKeepsTheFrame)
{
    canvas.pset(3, 3, Qt::red);
    // point returns the colour as 0xRRGGBB with no alpha.
    EXPECT_EQ(*canvas.point(3, 3), 0xFF0000u);
    canvas.cls();
    EXPECT_EQ(changedPixels(), 0);
    // Columns -1 and 160 lie just outside a 160-pixel-wide surface, so point has no value there.
    EXPECT_FALSE(canvas.point(-1, 3).has_value());
    EXPECT_FALSE(canvas.point(160, 3).has_value());
}

TEST_F(CanvasTest, FrameOfAnotherSizeIsShownAtTheSurfaceSize)
{
    // The frame keeps its own 320×240 size while the surface stays at the widget size, and a
    // resize rescales what is shown.
    canvas.presentFrame(patternFrame(320, 240));
    EXPECT_EQ(canvas.image().size(), QSize(160, 120));
    EXPECT_EQ(canvas.frame().size(), QSize(320, 240));
    canvas.resize(200, 100);
    EXPECT_EQ(canvas.image().size(), QSize(200, 100));
    EXPECT_EQ(canvas.shownFrame().size(), QSize(200, 100));
}

// Before its first frame a canvas shows black at whatever size it has; a drawing vanishes with a
// new size as over a frame.
TEST(CanvasSurface, ShowsBlackUntilItsFirstFrame)
{
    Canvas canvas;
    canvas.resize(40, 30);
    QImage black(40, 30, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(canvas.image(), black);
    canvas.pset(3, 3, Qt::red);
    EXPECT_EQ(*canvas.point(3, 3), 0xFF0000u);
    // A resize before any frame clears the red pixel back to black at the new size.
    canvas.resize(50, 20);
    black = QImage(50, 20, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(canvas.image(), black);
    canvas.presentFrame(patternFrame(50, 20));
    EXPECT_EQ(canvas.image(), patternFrame(50, 20));
}

// A frame may come with a copy already scaled to the surface (made off this thread): the surface
// shows that copy when it fits, and scales the frame itself when it does not.
TEST_F(CanvasTest, AFrameScaledOnItsWayIsShownWhenItFitsTheSurface)
{
    // An image matching the surface is taken as is, its shared cacheKey proving no copy was made.
    // A wrong-sized or null copy is ignored and the canvas scales the frame itself. In every case
    // the result equals the nearest-scaled copy, so the canvas's own scaling is nearest-neighbour
    // too.
    const QImage frame = patternFrame(320, 240);
    const QImage fits = FrameScale::nearest(frame, QSize(160, 120));
    const struct {
        QImage atSize;
        bool taken;
    } cases[] = {{fits, true}, {frame.scaled(200, 100), false}, {QImage(), false}};
    for (const auto& c : cases) {
        canvas.presentFrame(frame, c.atSize);
        EXPECT_EQ(canvas.frame().size(), QSize(320, 240));
        EXPECT_EQ(canvas.shownFrame(), fits);
        EXPECT_EQ(canvas.shownFrame().cacheKey() == c.atSize.cacheKey(), c.taken) << c.atSize.size().width();
    }
}

// The size frames are to be scaled to is told at a resize, and, while the widget is hidden (no
// resize event until it shows), with the first frame after it.
TEST_F(CanvasTest, TellsItsSurfaceSizeAsItChanges)
{
    // One resize while hidden gives one signal; the second frame at an unchanged size must not
    // announce it again.
    QSignalSpy spy(&canvas, &Canvas::surfaceResized);
    canvas.resize(200, 100);
    canvas.presentFrame(patternFrame(320, 240));
    canvas.presentFrame(patternFrame(320, 240));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toSize(), QSize(200, 100));
}

// Setting a scale width of 320 and height of 240 on 160×120 pixels switches to user mode at 2
// units per pixel. So (100, 50) maps to pixel (50, 25), one pixel is 2 units across, and 4 units
// down are 2 pixels.
TEST_F(CanvasTest, UserScaleMapsUnitsOntoThePixels)
{
    EXPECT_EQ(canvas.scaleMode(), Canvas::ScalePixels);
    EXPECT_DOUBLE_EQ(canvas.scaleWidth(), 160);
    canvas.setScaleWidth(320);
    canvas.setScaleHeight(240);
    EXPECT_EQ(canvas.scaleMode(), Canvas::ScaleUser);
    EXPECT_EQ(canvas.toPixels(100, 50), QPointF(50, 25));
    EXPECT_EQ(canvas.toUser(QPointF(50, 25)), QPointF(100, 50));
    EXPECT_DOUBLE_EQ(canvas.scaleX(1, Canvas::ScalePixels, Canvas::ScaleUser), 2.0);
    EXPECT_DOUBLE_EQ(canvas.scaleY(4, Canvas::ScaleUser, Canvas::ScalePixels), 2.0);
    // The user scale survives a resize and stretches with it.
    canvas.resize(320, 240);
    EXPECT_DOUBLE_EQ(canvas.scaleWidth(), 320);
    EXPECT_EQ(canvas.toPixels(100, 50), QPointF(100, 50));
    canvas.setScaleMode(Canvas::ScalePixels);
    EXPECT_DOUBLE_EQ(canvas.scaleHeight(), 240);
}

TEST(CanvasScale, UnitsPerPixelOfTheFixedModes)
{
    struct Case {
        int mode;
        bool vertical;
        double expected;
    };
    // In the twips mode one pixel is worth the last argument, 15. The other expected values are
    // 15/20 = 0.75 for points, 15/120 and 15/240 for characters across and down, and 15/1440 for
    // inches, times 25.4 for millimetres.
    const Case cases[] = {{Canvas::ScalePixels, false, 1},     {Canvas::ScaleTwips, false, 15},
                          {Canvas::ScalePoints, true, 0.75},    {Canvas::ScaleCharacters, false, 0.125},
                          {Canvas::ScaleCharacters, true, 0.0625}, {Canvas::ScaleInches, false, 15.0 / 1440},
                          {Canvas::ScaleMillimeters, false, 15.0 / 1440 * 25.4}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Canvas::unitsPerPixel(c.mode, c.vertical, 15), c.expected) << c.mode;
}

TEST_F(CanvasTest, MouseEventsArriveInScaleUnitsWithButtonAndShift)
{
    canvas.setScaleWidth(320);
    canvas.setScaleHeight(240);
    canvas.show();
    QSignalSpy down(&canvas, &Canvas::mouseDown);
    QSignalSpy up(&canvas, &Canvas::mouseUp);
    // With 2 units per pixel, a press at pixel (10, 20) must arrive as (20, 40), with the right
    // button and shift mapped to the canvas's own codes.
    QTest::mousePress(&canvas, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseRelease(&canvas, Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), Canvas::ButtonRight);
    EXPECT_EQ(down.at(0).at(1).toInt(), Canvas::ShiftKey);
    EXPECT_DOUBLE_EQ(down.at(0).at(2).toDouble(), 20);
    EXPECT_DOUBLE_EQ(down.at(0).at(3).toDouble(), 40);
    ASSERT_EQ(up.count(), 1);
}

TEST_F(CanvasTest, MousePointerSetsTheCursor)
{
    canvas.setMousePointer(Canvas::PointerCross);
    EXPECT_EQ(canvas.cursor().shape(), Qt::CrossCursor);
    canvas.setMousePointer(Canvas::PointerSizeNWSE);
    EXPECT_EQ(canvas.cursor().shape(), Qt::SizeFDiagCursor);
    canvas.setMousePointer(Canvas::PointerDefault);
    // PointerDefault reads back as 0.
    EXPECT_EQ(canvas.mousePointer(), 0);
}

TEST_F(CanvasTest, CopyAndPutPixelsAreClippedCopies)
{
    // A 400×400 request is clipped to the 160×120 surface, so pasting it back at the origin covers
    // exactly what the filled box overwrote.
    const QImage saved = canvas.copyPixels(QRect(0, 0, 400, 400));
    canvas.setDrawMode(Canvas::DrawCopyPen);
    canvas.filledBox(0, 0, 159, 119);
    canvas.putPixels(saved, QPoint(0, 0));
    EXPECT_EQ(changedPixels(), 0);
}

TEST(CanvasPath, PixelsOfPathsEachOnce)
{
    struct Case {
        const char* name;
        QPolygon vertices;
        bool closed;
        int style;
        int width;
        int count;
    };
    // A 1-pixel path covers both ends, and a closed path shares its corners without doubling them.
    // The 0-to-5 dotted line keeps every other pixel, 3 of 6. A 2-wide pen ignores the dot style.
    const Case cases[] = {
        {"open line, both ends", QPolygon{QPoint(0, 0), QPoint(3, 0)}, false, Canvas::StyleSolid, 1, 4},
        {"closed box", QPolygon{QPoint(0, 0), QPoint(2, 0), QPoint(2, 2), QPoint(0, 2)}, true, Canvas::StyleSolid, 1, 8},
        {"degenerate box", QPolygon{QPoint(5, 0), QPoint(5, 0), QPoint(5, 4), QPoint(5, 4)}, true, Canvas::StyleSolid, 1, 5},
        {"single point", QPolygon{QPoint(1, 1), QPoint(1, 1)}, true, Canvas::StyleSolid, 1, 1},
        {"dotted line", QPolygon{QPoint(0, 0), QPoint(5, 0)}, false, Canvas::StyleDot, 1, 3},
        {"transparent", QPolygon{QPoint(0, 0), QPoint(5, 0)}, false, Canvas::StyleTransparent, 1, 0},
        {"wide pen is solid and square", QPolygon{QPoint(0, 0), QPoint(3, 0)}, false, Canvas::StyleDot, 2, 10},
        {"diagonal", QPolygon{QPoint(0, 0), QPoint(4, 4)}, false, Canvas::StyleSolid, 1, 5},
    };
    for (const Case& c : cases) {
        const QPolygon px = Canvas::pathPixels(c.vertices, c.closed, c.style, c.width);
        EXPECT_EQ(px.size(), c.count) << c.name;
        QSet<quint64> unique;
        // Each point is packed into one 64-bit key, going through quint32 so a negative coordinate
        // can't sign-extend over the x half. A duplicate pixel then shows as a smaller set.
        for (QPoint p : px) unique.insert((quint64(quint32(p.x())) << 32) | quint32(p.y()));
        EXPECT_EQ(unique.size(), px.size()) << c.name;
    }
    // A closed parallelogram inverts each of its corners once.
    const QPolygon para{QPoint(100, 50), QPoint(180, 50), QPoint(200, 150), QPoint(120, 150)};
    const QPolygon px = Canvas::pathPixels(para, true, Canvas::StyleSolid, 1);
    // Checks that each corner, where the path turns, still appears in the list of pixels.
    for (QPoint corner : para) EXPECT_TRUE(px.contains(corner)) << corner.x() << "," << corner.y();
}

TEST_F(CanvasTest, CircleWithAspectIsTheEllipseInTheBoxOfItsAxes)
{
    struct Case {
        double radius, aspect;
        QRect box;  // the half-axes around the centre (100, 60)
    };
    // The radius sets the longer half-axis, and the aspect is height over width. Radius 50 at 0.5
    // spans x ±50 and y ±25 around (100, 60). Radius 40 at 2.0 spans x ±20 and y ±40.
    const Case cases[] = {{50, 0.5, QRect(QPoint(50, 35), QPoint(150, 85))},
                          {40, 2.0, QRect(QPoint(80, 20), QPoint(120, 100))},
                          {30, 1.0, QRect(QPoint(70, 30), QPoint(130, 90))}};
    canvas.setDrawMode(Canvas::DrawInvert);
    for (const Case& c : cases) {
        canvas.circle(100, 60, c.radius, c.aspect);
        QRect touched;
        const QImage a = canvas.image(), b = canvas.shownFrame();
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) touched |= QRect(x, y, 1, 1);
        EXPECT_EQ(touched, c.box) << c.radius << " aspect " << c.aspect;
        // The second circle inverts the first away, so each case starts from the bare frame.
        canvas.circle(100, 60, c.radius, c.aspect);
        EXPECT_EQ(changedPixels(), 0);
    }
}
