// The tracker's reach as the editing window sets it: ten pixels of the pane either way, in the
// pixels of the picture the tracker reads.

#include "maker/editor/TrackReach.h"

#include <gtest/gtest.h>

using zm::maker::paneSearchExtent;

TEST(TrackReach, TenPanePixelsInThePicturesPixels)
{
    const struct {
        double picture, pane;
        int extent;
    } cases[] = {
        {248, 248, 20},       // shown at its own size: the search of 20 by 20
        {320, 248, 26},       // 12.9 pixels either way
        {640, 248, 52},       // 25.8
        {1280, 248, 104},     // 51.6
        {160, 248, 12},       // shown larger: 6.45
        {25, 100, 4},         // 2.5: halves to even
        {35, 100, 8},         // 3.5
        {1, 1000, 2},         // never less than a pixel either way
        {1e9, 1, 32766},      // never more than the scale holds
        {0, 248, 20},         // no picture or no pane: the plain search
        {640, 0, 20},
    };
    for (const auto& c : cases) {
        const auto across = paneSearchExtent(c.picture, 100, c.pane, 100);
        EXPECT_EQ(across.x, c.extent) << c.picture << " in " << c.pane;
        EXPECT_EQ(across.y, 20) << c.picture << " in " << c.pane;
        const auto down = paneSearchExtent(100, c.picture, 100, c.pane);
        EXPECT_EQ(down.y, c.extent) << c.picture << " in " << c.pane;
    }
}
