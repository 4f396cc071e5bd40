// The manager as a late-bound client sees it: every member found by name under its fixed
// identifier, the types its gets give, by-reference arguments written back, and the types of
// the event arguments.

#include "tests/manager/ManagerTestSupport.h"

using namespace zm;
using namespace zm::manager;
using namespace zmtest;

namespace {

using LateBindingTest = ManagerHost;

// Pairs a member's name with the identifier a late-bound caller must get for it.
struct Member {
    const char* name;
    DispId id;
};

// The identifiers as fixed for the manager's callers, written out rather than taken from the
// header, so a changed constant shows here.
constexpr Member kMembers[] = {
    {"mZmFilGraph", 0x40030013},       {"zmContent", 0x4003001b},         {"AllowChangeEffect", 0x68030012},
    {"AllowNavigation", 0x68030011},   {"AutoLoadHTML", 0x68030010},      {"Balance", 0x6803000f},
    {"CanBackPlay", 0x6803000e},       {"CanForwardPlay", 0x6803000d},    {"Duration", 0x6803000c},
    {"EnableAction", 0x6803000b},      {"EnableEffects", 0x6803000a},     {"EnableMenu", 0x68030009},
    {"ZMFileName", 0x68030008},        {"FrameRate", 0x68030007},         {"OriginalVideoWidth", 0x68030006},
    {"OriginalVideoHeight", 0x68030005}, {"Position", 0x68030004},        {"Status", 0x68030003},
    {"VideoFileName", 0x68030002},     {"VideoSourceName", 0x6803001e},   {"VideoWndOwner", 0x68030001},
    {"Volume", 0x68030000},            {"AdjustGraphSize", 0x60030013},   {"BackPlay", 0x60030014},
    {"ClearZmAction", 0x60030015},     {"ForwardPlay", 0x60030016},       {"HasHotSpot", 0x60030017},
    {"MediaPlay", 0x60030018},         {"MediaPause", 0x60030019},        {"MediaStop", 0x6003001a},
    {"MediaClear", 0x6003001b},        {"MediaStep", 0x6003001c},         {"OpenURL", 0x6003001d},
};

}  // namespace

TEST_F(LateBindingTest, EveryMemberIsFoundByNameUnderItsIdentifier)
{
    for (const auto& m : kMembers) {
        DispId id = 0;
        // Each name must resolve to its fixed identifier, and the same must hold for the
        // lowercased name.
        EXPECT_EQ(man_->GetIDsOfNames(QString::fromLatin1(m.name), &id), S_OK) << m.name;
        EXPECT_EQ(id, m.id) << m.name;
        // Late-bound callers do not keep the case of a name.
        id = 0;
        EXPECT_EQ(man_->GetIDsOfNames(QString::fromLatin1(m.name).toLower(), &id), S_OK) << m.name;
        EXPECT_EQ(id, m.id) << m.name;
    }
    DispId id = 0;
    // DblClick names an event, so looking it up as a member must fail.
    EXPECT_NE(man_->GetIDsOfNames(QStringLiteral("DblClick"), &id), S_OK);  // an event, not a member
    EXPECT_EQ(man_->GetTypeName(), QStringLiteral("ZelmarinMan"));
}

