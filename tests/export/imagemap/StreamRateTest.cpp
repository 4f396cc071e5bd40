// The stream header's rate and preroll from packet sizes and times.

#include "export/imagemap/StreamRate.h"

#include <gtest/gtest.h>

using zm::imagemap::StreamRate;

TEST(StreamRate, RateAndPreroll)
{
    struct Packet {
        std::uint32_t time, size;
    };
    struct Case {
        const char* name;
        std::uint32_t duration;
        std::vector<Packet> packets;
        std::uint32_t rate, preroll;
    } cases[] = {
        {"two blocks of 200 bytes", 10000, {{0, 200}, {5000, 200}}, 320, 5000},
        {"no packets", 10000, {}, 100, 0},
        {"a low rate is raised to 100", 10000, {{0, 55}}, 100, 4400},
        {"evenly spread", 1000, {{0, 100}, {500, 100}}, 1600, 500},
        {"no duration", 0, {{0, 100}}, 0, 0},
        // time x rate is 1.3e13 and m x 8000 1.6e13: both would wrap in 32 bits.
        {"long map at a high rate", 3600000, {{0, 2000000000}, {3600000, 10}}, 4444444, 3600000},
        {"a rate past 32 bits is held", 1, {{0, 4000000000u}}, 0xFFFFFFFFu, 7450},
    };
    for (const auto& c : cases) {
        StreamRate stream(c.duration);
        for (const auto& p : c.packets) stream.add(p.time, p.size);
        EXPECT_EQ(stream.rate(), c.rate) << c.name;
        EXPECT_EQ(stream.preroll(), c.preroll) << c.name;
    }
}

TEST(StreamRate, OnlyTheFirst1024PacketsCountForThePreroll)
{
    StreamRate stream(2000);
    for (int i = 0; i < 1024; ++i) stream.add(1000, 1);
    stream.add(1000, 100000);  // counts for the rate only
    EXPECT_EQ(stream.rate(), std::uint32_t(101024.0 / 2000 * 8000));
    // due by 1000 ms: 404096 / 8 = 50512 bytes, more than the 1024 kept: no excess before time 0.
    EXPECT_EQ(stream.preroll(), 0u);
}
