/*
 * Checks how DisplayPlatform::choose picks a Qt platform from a platform name, a display and a
 * Wayland display. Only when all three are empty does it choose offscreen. Any named platform, or
 * either display, leaves the choice empty.
 */
#include "platform/ui/DisplayPlatform.h"

#include <gtest/gtest.h>

using zm::DisplayPlatform;

TEST(DisplayPlatformTest, OffscreenOnlyWithoutADisplayAndWithoutAPlatformNamed)
{
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        const char* chosen;
    };
    const Case cases[] = {
        {"", "", "", "offscreen"},
        {"", ":0", "", ""},
        {"", "", "wayland-0", ""},
        {"", ":14", "wayland-0", ""},
        {"xcb", "", "", ""},        // the user's choice stands, even a failing one
        {"offscreen", ":0", "", ""},
        {"minimal", "", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayPlatform::choose(c.platform, c.display, c.wayland), QByteArray(c.chosen))
            << c.platform << "|" << c.display << "|" << c.wayland;
}
