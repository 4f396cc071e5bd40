/*
 * Checks how EmbedAttributes::read turns parallel name and value arrays into width, height,
 * videosource and a fixed array of boolean flags. Names match whatever their case, and a flag
 * leaves its default only on the word opposite to it. Later pairs override earlier ones, and
 * values longer than kMaxValueLength are dropped whole, so the earlier value stays. Dimensions are
 * read by parseDimension. readPairs builds the two arrays from a list of pairs.
 */
#include "plugin/browser/EmbedAttributes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

using namespace zm::npplugin;

namespace {

// Index i of names and index i of values come from the same pair, because read matches them by
// position.
EmbedAttributes readPairs(const std::vector<std::pair<const char*, const char*>>& pairs)
{
    std::vector<const char*> names;
    std::vector<const char*> values;
    for (const auto& [n, v] : pairs) {
        names.push_back(n);
        values.push_back(v);
    }
    // Both vectors outlive the call, so the pointers handed to read stay valid while it runs.
    return EmbedAttributes::read(int(pairs.size()), names.data(), values.data());
}

}  // namespace

TEST(EmbedAttributes, DefaultsWithoutAttributes)
{
    const EmbedAttributes a = EmbedAttributes::read(0, nullptr, nullptr);
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.height, 0);
    EXPECT_EQ(a.videosource, "");
    // The next test reads these same defaults back from kFlagSpecs[f].byDefault, so the two must
    // agree.
    const std::array<bool, FlagCount> defaults{false, true, false, true, false, false, true, true, true, true, false, true};
    EXPECT_EQ(a.flags, defaults);
}

TEST(EmbedAttributes, FlagsChangeOnlyOnTheOppositeWord)
{
    struct Case {
        const char* name;
        const char* value;
        Flag flag;
        bool expected;
    };
    // AutoStart starts false, so only "true" in any case sets it: "yes", "1" and " true" with a
    // leading space all leave it false. AutoRewind starts true, so "0" keeps it true and only
    // "false" clears it. The name "auto start" matches no flag.
    const Case cases[] = {
        {"AutoStart", "True", AutoStart, true},
        {"autostart", "TRUE", AutoStart, true},
        {"AUTOSTART", "true", AutoStart, true},
        {"AutoStart", "yes", AutoStart, false},
        {"AutoStart", "1", AutoStart, false},
        {"AutoStart", "false", AutoStart, false},
        {"AutoStart", " true", AutoStart, false},
        {"autorewind", "0", AutoRewind, true},
        {"autorewind", "False", AutoRewind, false},
        {"ShowPosBar", "tRuE", ShowPosBar, true},
        {"showtracker", "FALSE", ShowTracker, false},
        {"enableeffects", "true", EnableEffects, true},
        {"allowchangeeffect", "false", AllowChangeEffect, false},
        {"auto start", "true", AutoStart, false},
    };
    for (const Case& c : cases) {
        const EmbedAttributes a = readPairs({{c.name, c.value}});
        EXPECT_EQ(a.flags[c.flag], c.expected) << c.name << "=" << c.value;
        // Every other flag must keep its default, so one pair changes one flag at most.
        for (int f = 0; f < FlagCount; ++f) {
            if (f != c.flag) {
                EXPECT_EQ(a.flags[f], kFlagSpecs[f].byDefault) << c.name;
            }
        }
    }
}

TEST(EmbedAttributes, LaterValuesWinAndChangedFlagsStay)
{
    // autostart is first flipped to true; the later "false" names its default and does not flip it
    // back. The pair with a null name and the pair with a null value must change nothing checked.
    const EmbedAttributes a = readPairs({{"width", "100"}, {"WIDTH", "320"}, {"height", "50"}, {"Height", "240"},
                                         {"videosource", "a.mpg"}, {"VideoSource", "b.mpg"},
                                         {"autostart", "true"}, {"autostart", "false"}, {"src", "x.zmf"},
                                         {nullptr, "true"}, {"loopplay", nullptr}});
    EXPECT_EQ(a.width, 320);
    EXPECT_EQ(a.height, 240);
    EXPECT_EQ(a.videosource, "b.mpg");
    EXPECT_TRUE(a.flags[AutoStart]);
    EXPECT_FALSE(a.flags[LoopPlay]);
}

TEST(EmbedAttributes, DimensionsReadLeadingDigitsAndSaturate)
{
    // Leading spaces and a sign are taken, then digits up to the first other character ("12.9"
    // gives 12). No digits gives 0, and anything past the 32-bit range clamps to INT_MAX or
    // INT_MIN.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"320", 320},        {"+240", 240},     {"-5", -5},          {"  77px", 77},      {"px77", 0},
        {"", 0},             {"-", 0},          {"12.9", 12},        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},                {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},               {"-99999999999999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parseDimension(text), value) << text;
}

TEST(EmbedAttributes, OverlongValuesAreRefusedWhole)
{
    // Exactly kMaxValueLength characters is accepted; one more is refused.
    const std::string longest(kMaxValueLength, 'v');
    const std::string tooLong(kMaxValueLength + 1, 'v');
    // This is kMaxValueLength + 3 characters, so it is refused before parsing: width stays 300
    // rather than saturating.
    const std::string longNumber = "400" + std::string(kMaxValueLength, '0');
    EXPECT_EQ(readPairs({{"videosource", longest.c_str()}}).videosource, longest);
    const EmbedAttributes a = readPairs({{"videosource", "keep.mpg"}, {"videosource", tooLong.c_str()},
                                         {"width", "300"}, {"width", longNumber.c_str()}});
    EXPECT_EQ(a.videosource, "keep.mpg");
    EXPECT_EQ(a.width, 300);
}
