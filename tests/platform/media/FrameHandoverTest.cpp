// Which frames the video sink's thread scales for the window, by their sizes.

#include "platform/media/FrameHandover.h"

#include <gtest/gtest.h>

using namespace zm;

TEST(FrameHandover, ScalesAFrameOnlyToAnotherSizeShown)
{
    const struct {
        QSize frame, shown, scaled;  // scaled: invalid when the frame is shown as it is
    } cases[] = {
        {{1920, 1080}, {1280, 720}, {1280, 720}},
        {{160, 120}, {300, 200}, {300, 200}},
        {{160, 120}, {160, 120}, {}},
        {{160, 120}, {}, {}},             // no size told yet
        {{160, 120}, {0, 120}, {}},       // a window without pixels
        {{}, {300, 200}, {}},             // no frame
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameHandover::scaledSize(c.frame, c.shown), c.scaled) << c.frame.width() << "x" << c.frame.height() << " at " << c.shown.width();
}
