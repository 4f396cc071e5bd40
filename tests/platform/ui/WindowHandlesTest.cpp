/*
 * Tests the registry of integer handles for widgets. Handles are nonzero and one per widget, and
 * they can be looked up in both directions. A handle dies on unregister or when its widget is
 * destroyed. frameOf reads the last presented frame of a canvas through its own handle or its
 * owner's.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/WindowHandles.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace zm;

TEST(WindowHandles, RegisterLookupAndUnregister)
{
    QWidget a;
    QWidget b;
    const int ha = WindowHandles::registerWidget(&a);
    const int hb = WindowHandles::registerWidget(&b);
    EXPECT_NE(ha, 0);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(WindowHandles::registerWidget(&a), ha);  // one handle per widget
    EXPECT_EQ(WindowHandles::handleOf(&b), hb);
    EXPECT_EQ(WindowHandles::lookup(ha), &a);
    WindowHandles::unregister(ha);
    EXPECT_EQ(WindowHandles::lookup(ha), nullptr);
    EXPECT_EQ(WindowHandles::handleOf(&a), 0);
    EXPECT_EQ(WindowHandles::lookup(0), nullptr);
    EXPECT_EQ(WindowHandles::registerWidget(nullptr), 0);
    // A widget registered again gets a new handle; the old one stays dead.
    const int again = WindowHandles::registerWidget(&a);
    // Handles are not reused: registering again after unregister gives a fresh value, and the old
    // value still finds nothing.
    EXPECT_NE(again, ha);
    EXPECT_EQ(WindowHandles::lookup(ha), nullptr);
}

TEST(WindowHandles, HandleDiesWithItsWidget)
{
    auto w = std::make_unique<QWidget>();
    const int h = WindowHandles::registerWidget(w.get());
    // The widget is only destroyed, never unregistered, yet the lookup and the frame must both
    // come back empty.
    w.reset();
    EXPECT_EQ(WindowHandles::lookup(h), nullptr);
    EXPECT_TRUE(WindowHandles::frameOf(h).isNull());
}

TEST(WindowHandles, DeviceContextReadsTheFrameWithoutDrawings)
{
    QWidget owner;
    owner.resize(64, 48);
    auto* canvas = new Canvas(&owner);
    canvas->resize(64, 48);
    QImage frame(64, 48, QImage::Format_RGB32);
    frame.fill(qRgb(10, 200, 30));
    canvas->presentFrame(frame);
    canvas->setDrawMode(Canvas::DrawCopyPen);
    canvas->filledBox(0, 0, 20, 20);

    const QImage viaCanvas = WindowHandles::frameOf(canvas->handle());
    // The filled box drawn after presenting does not show in frameOf, which returns the presented
    // frame alone.
    EXPECT_EQ(viaCanvas, frame);
    EXPECT_EQ(canvas->handle(), WindowHandles::handleOf(canvas));
    // The owner window's device context shows the video of the canvas inside it.
    EXPECT_EQ(WindowHandles::frameOf(WindowHandles::registerWidget(&owner)), frame);
}
