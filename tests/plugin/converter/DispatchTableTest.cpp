// ZmTrojan's member table against the identifiers the plug-in is built with, in slot order.

#include "plugin/converter/ZmTrojan.h"

#include <gtest/gtest.h>

using namespace zm;

namespace {

// Checks that the dispatch table holds, for each listed property, a put entry followed by a get
// entry that share its id, name and type, and that exactly two method entries come after all the
// properties.
TEST(ZmTrojanTableTest, MembersInSlotOrderWithTheirIdentifiers)
{
    struct Member {
        DispId id;
        const char* name;
        VarType type;
    };
    // Listed in slot order, which is not the order of the ids, so the test pins the table's order
    // and not a sorted set.
    const Member properties[] = {
        {0x68030002, "WindowMode", VarType::Integer},     {0x68030001, "FileName", VarType::String},
        {0x68030000, "WndOwner", VarType::Long},          {0x68030011, "AllowChangeEffect", VarType::Boolean},
        {0x68030010, "AutoRewind", VarType::Boolean},     {0x6803000F, "AutoStart", VarType::Boolean},
        {0x6803000E, "ControlHeight", VarType::Long},     {0x6803000D, "ControlWidth", VarType::Long},
        {0x6803000C, "EnableEffects", VarType::Boolean},  {0x6803000B, "LoopPlay", VarType::Boolean},
        {0x6803000A, "PauseOnClick", VarType::Boolean},   {0x68030009, "ShowControls", VarType::Boolean},
        {0x68030008, "ShowDescription", VarType::Boolean}, {0x68030007, "ShowEffectBar", VarType::Boolean},
        {0x68030006, "ShowIndicator", VarType::Boolean},  {0x68030005, "ShowPosBar", VarType::Boolean},
        {0x68030004, "ShowTracker", VarType::Boolean},    {0x68030003, "VideoSource", VarType::String},
    };
    const auto& members = converter::ZmTrojan::dispatchTable().members();
    // 18 properties give 2 × 18 + 2 = 38 entries. ASSERT stops the test on a wrong count, so the
    // indexing below never runs past the table.
    ASSERT_EQ(members.size(), 2 * std::size(properties) + 2);
    for (std::size_t i = 0; i < std::size(properties); ++i) {
        const Member& p = properties[i];
        // Each property takes two adjacent slots. For example, i = 3 (AllowChangeEffect) checks
        // slots 6 and 7.
        for (std::size_t j : {2 * i, 2 * i + 1}) {
            EXPECT_EQ(members[j].id, p.id) << p.name;
            EXPECT_STREQ(members[j].name, p.name);
            EXPECT_EQ(members[j].type, p.type) << p.name;
        }
        EXPECT_EQ(members[2 * i].kind, InvokeKind::PropertyPut) << p.name;
        EXPECT_EQ(members[2 * i + 1].kind, InvokeKind::PropertyGet) << p.name;
    }
    // The two methods sit after the 36 property slots, at 36 and 37.
    const auto& clear = members[members.size() - 2];
    const auto& refresh = members.back();
    EXPECT_EQ(clear.id, 0x60030012);
    EXPECT_STREQ(clear.name, "MediaClear");
    EXPECT_EQ(refresh.id, 0x60030013);
    EXPECT_STREQ(refresh.name, "Refresh");
    EXPECT_EQ(clear.kind, InvokeKind::Method);
    EXPECT_EQ(refresh.kind, InvokeKind::Method);
}

}  // namespace
