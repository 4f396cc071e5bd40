// Each class's member table held against the fixed interface tables (order, name, kind,
// dispatch identifier), and every member reached by its identifier and by its name on an
// object made through the registry.

#include "tests/data/DataHelpers.h"

#include "data/Action.h"
#include "data/KeyFrame.h"
#include "data/ZmFile.h"
#include "data/ZmObject.h"
#include "platform/system/ScriptedPrompts.h"

#include <QFile>

#include <functional>

namespace zmtest {
namespace {

using zm::Args;
using zm::InvokeKind;
using zm::Variant;
using zm::VarType;

// Short names for the four invoke kinds keep each row of the tables below on one line; PutRef
// marks the entries that take an object reference.
constexpr InvokeKind Get = InvokeKind::PropertyGet;
constexpr InvokeKind Put = InvokeKind::PropertyPut;
constexpr InvokeKind PutRef = InvokeKind::PropertyPutRef;
constexpr InvokeKind Method = InvokeKind::Method;

// One expected dispatch-table entry. expectTable compares id, kind and name position by position,
// and reachEveryMember invokes the named rows with the built arguments. A row with a null name
// stands for an entry that must have no call, so the invoke test skips it.
struct Row {
    const char* name;  // nullptr: the entry the type description leaves out
    InvokeKind kind;
    zm::DispId id;
    // Kept as a function, not as stored values, so objects such as a new collection, action or
    // font are made each time a row is invoked rather than once when the static table is built.
    // Left empty, the call gets no arguments.
    std::function<Args()> args = {};  // what a put or a method call is given
};

Args none() { return {}; }
// Makes an object through the registry by its prog id; the PutRef rows use it to build action and
// font arguments.
ComPtr<zm::IUnknown> object(const char* progId) { return create<zm::IUnknown>(progId); }

// Rows stand in table order, which is also the order reachEveryMember calls them, so the sequence
// matters. AddObject adds B before ObjIndex and DeleteObject name it, and GetObjectByName and
// RenameObject use the A that the prepare step adds. The table is built once, and the returned
// reference stays valid for the whole run.
const std::vector<Row>& zmFileRows()
{
    namespace id = ZmFileDispId;
    static const std::vector<Row> rows{
        {"Changed", Put, id::Changed, [] { return Args{Variant(true)}; }},
        {"Changed", Get, id::Changed},
        {"VerRevision", Put, id::VerRevision, [] { return Args{Variant(short(3))}; }},
        {"VerRevision", Get, id::VerRevision},
        {"VerMinor", Put, id::VerMinor, [] { return Args{Variant(short(4))}; }},
        {"VerMinor", Get, id::VerMinor},
        {"VerMajor", Put, id::VerMajor, [] { return Args{Variant(short(5))}; }},
        {"VerMajor", Get, id::VerMajor},
        {"VideoFileLength", Put, id::VideoFileLength, [] { return Args{Variant(123456)}; }},
        {"VideoFileLength", Get, id::VideoFileLength},
        {"VideoDuration", Put, id::VideoDuration, [] { return Args{Variant(2.5f)}; }},
        {"VideoDuration", Get, id::VideoDuration},
        {"VideoHeight", Put, id::VideoHeight, [] { return Args{Variant(short(240))}; }},
        {"VideoHeight", Get, id::VideoHeight},
        {"VideoWidth", Put, id::VideoWidth, [] { return Args{Variant(short(320))}; }},
        {"VideoWidth", Get, id::VideoWidth},
        {"VideoFrameRate", Put, id::VideoFrameRate, [] { return Args{Variant(29.97f)}; }},
        {"VideoFrameRate", Get, id::VideoFrameRate},
        {"TimeFormat", Put, id::TimeFormat, [] { return Args{Variant(2)}; }},
        {"TimeFormat", Get, id::TimeFormat},
        {"GetObjectByName", Method, id::GetObjectByName, [] { return Args{Variant("A")}; }},
        {"GetObjectByIndex", Method, id::GetObjectByIndex, [] { return Args{Variant(short(1))}; }},
        {"DesignTimeVideo", Put, id::DesignTimeVideo, [] { return Args{Variant("d.avi")}; }},
        {"DesignTimeVideo", Get, id::DesignTimeVideo},
        {"VideoURL", Put, id::VideoURL, [] { return Args{Variant("v.avi")}; }},
        {"VideoURL", Get, id::VideoURL},
        {"Objects", Get, id::Objects},
        {"ObjNum", Get, id::ObjNum},
        {"Save", Method, id::Save, none},
        {"Read", Method, id::Read, none},
        {"FileName", Put, id::FileName, [] { return Args{Variant("")}; }},
        {"FileName", Get, id::FileName},
        {"ClassDebugID", Get, id::ClassDebugID},
        {"AddObject", Method, id::AddObject, [] { return Args{Variant("B"), Variant("http://b"), Variant("described")}; }},
        {"ObjIndex", Method, id::ObjIndex, [] { return Args{Variant("B")}; }},
        {"DeleteObject", Method, id::DeleteObject, [] { return Args{Variant("B")}; }},
        {"RenameObject", Method, id::RenameObject, [] { return Args{Variant("A"), Variant("C")}; }},
    };
    return rows;
}

// For Segments the table holds a get, an undescribed put and a by-reference put, in that order;
// only the last of the two puts can be called.
const std::vector<Row>& objectRows()
{
    namespace id = ObjectDispId;
    static const std::vector<Row> rows{
        {"Segments", Get, id::Segments},
        {nullptr, Put, id::Segments},
        {"Segments", PutRef, id::Segments, [] { return Args{Variant(ComPtr<zm::Collection>(zm::Collection::create()))}; }},
        {"Action", PutRef, id::Action, [] { return Args{Variant(object(kActionProgId))}; }},
        {"Action", Get, id::Action},
        {"Shape", Put, id::Shape, [] { return Args{Variant(3)}; }},
        {"Shape", Get, id::Shape},
        {"Effect", Put, id::Effect, [] { return Args{Variant(8)}; }},
        {"Effect", Get, id::Effect},
        {"AddKeyFrame", Method, id::AddKeyFrame,
         [] { return Args{Variant(5), Variant(short(1)), Variant(short(2)), Variant(short(3)), Variant(short(4)), Variant(false)}; }},
        {"DelKeyFrame", Method, id::DelKeyFrame, [] { return Args{Variant(6)}; }},
        {"GetKeyFrameByIndex", Method, id::GetKeyFrameByIndex, [] { return Args{Variant(1)}; }},
        {"GetKeyFrameByTime", Method, id::GetKeyFrameByTime, [] { return Args{Variant(5)}; }},
        {"KeyframeNum", Get, id::KeyframeNum},
        {"KeyFrames", Get, id::KeyFrames},
        {"Description", Put, id::Description, [] { return Args{Variant("about")}; }},
        {"Description", Get, id::Description},
        {"Name", Put, id::Name, [] { return Args{Variant("N")}; }},
        {"Name", Get, id::Name},
        {"ClassDebugID", Get, id::ClassDebugID},
    };
    return rows;
}

// Every put value differs from the zero or false a new key frame starts with, so the read-back in
// reachEveryMember shows whether each put took effect.
const std::vector<Row>& keyFrameRows()
{
    namespace id = KeyFrameDispId;
    static const std::vector<Row> rows{
        {"Offset", Put, id::Offset, [] { return Args{Variant(short(-3))}; }},
        {"Offset", Get, id::Offset},
        {"Position", Put, id::Position, [] { return Args{Variant(1234)}; }},
        {"Position", Get, id::Position},
        {"IsEndFrame", Put, id::IsEndFrame, [] { return Args{Variant(true)}; }},
        {"IsEndFrame", Get, id::IsEndFrame},
        {"Y2", Put, id::Y2, [] { return Args{Variant(short(4))}; }},
        {"Y2", Get, id::Y2},
        {"X2", Put, id::X2, [] { return Args{Variant(short(3))}; }},
        {"X2", Get, id::X2},
        {"Y1", Put, id::Y1, [] { return Args{Variant(short(2))}; }},
        {"Y1", Get, id::Y1},
        {"X1", Put, id::X1, [] { return Args{Variant(short(1))}; }},
        {"X1", Get, id::X1},
        {"Frame", Put, id::Frame, [] { return Args{Variant(77)}; }},
        {"Frame", Get, id::Frame},
        {"ClassDebugID", Get, id::ClassDebugID},
    };
    return rows;
}

// Here each get comes before its put, unlike the other classes, up to ActionID. TextFont ends the
// table with a get, an undescribed put and the by-reference put.
const std::vector<Row>& actionRows()
{
    namespace id = ActionDispId;
    static const std::vector<Row> rows{
        {"Link", Get, id::Link},
        {"Link", Put, id::Link, [] { return Args{Variant("http://l")}; }},
        {"Frame", Get, id::Frame},
        {"Frame", Put, id::Frame, [] { return Args{Variant("_top")}; }},
        {"SelStart", Get, id::SelStart},
        {"SelStart", Put, id::SelStart, [] { return Args{Variant(10)}; }},
        {"SelEnd", Get, id::SelEnd},
        {"SelEnd", Put, id::SelEnd, [] { return Args{Variant(20)}; }},
        {"DisplayTime", Get, id::DisplayTime},
        {"DisplayTime", Put, id::DisplayTime, [] { return Args{Variant(30)}; }},
        {"JumpTo", Get, id::JumpTo},
        {"JumpTo", Put, id::JumpTo, [] { return Args{Variant(40)}; }},
        {"WindowLeft", Get, id::WindowLeft},
        {"WindowLeft", Put, id::WindowLeft, [] { return Args{Variant(1)}; }},
        {"WindowTop", Get, id::WindowTop},
        {"WindowTop", Put, id::WindowTop, [] { return Args{Variant(2)}; }},
        {"WindowWidth", Get, id::WindowWidth},
        {"WindowWidth", Put, id::WindowWidth, [] { return Args{Variant(3)}; }},
        {"WindowHeight", Get, id::WindowHeight},
        {"WindowHeight", Put, id::WindowHeight, [] { return Args{Variant(4)}; }},
        {"ActionID", Put, id::ActionID, [] { return Args{Variant(7)}; }},
        {"ActionID", Get, id::ActionID},
        {"ClassDebugID", Get, id::ClassDebugID},
        {"TextFont", Get, id::TextFont},
        {nullptr, Put, id::TextFont},
        {"TextFont", PutRef, id::TextFont, [] { return Args{Variant(object(kFontProgId))}; }},
    };
    return rows;
}

// Sizes are asserted first so the index loop never reads past either list; the trace numbers
// entries from 1.
template <class T>
void expectTable(const std::vector<Row>& rows)
{
    const auto& members = T::dispatchTable().members();
    ASSERT_EQ(members.size(), rows.size()) << T::typeName().toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(T::typeName().toStdString() + " entry " + std::to_string(i + 1));
        EXPECT_EQ(members[i].id, rows[i].id);
        EXPECT_EQ(members[i].kind, rows[i].kind);
        // An entry has a call exactly when its row has a name, so the undescribed puts are held to
        // having no call, and names are compared only where there is one.
        EXPECT_EQ(members[i].call != nullptr, rows[i].name != nullptr);
        if (rows[i].name) {
            EXPECT_STREQ(members[i].name, rows[i].name);
        }
    }
}

TEST(DispatchTables, MembersInInterfaceOrderWithTheirIdentifiers)
{
    expectTable<zmdata::ZmFile>(zmFileRows());
    expectTable<zmdata::ZmObject>(objectRows());
    expectTable<zmdata::KeyFrame>(keyFrameRows());
    expectTable<zmdata::Action>(actionRows());
}

// Calls every described member of a registry-made object by identifier; a put is then read
// back by name and must give what was put.
void reachEveryMember(const char* progId, const std::vector<Row>& rows, const std::function<void(zm::IDispatch&)>& prepare = {})
{
    zm::ScriptedPrompts prompts;  // Save without a file name shows its message
    ComPtr<zm::IDispatch> obj = create<zm::IDispatch>(progId);
    ASSERT_TRUE(obj);
    // The prepare step runs before any row, so the document already holds the objects that rows
    // refer to by name.
    if (prepare) prepare(*obj);
    for (const Row& row : rows) {
        if (!row.name) continue;
        SCOPED_TRACE(std::string(progId) + "." + row.name);
        zm::DispId id = 0;
        // The name is upper-cased before the lookup, so this checks that names are found
        // regardless of letter case and map to the table's identifier.
        ASSERT_EQ(obj->GetIDsOfNames(QString::fromLatin1(row.name).toUpper(), &id), zm::S_OK);
        EXPECT_EQ(id, row.id);
        Args args = row.args ? row.args() : Args{};
        // Taken before the call, so the read-back is compared with the arguments as they were
        // built, whatever Invoke does with args.
        const Args given = args;
        Variant result;
        // On failure, the message shows the description of the pending error info, to say why the
        // call did not return S_OK.
        ASSERT_EQ(obj->Invoke(row.id, row.kind, args, &result), zm::S_OK) << zm::takeErrorInfo(zm::E_FAIL).description.toStdString();
        // Puts are read back by name through the property get. References are compared as object
        // pointers and values as text, so a put of short 3 and the value read back match when both
        // give "3".
        if (row.kind == Put || row.kind == PutRef) {
            Variant back;
            ASSERT_EQ(zm::getProperty(obj.get(), QString::fromLatin1(row.name), back), zm::S_OK);
            if (row.kind == PutRef)
                EXPECT_EQ(back.asUnknown().get(), given.back().asUnknown().get());
            else
                EXPECT_EQ(back.asString(), given.back().asString());
        }
    }
}

TEST(DispatchTables, EveryMemberReachableByIdentifierAndName)
{
    // The document gets an object A, with a name and an empty link only, before the rows run,
    // because its GetObjectByName, GetObjectByIndex and RenameObject rows rely on it.
    reachEveryMember(kZmFileProgId, zmFileRows(), [](zm::IDispatch& doc) { zm::call(&doc, "AddObject", {Variant("A"), Variant("")}); });
    reachEveryMember(kObjectProgId, objectRows());
    reachEveryMember(kKeyFrameProgId, keyFrameRows());
    reachEveryMember(kActionProgId, actionRows());
}

TEST(DispatchTables, ResultsOfLateBoundCalls)
{
    ComPtr<zm::IDispatch> doc = create<zm::IDispatch>(kZmFileProgId);
    // AddObject returns the new object; a second AddObject with the same name returns Nothing
    // rather than an error.
    ComPtr<zm::IDispatch> a = zm::call(doc.get(), "AddObject", {Variant("A"), Variant("http://a")}).asObject();
    ASSERT_TRUE(a);
    EXPECT_TRUE(zm::call(doc.get(), "AddObject", {Variant("A"), Variant("")}).isNothing());
    // Each result is checked for its Variant type: ObjNum and Save give Integer, ClassDebugID
    // gives Long, and Read gives Boolean.
    EXPECT_EQ(zm::get(doc.get(), "ObjNum").type(), VarType::Integer);
    EXPECT_EQ(zm::get(doc.get(), "ClassDebugID").type(), VarType::Long);
    EXPECT_EQ(zm::call(doc.get(), "Save").type(), VarType::Integer);
    EXPECT_EQ(zm::call(doc.get(), "Read").type(), VarType::Boolean);
    EXPECT_EQ(zm::get(doc.get(), "TimeFormat").asLong(), 1);

    // Plain int arguments are passed where the row table uses shorts; the last one, true, is what
    // IsEndFrame reads back below.
    ComPtr<zm::IDispatch> k = zm::call(a.get(), "AddKeyFrame", {Variant(5), Variant(1), Variant(2), Variant(3), Variant(4), Variant(true)}).asObject();
    ASSERT_TRUE(k);
    EXPECT_EQ(zm::get(k.get(), "X2").type(), VarType::Integer);
    EXPECT_EQ(zm::get(k.get(), "IsEndFrame").asBoolean(), true);
    // No key frame has frame 6, so the lookup by time returns Nothing; only the one added at frame
    // 5 is counted.
    EXPECT_TRUE(zm::call(a.get(), "GetKeyFrameByTime", {Variant(6)}).isNothing());
    EXPECT_EQ(zm::get(a.get(), "KeyframeNum").asLong(), 1);

    // The key-frame collection answers as the platform collection does, by identifier and name.
    ComPtr<zm::IDispatch> keys = zm::get(a.get(), "KeyFrames").asObject();
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->GetTypeName(), QStringLiteral("Collection"));
    Variant r;
    Args none;
    EXPECT_EQ(keys->Invoke(zm::CollectionDispId::Count, zm::InvokeKind::Method, none, &r), zm::S_OK);
    EXPECT_EQ(r.asLong(), 1);
    // Frame 5 sits under the five-digit key "00005", and index 1 names the same first item, so
    // both lookups return the key frame k.
    Args byKey{Variant("00005")};
    EXPECT_EQ(keys->Invoke(zm::CollectionDispId::Item, zm::InvokeKind::Method, byKey, &r), zm::S_OK);
    EXPECT_TRUE(zm::sameObject(r.asUnknown(), k));
    EXPECT_TRUE(zm::sameObject(zm::call(keys.get(), "Item", {Variant(1)}).asUnknown(), k));
    // The enumerator result only has to answer a query for IEnumVariant.
    EXPECT_TRUE(zm::call(keys.get(), "_NewEnum").asUnknown().query<zm::IEnumVariant>());