// Nothing is opened and no owner is set, so every get here runs without an item. Each must still
// succeed and give its own variant type.
TEST_F(LateBindingTest, GetsGiveTheirTypesAlsoWithoutAnItem)
{
    const struct {
        const char* name;
        VarType type;
    } cases[] = {
        {"AllowChangeEffect", VarType::Boolean}, {"AllowNavigation", VarType::Boolean}, {"AutoLoadHTML", VarType::Boolean},
        {"Balance", VarType::Integer},           {"CanBackPlay", VarType::Boolean},     {"CanForwardPlay", VarType::Boolean},
        {"Duration", VarType::Long},             {"EnableAction", VarType::Boolean},    {"EnableEffects", VarType::Boolean},
        {"EnableMenu", VarType::Boolean},        {"ZMFileName", VarType::String},       {"FrameRate", VarType::Integer},
        {"OriginalVideoWidth", VarType::Long},   {"OriginalVideoHeight", VarType::Long}, {"Position", VarType::Long},
        {"Status", VarType::Long},               {"VideoFileName", VarType::String},    {"VideoSourceName", VarType::String},
        {"VideoWndOwner", VarType::Long},        {"Volume", VarType::Integer},          {"HasHotSpot", VarType::Boolean},
    };
    for (const auto& c : cases) {
        Variant v;
        EXPECT_EQ(getProperty(man_.get(), QString::fromLatin1(c.name), v), S_OK) << c.name;
        EXPECT_EQ(v.type(), c.type) << c.name;
    }
    Variant owner;
    getProperty(man_.get(), QStringLiteral("VideoWndOwner"), owner);
    // Before any owner is set, the owner reads back as -1.
    EXPECT_EQ(owner.asLong(), -1);
}

TEST_F(LateBindingTest, ByReferenceArgumentsComeBackAndEventArgumentsHaveTheirTypes)
{
    setOwner();
    Args rect{Variant(std::int32_t(0)), Variant(std::int32_t(0)), Variant(std::int32_t(0)), Variant(std::int32_t(0))};
    // The four zeros go in by reference. Once the owner is set, the manager writes the host's 320
    // x 240 back into the third and fourth arguments.
    ASSERT_EQ(invokeByName(man_.get(), QStringLiteral("AdjustGraphSize"), InvokeKind::Method, rect, nullptr), S_OK);
    EXPECT_EQ(rect[2].asLong(), 320);
    EXPECT_EQ(rect[3].asLong(), 240);

    // A put of a read-only member is refused; a put out of the 16-bit range never reaches it.
    EXPECT_NE(putProperty(man_.get(), QStringLiteral("Status"), Variant(std::int32_t(1))), S_OK);
    // 40000 does not fit the 16-bit Volume, so the put is refused before the member runs. It
    // raises no Error event, which is why only two are expected below.
    EXPECT_NE(putProperty(man_.get(), QStringLiteral("Volume"), Variant(std::int32_t(40000))), S_OK);

    Args step{Variant(std::int16_t(3))};
    // With nothing open, a step raises the NotReady error checked below.
    ASSERT_EQ(invokeByName(man_.get(), QStringLiteral("MediaStep"), InvokeKind::Method, step, nullptr), S_OK);
    // The argument list is emptied in place before MediaClear is called through its identifier.
    ASSERT_EQ(invoke(man_.get(), ManDispId::MediaClear, InvokeKind::Method, step = {}, nullptr), S_OK);
    // An empty video source name raises the InvalidValue error checked below.
    ASSERT_EQ(putProperty(man_.get(), QStringLiteral("VideoSourceName"), Variant(QString())), S_OK);

    const auto error = eventsOf(ManEventId::Error);
    ASSERT_EQ(error.size(), 2u);
    // An Error event carries an Integer code, its message and the source name.
    EXPECT_EQ(error[0].args.size(), 3u);
    EXPECT_EQ(error[0].args[0].type(), VarType::Integer);
    EXPECT_EQ(error[0].args[0].asInteger(), ManError::NotReady);
    EXPECT_EQ(error[0].args[1].asString(), QStringLiteral("Zelmarin manager is not ready"));
    EXPECT_EQ(error[0].args[2].asString(), QStringLiteral("Zelmarin ActiveX Server"));
    EXPECT_EQ(error[1].args[0].asInteger(), ManError::InvalidValue);
    EXPECT_EQ(error[1].args[1].asString(), QStringLiteral("Invalid property value"));
    const auto state = eventsOf(ManEventId::StateChanged);
    // The single StateChanged raised among these calls carries two Integer arguments.
    ASSERT_EQ(state.size(), 1u);
    ASSERT_EQ(state[0].args.size(), 2u);
    EXPECT_EQ(state[0].args[0].type(), VarType::Integer);
    EXPECT_EQ(state[0].args[1].type(), VarType::Integer);
}
