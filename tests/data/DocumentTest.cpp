// The document, object, key-frame and action classes: defaults, the Changed rules, the
// collections and the refusals.

#include "tests/data/DataHelpers.h"

#include "platform/automation/ErrorInfo.h"

#include <functional>

namespace zmtest {
namespace {

using zm::Variant;

TEST(Document, NewDocumentIsEmpty)
{
    ComPtr<_cZmFile> doc = newDocument();
    EXPECT_EQ(objNum(*doc), 0);
    EXPECT_EQ(doc->TimeFormat(), zmtfFrames);
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(doc->VerMajor(), 0);
    EXPECT_EQ(doc->VerMinor(), 0);
    EXPECT_EQ(doc->VerRevision(), 0);
    EXPECT_EQ(doc->VideoFrameRate(), 0.0f);
    EXPECT_EQ(doc->VideoURL(), QString());
    EXPECT_EQ(doc->FileName(), QString());
    // Object indexes start at 1, so with no objects index 1 is empty, and 0 lies below the range
    // in any case.
    EXPECT_FALSE(doc->GetObjectByIndex(1));
    EXPECT_FALSE(doc->GetObjectByIndex(0));
    EXPECT_EQ(doc->Objects()->Count(), 0);
}

TEST(Document, NewObjectKeyFrameAndActionDefaults)
{
    // A new object starts with its own action, which reads actlinkToHTML, whereas an action made
    // on its own reads actNoAction.
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
    EXPECT_EQ(o->Shape(), shpRectangle);
    EXPECT_EQ(o->Effect(), efWhiteOutline);
    EXPECT_EQ(o->Action()->ActionID(), actlinkToHTML);
    EXPECT_FALSE(o->Segments());
    EXPECT_EQ(o->KeyframeNum(), 0);

    ComPtr<_cAction> a = create<_cAction>(kActionProgId);
    EXPECT_EQ(a->ActionID(), actNoAction);
    EXPECT_EQ(a->SelStart(), -1);
    EXPECT_EQ(a->SelEnd(), -1);
    EXPECT_EQ(a->DisplayTime(), 0);
    EXPECT_EQ(a->JumpTo(), 0);
    EXPECT_FALSE(a->TextFont());

    ComPtr<_cKeyFrame> k = create<_cKeyFrame>(kKeyFrameProgId);
    EXPECT_EQ(k->Frame(), 0);
    // The five values are OR-ed bitwise, so the result is 0 only if every one of them is 0.
    EXPECT_EQ(k->X1() | k->Y1() | k->X2() | k->Y2() | k->Offset(), 0);
    EXPECT_EQ(k->Position(), 0);
    EXPECT_FALSE(k->IsEndFrame());
    // Puts keep what they are given; a negative Offset reads back as -7.
    k->SetOffset(-7);
    k->SetX1(300);
    k->SetX2(10);  // stored unchanged, even when X1 > X2
    EXPECT_EQ(k->Offset(), -7);
    EXPECT_EQ(k->X1(), 300);
}

TEST(Document, ClassDebugIdsAreConsecutiveAcrossClasses)
{
    // The debug id counter is shared by all four classes, and each creation takes the next number,
    // so ids are checked relative to k: the action is +1, the document +2 and the object +3.
    // Making an object also makes its action right after it, which is why that action is +4 and
    // the next key frame +5.
    ComPtr<_cKeyFrame> k = create<_cKeyFrame>(kKeyFrameProgId);
    ComPtr<_cAction> a = create<_cAction>(kActionProgId);
    ComPtr<_cZmFile> d = newDocument();
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);  // the object, then its own action
    ComPtr<_cKeyFrame> k2 = create<_cKeyFrame>(kKeyFrameProgId);
    EXPECT_EQ(a->ClassDebugID(), k->ClassDebugID() + 1);
    EXPECT_EQ(d->ClassDebugID(), k->ClassDebugID() + 2);
    EXPECT_EQ(o->ClassDebugID(), k->ClassDebugID() + 3);
    EXPECT_EQ(o->Action()->ClassDebugID(), k->ClassDebugID() + 4);
    EXPECT_EQ(k2->ClassDebugID(), k->ClassDebugID() + 5);
}

// step runs on a fresh document that holds an object A; changed is what Changed must read
// afterwards.
struct ChangedCase {
    const char* what;
    std::function<void(_cZmFile&, _cObject&)> step;
    bool changed;
};

TEST(Document, ChangedRules)
{
    // Only some calls set Changed: the puts of FileName, VideoURL, DesignTimeVideo and Changed,
    // AddObject of a new name, and DeleteObject of a present object. RenameObject, the video facts
    // and versions, gets, edits inside an object and adding through the Objects collection leave
    // it as it was.
    const ChangedCase cases[] = {
        {"put FileName", [](_cZmFile& d, _cObject&) { d.SetFileName("x.zmf"); }, true},
        {"put VideoURL", [](_cZmFile& d, _cObject&) { d.SetVideoURL("v.avi"); }, true},
        {"put DesignTimeVideo", [](_cZmFile& d, _cObject&) { d.SetDesignTimeVideo("v.avi"); }, true},
        {"AddObject of a new name", [](_cZmFile& d, _cObject&) { addObject(d, "B"); }, true},
        {"AddObject of a name in use", [](_cZmFile& d, _cObject&) { EXPECT_FALSE(addObject(d, "A")); }, false},
        {"DeleteObject of an object", [](_cZmFile& d, _cObject&) { EXPECT_EQ(d.DeleteObject("A"), zm::S_OK); }, true},
        {"DeleteObject of no object", [](_cZmFile& d, _cObject&) { EXPECT_EQ(d.DeleteObject("Z"), zm::S_OK); }, false},
        {"RenameObject", [](_cZmFile& d, _cObject&) { EXPECT_EQ(d.RenameObject("A", "B"), zm::S_OK); }, false},
        {"put Changed True", [](_cZmFile& d, _cObject&) { d.SetChanged(true); }, true},
        {"video facts and versions",
         [](_cZmFile& d, _cObject&) {
             d.SetVideoFrameRate(25);
             d.SetVideoWidth(320);
             d.SetVideoHeight(240);
             d.SetVideoDuration(3);
             d.SetVideoFileLength(99);
             d.SetTimeFormat(zmtfTime);
             d.SetVerMajor(2);
             d.SetVerMinor(1);
             d.SetVerRevision(3);
         },
         false},
        {"gets", [](_cZmFile& d, _cObject&) { (void)d.VideoURL(), (void)d.FileName(), (void)d.DesignTimeVideo(), (void)objNum(d); }, false},
        {"object, key frame and action changes",
         [](_cZmFile&, _cObject& o) {
             o.SetName("N");
             o.SetShape(shpParallelogram);
             o.SetDescription("d");
             // Adding and deleting a key frame and changing the object's action all go through the
             // object, not the document, and leave Changed false.
             addKeyFrame(o, 3);
             o.DelKeyFrame(3);
             o.Action()->SetLink("http://x");
         },
         false},
        {"adding through the live collection", [](_cZmFile& d, _cObject& o) { d.Objects()->Add(Variant(ComPtr<_cObject>(&o))); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new document, so one step's effects cannot reach another case.
        ComPtr<_cZmFile> doc = newDocument();
        ComPtr<_cObject> a = addObject(*doc, "A");
        // Adding A has already set Changed, so it is reset here; only the step then decides what
        // Changed reads.
        doc->SetChanged(false);
        c.step(*doc, *a);
        EXPECT_EQ(doc->Changed(), c.changed);
    }
}

TEST(Document, PutChangedFalseAfterEditsReadsFalse)
{
    ComPtr<_cZmFile> doc = newDocument();
    addObject(*doc, "A");
    doc->SetVideoURL("v");
    ASSERT_TRUE(doc->Changed());
    // Putting Changed False clears it even after edits have set it; nothing keeps it true.
    doc->SetChanged(false);
    EXPECT_FALSE(doc->Changed());
}

TEST(Document, AddObjectComparesNamesWithLetterCase)
{
    ComPtr<_cZmFile> doc = newDocument();
    // The second argument becomes the Link of the object's own action, whose ActionID reads
    // actlinkToHTML.
    ComPtr<_cObject> a = addObject(*doc, "A", "http://a");
    ASSERT_TRUE(a);
    // Names are compared with letter case: a second "A" is refused and not counted, while "a" is a
    // new object.
    EXPECT_FALSE(addObject(*doc, "A"));
    EXPECT_EQ(objNum(*doc), 1);
    // The description argument is a Variant, so 5 is kept as the text "5"; A was given none and
    // reads empty.
    ComPtr<_cObject> lower = addObject(*doc, "a", "", Variant(5));
    ASSERT_TRUE(lower);
    EXPECT_EQ(objNum(*doc), 2);
    EXPECT_EQ(a->Description(), QString());
    EXPECT_EQ(lower->Description(), QStringLiteral("5"));
    EXPECT_EQ(a->Action()->Link(), QStringLiteral("http://a"));
    EXPECT_EQ(a->Action()->ActionID(), actlinkToHTML);
    EXPECT_TRUE(zm::sameObject(doc->GetObjectByName("a"), lower));
    // Index 2 is the second object added, since indexes count from 1 in adding order.
    EXPECT_TRUE(zm::sameObject(doc->GetObjectByIndex(2), lower));
    EXPECT_FALSE(doc->GetObjectByIndex(3));
    EXPECT_FALSE(doc->GetObjectByName("B"));
    // index starts at -1, so the 0 written for a missing name shows that ObjIndex reports absence
    // by 0 with S_OK rather than by an error.
    std::int16_t index = -1;
    EXPECT_EQ(doc->ObjIndex("a", &index), zm::S_OK);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(doc->ObjIndex("b", &index), zm::S_OK);
    EXPECT_EQ(index, 0);
}

TEST(Document, DeleteObjectLeavesHoldersAValidObjectWithoutKeyFrames)
{
    // After DeleteObject the document holds only B, at index 1. The held reference to A still
    // works: it keeps its name but has no key frames left.
    ComPtr<_cZmFile> doc = newDocument();
    ComPtr<_cObject> a = addObject(*doc, "A");
    addObject(*doc, "B");
    addKeyFrame(*a, 1);
    addKeyFrame(*a, 2);
    doc->SetChanged(false);
    ASSERT_EQ(doc->DeleteObject("A"), zm::S_OK);
    EXPECT_TRUE(doc->Changed());
    EXPECT_EQ(objNum(*doc), 1);
    EXPECT_EQ(doc->GetObjectByIndex(1)->Name(), QStringLiteral("B"));
    EXPECT_EQ(a->KeyframeNum(), 0);
    EXPECT_EQ(a->Name(), QStringLiteral("A"));
}

TEST(Document, RenameObject)
{
    // RenameObject returns S_OK both when it renames and when the new name is taken and nothing
    // changes. Only an unknown old name fails, with VBE_OBJECT_NOT_SET, and no object named D
    // appears.
    ComPtr<_cZmFile> doc = newDocument();
    ComPtr<_cObject> a = addObject(*doc, "A");
    addObject(*doc, "B");
    EXPECT_EQ(doc->RenameObject("A", "A"), zm::S_OK);
    EXPECT_EQ(doc->RenameObject("A", "B"), zm::S_OK);  // taken: nothing happens
    EXPECT_EQ(a->Name(), QStringLiteral("A"));
    EXPECT_EQ(doc->RenameObject("A", "C"), zm::S_OK);
    EXPECT_EQ(a->Name(), QStringLiteral("C"));
    EXPECT_EQ(doc->RenameObject("nobody", "D"), zm::VBE_OBJECT_NOT_SET);
    zm::clearErrorInfo();
    EXPECT_FALSE(doc->GetObjectByName("D"));
}

TEST(Document, DesignTimeVideoFillsOnlyAnEmptyVideoURL)
{
    // A VideoURL of blanks only counts as empty, so the design-time put fills it. Once VideoURL
    // holds a name, the design-time put changes only DesignTimeVideo.
    ComPtr<_cZmFile> doc = newDocument();
    doc->SetVideoURL("   ");
    doc->SetDesignTimeVideo("design.avi");
    EXPECT_EQ(doc->VideoURL(), QStringLiteral("design.avi"));
    doc->SetVideoURL("play.avi");
    doc->SetDesignTimeVideo("other.avi");
    EXPECT_EQ(doc->VideoURL(), QStringLiteral("play.avi"));
    EXPECT_EQ(doc->DesignTimeVideo(), QStringLiteral("other.avi"));
}

TEST(Document, ObjectPositionsAreIntegers)
{
    ComPtr<_cZmFile> doc = newDocument();
    ComPtr<_cObject> a = addObject(*doc, "A");
    // Adding the same object 32767 more times through the collection gives 32768 entries, one past
    // the largest Integer, so ObjNum, ObjIndex and DeleteObject answer VBE_OVERFLOW instead of a
    // position.
    for (int i = 1; i < 32768; ++i) doc->Objects()->Add(Variant(a));
    std::int16_t n = 0;
    EXPECT_EQ(doc->ObjNum(&n), zm::VBE_OVERFLOW);
    EXPECT_EQ(doc->ObjIndex("A", &n), zm::VBE_OVERFLOW);
    EXPECT_EQ(doc->DeleteObject("A"), zm::VBE_OVERFLOW);
    zm::clearErrorInfo();
}

TEST(KeyFrames, KeptInFrameOrderUnderFiveDigitKeys)
{
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
    // Frames added as 10, 5, 7 come out in frame order 5, 7, 10. AddKeyFrame takes the frame, four
    // coordinates and the end flag but not Position, which stays 0.
    ComPtr<_cKeyFrame> k10 = addKeyFrame(*o, 10, 1, 2, 3, 4, true);
    addKeyFrame(*o, 5);
    ComPtr<_cKeyFrame> k7 = addKeyFrame(*o, 7);
    ASSERT_TRUE(k10 && k7);
    EXPECT_EQ(framesOf(*o), (std::vector<std::int32_t>{5, 7, 10}));
    EXPECT_EQ(k10->X1(), 1);
    EXPECT_EQ(k10->Y2(), 4);
    EXPECT_TRUE(k10->IsEndFrame());
    EXPECT_EQ(k10->Position(), 0);

    ComPtr<zm::ICollection> keys = o->KeyFrames();
    // Each frame number is its key, zero-padded to five digits.
    for (const char* key : {"00005", "00007", "00010"}) {
        Variant item;
        EXPECT_EQ(keys->Item(Variant(key), &item), zm::S_OK) << key;
    }
    // A second key frame for frame 7 is refused, and the count stays 3.
    EXPECT_FALSE(addKeyFrame(*o, 7));  // one key frame per frame number
    EXPECT_EQ(o->KeyframeNum(), 3);
    EXPECT_FALSE(o->GetKeyFrameByTime(8));
    EXPECT_TRUE(zm::sameObject(o->GetKeyFrameByTime(7), k7));
    // Key-frame indexes run from 1 to the count, so 0 and 4 give nothing.
    EXPECT_FALSE(o->GetKeyFrameByIndex(0));
    EXPECT_FALSE(o->GetKeyFrameByIndex(4));

    // DelKeyFrame reports whether a key frame with that frame was there: true the first time,
    // false once it is gone.
    EXPECT_TRUE(o->DelKeyFrame(7));
    EXPECT_EQ(framesOf(*o), (std::vector<std::int32_t>{5, 10}));
    EXPECT_FALSE(o->DelKeyFrame(7));
}

TEST(KeyFrames, KeyOfAFrameNumber)
{
    // Keys pad the number to five digits, leave longer numbers as they are, and put a minus sign
    // before the padding, so -5 becomes "-00005" and -123456 stays "-123456".
    const std::pair<std::int32_t, const char*> cases[] = {
        {5, "00005"}, {0, "00000"}, {99999, "99999"}, {123456, "123456"}, {-5, "-00005"}, {-123456, "-123456"},
    };
    for (const auto& [frame, key] : cases) {
        ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
        addKeyFrame(*o, frame);
        Variant item;
        EXPECT_EQ(o->KeyFrames()->Item(Variant(key), &item), zm::S_OK) << key;
        // A failed lookup would leave error info behind, so it is cleared before the next case.
        zm::clearErrorInfo();
    }
}

TEST(KeyFrames, ChangingFrameKeepsKeyAndPlace)
{
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
    ComPtr<_cKeyFrame> k = addKeyFrame(*o, 5);
    addKeyFrame(*o, 9);
    // Changing Frame neither rekeys nor moves the entry. It is still found under 5, not 20, and
    // stands before 9 even though its Frame is now greater.
    k->SetFrame(20);
    EXPECT_TRUE(zm::sameObject(o->GetKeyFrameByTime(5), k));
    EXPECT_FALSE(o->GetKeyFrameByTime(20));
    EXPECT_EQ(framesOf(*o), (std::vector<std::int32_t>{20, 9}));
    EXPECT_TRUE(o->DelKeyFrame(20));  // by Frame, not by key
}

// framePuts positions count from 1 and are applied after all of added; fm is the frame added last,
// and order is the Frame values expected afterwards, front to back.
struct WalkCase {
    const char* what;
    std::vector<std::int32_t> added;
    std::vector<std::pair<int, std::int32_t>> framePuts;  // position, new Frame
    std::int32_t fm;
    std::vector<std::int32_t> order;
};

TEST(KeyFrames, AddKeyFramePlacesByTheWalkFromTheFront)
{
    // The walk stops at the first key frame with a greater Frame, also where Frame puts left
    // the list out of frame order.
    const WalkCase cases[] = {
        {"in order", {5, 7, 10}, {}, 8, {5, 7, 8, 10}},
        {"a greater frame in front", {5, 7, 10}, {{1, 100}}, 8, {8, 100, 7, 10}},
        {"a smaller frame at the end", {5, 7, 9}, {{3, 1}}, 6, {5, 6, 7, 1}},
        {"past a smaller frame at the end", {5, 7, 9}, {{3, 1}}, 20, {5, 7, 1, 20}},
        {"equal frames after puts", {5, 7, 10}, {{2, 5}}, 6, {5, 5, 6, 10}},
    };
    // For "a greater frame in front", the puts turn 5, 7, 10 into 100, 7, 10, and adding 8 stops
    // at 100 at the front, giving 8, 100, 7, 10. For "past a smaller frame at the end", 5, 7, 1
    // holds nothing greater than 20, so 20 goes last.
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
        for (std::int32_t f : c.added) addKeyFrame(*o, f);
        for (const auto& [position, frame] : c.framePuts) o->GetKeyFrameByIndex(position)->SetFrame(frame);
        ComPtr<_cKeyFrame> k = addKeyFrame(*o, c.fm);
        ASSERT_TRUE(k);
        EXPECT_EQ(framesOf(*o), c.order);
        EXPECT_TRUE(zm::sameObject(o->GetKeyFrameByTime(c.fm), k));
        // The earlier key frames stay findable under the frames they were added with, even where a
        // put changed their Frame; fm itself is left out of that check.
        for (std::int32_t f : c.added) EXPECT_TRUE(f == c.fm || o->GetKeyFrameByTime(f)) << f;  // keys stay
    }
}

TEST(KeyFrames, OneObjectPerKeyFrameWhileHeldAndChangesSeenEverywhere)
{
    // Every way of reaching a key frame (by time, by index, or through the collection's Item)
    // gives the same object while it is held, and a change made through one is read through the
    // others.
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
    for (std::int32_t f : {5, 7, 10}) addKeyFrame(*o, f);
    ComPtr<_cKeyFrame> seven = o->GetKeyFrameByTime(7);
    EXPECT_TRUE(zm::sameObject(o->GetKeyFrameByIndex(2), seven));
    Variant item;
    ASSERT_EQ(o->KeyFrames()->Item(Variant("00007"), &item), zm::S_OK);
    EXPECT_TRUE(zm::sameObject(item.asUnknown(), seven));

    seven->SetX1(11);
    seven->SetPosition(233);
    EXPECT_EQ(o->GetKeyFrameByIndex(2)->X1(), 11);
    EXPECT_EQ(o->GetKeyFrameByTime(7)->Position(), 233);
    o->GetKeyFrameByIndex(2)->SetY2(-4);
    EXPECT_EQ(seven->Y2(), -4);

    // Key frames coming and going in front of it leave it on its own entry.
    addKeyFrame(*o, 1);
    EXPECT_TRUE(o->DelKeyFrame(5));
    EXPECT_TRUE(zm::sameObject(o->GetKeyFrameByIndex(2), seven));
    EXPECT_EQ(framesOf(*o), (std::vector<std::int32_t>{1, 7, 10}));

    // Once its entry leaves the list it keeps its values, and its changes stay its own.
    ComPtr<_cKeyFrame> ten = o->GetKeyFrameByTime(10);
    // After its entry is deleted, seven keeps Frame 7 and X1 11. A later put to it does not reach
    // ten, which now sits at index 2 with X1 still 0.
    EXPECT_TRUE(o->DelKeyFrame(7));
    EXPECT_EQ(seven->Frame(), 7);
    EXPECT_EQ(seven->X1(), 11);
    seven->SetX1(99);
    EXPECT_TRUE(zm::sameObject(o->GetKeyFrameByIndex(2), ten));
    EXPECT_EQ(o->GetKeyFrameByIndex(2)->X1(), 0);
    EXPECT_FALSE(o->GetKeyFrameByTime(7));
}

TEST(KeyFrames, TheLiveCollectionTakesAnyItemAsGiven)
{
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
    for (std::int32_t f : {5, 10}) addKeyFrame(*o, f);
    ComPtr<zm::ICollection> keys = o->KeyFrames();
    ComPtr<_cKeyFrame> own = create<_cKeyFrame>(kKeyFrameProgId);
    own->SetFrame(7);
    // Add puts the caller's key frame in before position 2, giving 5, 7, 10, and then a text item
    // under "Note" at the end, for a count of 4.
    EXPECT_EQ(keys->Add(Variant(own), Variant("00007"), Variant(2)), zm::S_OK);
    EXPECT_EQ(keys->Add(Variant("text"), Variant("Note")), zm::S_OK);
    // An existing key gives VBE_KEY_EXISTS and an empty key gives VBE_INVALID_CALL; neither adds
    // an item.
    EXPECT_EQ(keys->Add(Variant(1), Variant("00005")), zm::VBE_KEY_EXISTS);
    EXPECT_EQ(keys->Add(Variant(1), Variant("")), zm::VBE_INVALID_CALL);
    zm::clearErrorInfo();
    EXPECT_EQ(keys->Count(), 4);
    // GetKeyFrameByTime finds the caller's own object under key "00007", and a put to it shows
    // through the index.
    EXPECT_TRUE(zm::sameObject(o->GetKeyFrameByTime(7), own));
    own->SetX2(3);
    EXPECT_EQ(o->GetKeyFrameByIndex(2)->X2(), 3);

    Variant item;
    EXPECT_EQ(keys->Item(Variant("NOTE"), &item), zm::S_OK);  // keys ignore letter case
    EXPECT_EQ(item.asString(), QStringLiteral("text"));
    // Only the exact key matches: an unpadded, a six-digit, a negative-zero or an absent key gives
    // VBE_INVALID_CALL. A number is taken as an index instead, and 5 is past the count of 4.
    for (const char* missing : {"5", "000005", "-00000", "00006"}) EXPECT_EQ(keys->Item(Variant(missing), &item), zm::VBE_INVALID_CALL) << missing;
    EXPECT_EQ(keys->Item(Variant(5), &item), zm::VBE_SUBSCRIPT);
    zm::clearErrorInfo();

    // The walk reads every item's Frame on its way: an item that has none stops it.
    ComPtr<_cKeyFrame> k;
    // For frame 8 the walk passes 5 and 7 and stops at 10, before the text, so it succeeds. For 30
    // it reaches the text and fails with VBE_TYPE_MISMATCH.
    EXPECT_EQ(o->AddKeyFrame(8, 0, 0, 0, 0, false, k), zm::S_OK);
    EXPECT_EQ(o->KeyframeNum(), 5);
    EXPECT_EQ(o->GetKeyFrameByIndex(3)->Frame(), 8);  // 5, 7, 8, 10, then the text
    EXPECT_EQ(o->AddKeyFrame(30, 0, 0, 0, 0, false, k), zm::VBE_TYPE_MISMATCH);
    zm::clearErrorInfo();

    // Remove works by key with letter case ignored, and the removed key frame keeps the X2 put
    // through it.
    EXPECT_EQ(keys->Remove(Variant("00007")), zm::S_OK);
    EXPECT_FALSE(o->GetKeyFrameByTime(7));
    EXPECT_TRUE(o->DelKeyFrame(8));
    EXPECT_EQ(keys->Remove(Variant("note")), zm::S_OK);
    EXPECT_EQ(framesOf(*o), (std::vector<std::int32_t>{5, 10}));
    EXPECT_EQ(own->X2(), 3);
}

TEST(KeyFrames, AnObjectHoldsAtMost32767)
{
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
    // The loop fills the object to 32767 key frames, the largest Integer count; the assert stops
    // at the first refusal.
    for (std::int32_t f = 1; f <= 32767; ++f) ASSERT_TRUE(addKeyFrame(*o, f)) << f;
    ComPtr<_cKeyFrame> k;
    // Frame 40000 is greater than all others, so the walk reaches the end and the add is refused
    // with VBE_OVERFLOW, leaving the count at 32767.
    EXPECT_EQ(o->AddKeyFrame(40000, 0, 0, 0, 0, false, k), zm::VBE_OVERFLOW);
    EXPECT_EQ(o->KeyframeNum(), 32767);
    EXPECT_EQ(o->AddKeyFrame(0, 0, 0, 0, 0, false, k), zm::S_OK);  // at the front the walk stops early
    zm::clearErrorInfo();
}

TEST(Actions, PutOfActionTakesOnlyAnAction)
{
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
    ComPtr<_cAction> old = o->Action();
    ComPtr<_cKeyFrame> k = create<_cKeyFrame>(kKeyFrameProgId);
    // A key frame or null gives VBE_TYPE_MISMATCH, and the old action stays in place until a real
    // action is put.
    EXPECT_EQ(o->SetAction(k.get()), zm::VBE_TYPE_MISMATCH);
    EXPECT_EQ(o->SetAction(nullptr), zm::VBE_TYPE_MISMATCH);
    EXPECT_TRUE(zm::sameObject(o->Action(), old));
    ComPtr<_cAction> fresh = create<_cAction>(kActionProgId);
    EXPECT_EQ(o->SetAction(fresh.get()), zm::S_OK);
    EXPECT_TRUE(zm::sameObject(o->Action(), fresh));
    zm::clearErrorInfo();
}

TEST(Actions, TextFontHoldsAFontObjectOrNothing)
{
    ComPtr<_cAction> a = create<_cAction>(kActionProgId);
    ComPtr<IFontDisp> font = create<IFontDisp>(kFontProgId);
    font->SetName("Arial");
    font->SetSize(12);
    font->SetBold(true);
    // The font's name reads back through the action because the same object is held. Another kind
    // of object is refused and leaves the earlier font in place.
    EXPECT_EQ(a->SetTextFont(font.get()), zm::S_OK);
    EXPECT_TRUE(zm::sameObject(a->TextFont(), font));
    EXPECT_EQ(a->TextFont()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(a->SetTextFont(a.get()), zm::VBE_TYPE_MISMATCH);
    EXPECT_TRUE(zm::sameObject(a->TextFont(), font));
    EXPECT_EQ(a->SetTextFont(nullptr), zm::S_OK);
    EXPECT_FALSE(a->TextFont());
    zm::clearErrorInfo();
}

TEST(Actions, SegmentsHoldsACollectionOrNothing)
{
    ComPtr<_cObject> o = create<_cObject>(kObjectProgId);
    ComPtr<zm::Collection> c = zm::Collection::create();
    // Segments takes a collection or null and refuses other objects with VBE_TYPE_MISMATCH; the
    // error info that refusal leaves is cleared at the end.
    EXPECT_EQ(o->SetSegments(c.get()), zm::S_OK);
    EXPECT_TRUE(zm::sameObject(o->Segments(), c));
    EXPECT_EQ(o->SetSegments(o.get()), zm::VBE_TYPE_MISMATCH);
    EXPECT_EQ(o->SetSegments(nullptr), zm::S_OK);
    EXPECT_FALSE(o->Segments());
    zm::clearErrorInfo();
}

}  // namespace
}  // namespace zmtest