    // The put of Action refuses what is not an action, by name as well.
    EXPECT_EQ(zm::putProperty(a.get(), "Action", Variant(k)), zm::VBE_TYPE_MISMATCH);
    // The undescribed put entries are not callable.
    Args font{Variant(object(kFontProgId))};
    ComPtr<zm::IDispatch> action = zm::get(a.get(), "Action").asObject();
    // Invoked directly by identifier, without any name lookup, the entry still gives
    // member-not-found. Clearing the error info afterwards keeps it from reaching later tests.
    EXPECT_EQ(action->Invoke(ActionDispId::TextFont, Put, font, nullptr), zm::DISP_E_MEMBERNOTFOUND);
    zm::clearErrorInfo();
}

TEST(DispatchTables, ReadErrorCrossesAsCodedAutomationError)
{
    ComPtr<zm::IDispatch> doc = create<zm::IDispatch>(kZmFileProgId);
    // The file is written under HOME and then named through FileName, so Read takes its bytes from
    // there.
    const QString path = QString::fromLocal8Bit(qgetenv("HOME")) + "/negative-length.zmf";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("fd0000ffff"));  // format 1.0 with a video text of length -1
    f.close();
    zm::put(doc.get(), "FileName", Variant(path));
    try {
        // call throws AutomationError when the late-bound call fails, so reaching the next line
        // means Read returned normally.
        zm::call(doc.get(), "Read");
        FAIL() << "Read did not fail";
    } catch (const zm::AutomationError& e) {
        // The error crosses with its number, source and description intact, as the exception
        // carries them.
        EXPECT_EQ(e.number(), zm::hr(0x8004270F));
        EXPECT_EQ(e.source(), QStringLiteral("cZmFile:zmf_FileRead Method"));
        EXPECT_EQ(e.description(), QStringLiteral("An unknown error has occurred!"));
    }
}

}  // namespace
}  // namespace zmtest
