// Pictures a canvas puts on its own X window, read back from the server: a frame on a shared
// block of the pool, one elsewhere, one the canvas scales, a drawing over a frame. Runs on an X
// server only (test_ui_canvas_x11).

#include "platform/ui/Canvas.h"
#include "platform/ui/FramePool.h"
#include "platform/ui/X11Presenter.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace zm;

namespace {

void fillPattern(QImage& img, int seed)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 13) & 255, (x + y + seed * 3) & 255));
}

QImage pattern(QImage img, int seed)
{
    fillPattern(img, seed);
    return img;
}

// What the server shows in the window, as 24-bit colours.
QImage onScreen(WId window, QSize size)
{
    return QGuiApplication::primaryScreen()->grabWindow(window, 0, 0, size.width(), size.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool shows(WId window, const QImage& expected)
{
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    return QTest::qWaitFor([&] { return onScreen(window, want.size()) == want; }, 3000);
}

}  // namespace

TEST(X11Presenter, CanvasShowsEachKindOfPictureOnItsWindow)
{
    ASSERT_TRUE(X11Presenter::available()) << "an X server with MIT-SHM shows the canvas's pictures itself";
    Canvas canvas;
    canvas.resize(64, 48);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    const struct {
        const char* kind;
        std::function<void()> present;
    } cases[] = {
        {"a frame on a shared block", [&] { canvas.presentFrame(pattern(FramePool::image(QSize(64, 48)), 1)); }},
        {"a frame in the heap", [&] { canvas.presentFrame(pattern(QImage(64, 48, QImage::Format_RGB32), 2)); }},
        {"a frame the canvas scales", [&] { canvas.presentFrame(pattern(QImage(128, 96, QImage::Format_RGB32), 3)); }},
        {"a drawing over a frame", [&] {
             canvas.presentFrame(pattern(FramePool::image(QSize(64, 48)), 4));
             canvas.setForeColor(Qt::yellow);
             canvas.line(2, 2, 60, 40);
         }},
    };
    for (const auto& c : cases) {
        c.present();
        EXPECT_TRUE(shows(canvas.winId(), canvas.image())) << c.kind;
    }
    // A covered and uncovered window is put again.
    QWidget cover;
    cover.setGeometry(canvas.geometry());
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    EXPECT_TRUE(shows(canvas.winId(), canvas.image()));
}

// A canvas on a page that scrolls moves with it and is cut by the view, as the widgets around it.
TEST(X11Presenter, CanvasInAScrolledPageMovesWithItAndIsCutByTheView)
{
    ASSERT_TRUE(X11Presenter::available());
    QScrollArea area;
    area.setFrameShape(QFrame::Box);
    area.setLineWidth(4);
    auto* page = new QWidget;
    page->setFixedSize(200, 600);
    auto* canvas = new Canvas(page);
    canvas->setGeometry(0, 100, 64, 48);
    area.setWidget(page);
    area.resize(230, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    canvas->presentFrame(red);
    const QPoint view = area.viewport()->mapTo(&area, QPoint(0, 0));
    const auto redRows = [&](int top, int rows) {  // in the view, the canvas's column
        const QImage shot = onScreen(area.winId(), area.size());
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < 64; ++x)
                if (shot.pixel(view + QPoint(x, y)) != qRgb(255, 0, 0)) return false;
        return true;
    };
    const auto redAt = [&](QPoint p) { return onScreen(area.winId(), area.size()).pixel(view + p) == qRgb(255, 0, 0); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return redRows(100, 48); }, 3000));
    area.verticalScrollBar()->setValue(80);
    EXPECT_TRUE(QTest::qWaitFor([&] { return redRows(20, 48) && !redAt({10, 100}); }, 3000)) << "moved with the page";
    area.verticalScrollBar()->setValue(120);
    EXPECT_TRUE(QTest::qWaitFor([&] { return redRows(0, 28) && !redAt({10, 28}) && !redAt({10, -2}); }, 3000)) << "cut at the top of the view";
}

// The server holds a segment per block shown, a few at most, and lets go of those whose block the
// pool has unmapped.
TEST(X11Presenter, KeepsAFewSegmentsAndNoneOfUnmappedBlocks)
{
    ASSERT_TRUE(X11Presenter::available());
    QWindow window;
    window.setSurfaceType(QSurface::RasterSurface);
    window.resize(32, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    X11Presenter presenter;
    std::vector<QImage> frames;
    for (int i = 0; i < int(X11Presenter::kMostSegments) + 2; ++i) {
        frames.push_back(pattern(FramePool::image(QSize(32, 24)), i));
        ASSERT_TRUE(presenter.put(std::uint32_t(window.winId()), frames.back()));
        EXPECT_TRUE(shows(window.winId(), frames.back())) << i;
        EXPECT_LE(presenter.segments(), X11Presenter::kMostSegments);
    }
    // Let go of every block: the pool keeps a few, the others are unmapped.
    frames.clear();
    QImage other = pattern(QImage(32, 24, QImage::Format_RGB32), 9);
    for (int i = 0; i < int(FramePool::kMostFree) + 1; ++i) frames.push_back(FramePool::image(QSize(8, 8)));
    frames.clear();
    const QImage last = pattern(FramePool::image(QSize(32, 24)), 7);
    ASSERT_TRUE(presenter.put(std::uint32_t(window.winId()), last));
    EXPECT_TRUE(shows(window.winId(), last));
    EXPECT_EQ(presenter.segments(), 1u);
    ASSERT_TRUE(presenter.put(std::uint32_t(window.winId()), other));
    EXPECT_TRUE(shows(window.winId(), other));
}
