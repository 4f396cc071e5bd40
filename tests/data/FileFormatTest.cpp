// Format 2.0 written and read: golden bytes computed by hand from the file layout, and the
// documents they read back into; the results and messages of Read and Save.

#include "tests/data/FileBytes.h"
#include "tests/data/FileFixture.h"

#include "platform/automation/ErrorInfo.h"

#include <QTimer>

#include <algorithm>
#include <functional>

namespace zmtest {
namespace {

using zm::Variant;

// The header and the two lists of a document with every fact at its default.
QByteArray emptyDocumentBytes()
{
    return QByteArray::fromHex(
        "5a656c6d6172696e20436f6e74656e742046696c652e1a0200"
        "0200ffff"
        // section A: 1 "", 2 count 0, 3 = 20, 4 = 2 (milliseconds), end
        "0100 0000"
        "0200 0200 0000"
        "0300 0200 1400"
        "0400 0200 0200"
        "ffff"
        // section B: 1 "", 2 file length, 4 reserved, 3 rate, 7 duration, 5 width, 6 height, end
        "0100 0000"
        "0200 0400 00000000"
        "0400 0400 00000000"
        "0300 0400 00000000"
        "0700 0400 00000000"
        "0500 0200 0000"
        "0600 0200 0000"
        "ffff");
}

TEST_F(FileFixture, EmptyDocumentIsHeaderAndTwoLists)
{
    ComPtr<_cZmFile> doc = newDocument();
    // Saving a new document must give exactly these bytes: every fact at its default and no object
    // records after section B.
    const QByteArray bytes = save(*doc);
    EXPECT_EQ(bytes.toHex(), emptyDocumentBytes().toHex());
    // The first 29 bytes, the first two hex lines of emptyDocumentBytes, are the header, and they
    // are compared on their own.
    EXPECT_EQ(bytes.left(29), emptyDocumentBytes().left(29));
    // A successful save clears the changed flag.
    EXPECT_FALSE(doc->Changed());

    ComPtr<_cZmFile> back = newDocument();
    bool ok = false;
    // Read returns S_OK and reports success through ok. The tests below show that a file which is
    // not read also returns S_OK, with ok false.
    ASSERT_EQ(read(*back, bytes, &ok), zm::S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(objNum(*back), 0);
    EXPECT_FALSE(back->Changed());
    // Item 4 of section A holds 2, which reads back as zmtfTime, that is, milliseconds.
    EXPECT_EQ(back->TimeFormat(), zmtfTime);
    EXPECT_EQ(back->VerMajor(), 2);
    EXPECT_EQ(back->VerMinor(), 0);
    EXPECT_EQ(back->VerRevision(), 2);
    // A clean save and read show no messages.
    EXPECT_TRUE(prompts_.shown().empty());
}

// A rectangle object at 25 frames per second with two key frames (frames 1 and 26).
QByteArray rectangleRecord()
{
    // Each key frame entry takes 14 bytes: a Long time in milliseconds, the four Integer corners,
    // then an Integer that is -1 on an end frame and 0 otherwise. Item 5 starts with the entry
    // count. Frame 26 at 25 frames per second is (26 - 1) * 1000 / 25 = 1000 ms, stored as
    // e8030000.
    return QByteArray::fromHex(
        "0100 0200 0100"                    // 1: Integer 1
        "0200 0100 52"                      // 2: name "R"
        "0300 0800 687474703a2f2f72"        // 3: link "http://r"
        "0b00 0000"                         // 11: frame ""
        "0400 0400 52656374"                // 4: description "Rect"
        "0700 0200 0200"                    // 7: effect 2
        "0600 0200 0100"                    // 6: action 1
        "0900 0400 ffffffff"                // 9: SelStart -1
        "0a00 0400 ffffffff"                // 10: SelEnd -1
        "0800 0200 0100"                    // 8: shape 1
        "0c00 0400 00000000"                // 12: display time
        "0d00 1000 00000000000000000000000000000000"  // 13: window
        "0500 1e00 0200"                    // 5: 2 * 14 + 2 bytes, 2 key frames
        "00000000 0a00 1400 1e00 2800 0000" // 0 ms, (10,20)-(30,40)
        "e8030000 0b00 1500 1f00 2900 ffff" // 1000 ms, (11,21)-(31,41), end
        "ffff");
}

// Builds the header and both sections as the empty document has them, but with the given object
// count and frame rate, and appends the records unchanged.
QByteArray documentWith(const QByteArray& records, int count, float rate)
{
    FileBytes b;
    b.header20().textItem(1, "").intItem(2, static_cast<std::int16_t>(count)).intItem(3, 20).intItem(4, 2).endList();
    b.textItem(1, "").longItem(2, 0).longItem(4, 0).singleItem(3, rate).singleItem(7, 0).intItem(5, 0).intItem(6, 0).endList();
    return b.bytes + records;
}

TEST_F(FileFixture, RectangleRecord)
{
    ComPtr<_cZmFile> doc = newDocument();
    doc->SetVideoFrameRate(25);
    ComPtr<_cObject> o = addObject(*doc, "R", "http://r", Variant("Rect"));
    o->SetEffect(efHighlight);
    // Frame 26 is added before frame 1, yet the expected bytes list frame 1 first, so Save writes
    // key frames in frame order.
    addKeyFrame(*o, 26, 11, 21, 31, 41, true);
    addKeyFrame(*o, 1, 10, 20, 30, 40, false);
    EXPECT_EQ(save(*doc).toHex(), documentWith(rectangleRecord(), 1, 25).toHex());

    ComPtr<_cZmFile> back = newDocument();
    // documentWith without records, with the record put in front of it, gives the same bytes that
    // the save above was compared to.
    ASSERT_EQ(read(*back, rectangleRecord().prepend(documentWith({}, 1, 25))), zm::S_OK);
    ASSERT_EQ(objNum(*back), 1);
    ComPtr<_cObject> r = back->GetObjectByIndex(1);
    EXPECT_EQ(r->Name(), QStringLiteral("R"));
    EXPECT_EQ(r->Description(), QStringLiteral("Rect"));
    EXPECT_EQ(r->Effect(), efHighlight);
    EXPECT_EQ(r->Shape(), shpRectangle);
    ComPtr<_cAction> a = r->Action();
    EXPECT_EQ(a->Link(), QStringLiteral("http://r"));
    // Item 6 holds 1, which reads as actlinkToHTML; item 8 holds 1, which reads as shpRectangle.
    EXPECT_EQ(a->ActionID(), actlinkToHTML);
    EXPECT_EQ(a->SelStart(), -1);
    EXPECT_EQ(a->SelEnd(), -1);
    // No text font is stored, so none comes back.
    EXPECT_FALSE(a->TextFont());
    ASSERT_EQ(framesOf(*r), (std::vector<std::int32_t>{1, 26}));
    ComPtr<_cKeyFrame> k1 = r->GetKeyFrameByIndex(1);
    ComPtr<_cKeyFrame> k2 = r->GetKeyFrameByIndex(2);
    // Position is the millisecond time from the file; frame numbers are derived from it through
    // the rate 25.
    EXPECT_EQ(k1->Position(), 0);
    EXPECT_EQ(k2->Position(), 1000);
    EXPECT_EQ(k1->X1(), 10);
    EXPECT_EQ(k1->Y1(), 20);
    EXPECT_EQ(k1->X2(), 30);
    EXPECT_EQ(k1->Y2(), 40);
    EXPECT_FALSE(k1->IsEndFrame());
    EXPECT_TRUE(k2->IsEndFrame());
    EXPECT_EQ(k2->Offset(), 0);
}

TEST_F(FileFixture, ParallelogramRecordKeepsOffsetsAndARectangleAfterItHasNone)
{
    ComPtr<_cZmFile> doc = newDocument();
    doc->SetVideoFrameRate(10);
    ComPtr<_cObject> p = addObject(*doc, "P");
    p->SetShape(shpParallelogram);
    ComPtr<_cKeyFrame> k = addKeyFrame(*p, 11, 1, 2, 3, 4, true);
    k->SetOffset(-6);
    ComPtr<_cObject> r = addObject(*doc, "Q");
    addKeyFrame(*r, 1, 5, 6, 7, 8)->SetOffset(9);  // a rectangle's offset is not stored
    const QByteArray bytes = save(*doc);

    FileBytes keys;
    // A parallelogram entry takes 16 bytes, one Integer more than a rectangle's, to hold the
    // offset, so its item length is 1 * 16 + 2. Frame 11 at 10 frames per second is (11 - 1) *
    // 1000 / 10 = 1000 ms, -6 is the offset and -1 marks the end frame.
    keys.i16(5).i16(1 * 16 + 2).i16(1).i32(1000).i16(1).i16(2).i16(3).i16(4).i16(-6).i16(-1);
    EXPECT_TRUE(bytes.contains(keys.bytes));
    FileBytes rectKeys;
    // Q's entry is 14 bytes with 0 in the end-frame place, and Q's record closes the file.
    rectKeys.i16(5).i16(1 * 14 + 2).i16(1).i32(0).i16(5).i16(6).i16(7).i16(8).i16(0).endList();
    EXPECT_TRUE(bytes.endsWith(rectKeys.bytes));

    ComPtr<_cZmFile> back = newDocument();
    ASSERT_EQ(read(*back, bytes), zm::S_OK);
    ComPtr<_cObject> p2 = back->GetObjectByName("P");
    ComPtr<_cObject> q2 = back->GetObjectByName("Q");
    ASSERT_TRUE(p2 && q2);
    EXPECT_EQ(p2->Shape(), shpParallelogram);
    EXPECT_EQ(p2->GetKeyFrameByIndex(1)->Offset(), -6);
    EXPECT_EQ(p2->GetKeyFrameByIndex(1)->Frame(), 11);
    // The offset 9 set on Q was never written, so it reads back as 0.
    EXPECT_EQ(q2->GetKeyFrameByIndex(1)->Offset(), 0);
    EXPECT_EQ(q2->GetKeyFrameByIndex(1)->X2(), 7);
}

TEST_F(FileFixture, JumpItemOnlyForJumpActions)
{
    ComPtr<_cZmFile> doc = newDocument();
    ComPtr<_cObject> j = addObject(*doc, "J");
    j->Action()->SetActionID(actJump);
    j->Action()->SetJumpTo(5000);
    ComPtr<_cObject> n = addObject(*doc, "N");
    n->Action()->SetJumpTo(7000);  // not a jump: not stored
    const QByteArray bytes = save(*doc);
    FileBytes jump;
    // Item 14 holds the jump target as a Long. It sits between the window item 13, here 16 zero
    // bytes, and the key frame item 5.
    jump.i16(13).i16(16).zeros(16).longItem(14, 5000).i16(5);
    EXPECT_TRUE(bytes.contains(jump.bytes));
    // Only one record carries an item 14 header: N's JumpTo is dropped because N's action is not a
    // jump.
    EXPECT_EQ(bytes.count(QByteArray::fromHex("0e000400")), 1);

    ComPtr<_cZmFile> back = newDocument();
    ASSERT_EQ(read(*back, bytes), zm::S_OK);
    EXPECT_EQ(back->GetObjectByName("J")->Action()->JumpTo(), 5000);
    EXPECT_EQ(back->GetObjectByName("J")->Action()->ActionID(), actJump);
    EXPECT_EQ(back->GetObjectByName("N")->Action()->JumpTo(), 0);
}

TEST_F(FileFixture, TimesRoundHalfToEven)
{
    ComPtr<_cZmFile> doc = newDocument();
    // At 16 frames per second a frame lasts 62.5 ms, so frame times fall on half milliseconds.
    doc->SetVideoFrameRate(16);
    ComPtr<_cObject> o = addObject(*doc, "A");
    for (int f : {1, 2, 4}) addKeyFrame(*o, f);
    const QByteArray bytes = save(*doc);
    FileBytes keys;
    keys.i16(5).i16(3 * 14 + 2).i16(3);
    // Frame 2 is 1 * 1000 / 16 = 62.5 ms and frame 4 is 3 * 1000 / 16 = 187.5 ms. Rounding half to
    // even gives 62 and 188; rounding half up would give 63.
    for (int ms : {0, 62, 188}) keys.i32(ms).zeros(8).i16(0);
    EXPECT_TRUE(bytes.endsWith(keys.endList().bytes));

    ComPtr<_cZmFile> back = newDocument();
    ASSERT_EQ(read(*back, bytes), zm::S_OK);
    ComPtr<_cObject> a = back->GetObjectByIndex(1);
    // Read converts back: 62 * 16 / 1000 = 0.992 and 188 * 16 / 1000 = 3.008 round to 1 and 3,
    // counted from 0, which are frames 2 and 4.
    EXPECT_EQ(framesOf(*a), (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(a->GetKeyFrameByIndex(2)->Position(), 62);
    EXPECT_EQ(a->GetKeyFrameByIndex(3)->Position(), 188);
}

TEST_F(FileFixture, FramesSurviveASaveAtAnyRateBelow1000)
{
    // The rates include non-integral ones such as 23.976 and 29.97 and go up to 999.
    for (float rate : {1.0f, 7.5f, 12.0f, 15.0f, 23.976f, 24.0f, 25.0f, 29.97f, 30.0f, 59.94f, 120.0f, 999.0f}) {
        SCOPED_TRACE(rate);
        ComPtr<_cZmFile> doc = newDocument();
        doc->SetVideoFrameRate(rate);
        ComPtr<_cObject> o = addObject(*doc, "A");
        // 286 key frames, every seventh frame from 1 to 1996. At a rate of 1 the last one is 1995
        // * 1000 ms.
        for (int f = 1; f <= 2000; f += 7) addKeyFrame(*o, f);
        ComPtr<_cZmFile> back = newDocument();
        ASSERT_EQ(read(*back, save(*doc)), zm::S_OK);
        ComPtr<_cObject> a = back->GetObjectByIndex(1);
        // Every frame must come back unchanged after the round trip through whole milliseconds.
        EXPECT_EQ(framesOf(*a), framesOf(*o));
        // The saved file records milliseconds, so the document read from it has zmtfTime.
        EXPECT_EQ(back->TimeFormat(), zmtfTime);
    }
}

// One object whose key frames come in items of `perItem` entries, frame numbers (counted from
// 0) as `frameOf` gives them.
QByteArray keyFrameItems(int items, int perItem, const std::function<std::int32_t(int)>& frameOf)
{
    // Section A gives one object and zmtfFrames, and section B gives only the rate 25. Each stored
    // time is therefore a frame number counted from 0.
    FileBytes b;
    b.header20().intItem(2, 1).intItem(4, zmtfFrames).endList().singleItem(3, 25).endList();
    for (int item = 0, n = 0; item < items; ++item) {
        // The item length counts 14 bytes per entry plus 2 for the count, and it must fit an
        // Integer: 2048 * 14 + 2 = 28674 does.
        b.i16(5).i16(static_cast<std::int16_t>(perItem * 14 + 2)).i16(static_cast<std::int16_t>(perItem));
        // n carries on from item to item, so frameOf gets one running index for each key frame of
        // the whole object.
        for (int e = 0; e < perItem; ++e, ++n) b.i32(frameOf(n)).zeros(8).i16(0);
    }
    return b.endList().bytes;
}

TEST_F(FileFixture, KeyFramesListedBackwardsReadInFrameOrder)
{
    ComPtr<_cZmFile> doc = newDocument();
    // Two items of 2000 entries store frames 3999 down to 0, which are frames 4000 down to 1.
    ASSERT_EQ(read(*doc, keyFrameItems(2, 2000, [](int n) { return 3999 - n; })), zm::S_OK);
    ComPtr<_cObject> o = doc->GetObjectByIndex(1);
    ASSERT_EQ(o->KeyframeNum(), 4000);
    const std::vector<std::int32_t> frames = framesOf(*o);
    // Read puts the key frames in frame order, whatever order the file lists them in.
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(frames.front(), 1);
    EXPECT_EQ(frames.back(), 4000);
    // Under zmtfFrames, 17 names frame 17, whose time is (17 - 1) * 1000 / 25 = 640 ms.
    EXPECT_EQ(o->GetKeyFrameByTime(17)->Position(), 640);
}

TEST_F(FileFixture, AnObjectOfAFileHoldsAtMost32767KeyFrames)
{
    ComPtr<_cZmFile> doc = newDocument();
    // Sixteen items of 2048 entries make 32768 key frames, one more than 32767, so the read fails
    // on the last one.
    EXPECT_EQ(read(*doc, keyFrameItems(16, 2048, [](int n) { return n; })), kReadError);
    // Clears the error info left by the failed read so it does not reach later checks.
    zm::clearErrorInfo();
    ASSERT_EQ(objNum(*doc), 1);
    EXPECT_EQ(doc->GetObjectByIndex(1)->KeyframeNum(), 32767);  // what was read up to the failure
}

TEST_F(FileFixture, WhatIsNotStoredAndWhatSurvives)
{
    // A document read from a file keeps the reserved value through its next save.
    FileBytes b;
    // Section B holds only the reserved Long in item 4 and the file length 777 in item 2.
    b.header20().intItem(2, 0).endList().longItem(4, 0x12345678).longItem(2, 777).endList();
    ComPtr<_cZmFile> doc = newDocument();
    ASSERT_EQ(read(*doc, b.bytes), zm::S_OK);
    EXPECT_EQ(doc->VideoFileLength(), 777);
    ComPtr<_cObject> o = addObject(*doc, "A");
    ComPtr<IFontDisp> font = create<IFontDisp>(kFontProgId);
    // Text fonts and segments are not stored in the file, so after a round trip both come back
    // empty.
    o->Action()->SetTextFont(font.get());
    ComPtr<zm::Collection> segments = zm::Collection::create();
    o->SetSegments(segments.get());
    const QByteArray bytes = save(*doc);
    // The reserved value that was read in is written out again by the save.
    EXPECT_TRUE(bytes.contains(FileBytes().longItem(4, 0x12345678).bytes));
    ComPtr<_cZmFile> back = newDocument();
    ASSERT_EQ(read(*back, bytes), zm::S_OK);
    EXPECT_FALSE(back->GetObjectByIndex(1)->Action()->TextFont());
    EXPECT_FALSE(back->GetObjectByIndex(1)->Segments());
    EXPECT_FALSE(back->Changed());
    (void)back->VideoURL();
    EXPECT_FALSE(back->Changed());
}

TEST_F(FileFixture, HeaderWithoutSecondIntegerUnknownItemsAndFewerRecordsThanCounted)
{
    FileBytes b;
    // header20(-1) reads back as revision -1.
    b.header20(-1);
    // Item 77 is unknown, and its length 3 lets Read skip its three bytes. Item 3 of section A
    // holds 99 and is not checked.
    b.textItem(1, "design.avi").intItem(3, 99).i16(77).i16(3).raw("abc").intItem(2, 1).endList();
    // Section B opens with an unknown item 99 of length 0, which is skipped as well.
    b.i16(99).i16(0).textItem(1, "play.avi").singleItem(3, 25).intItem(5, 352).intItem(6, 288).singleItem(7, 12.5f).endList();
    // The record holds item 1, an unknown two-byte item 42, then the name; only the name is
    // checked.
    b.intItem(1, 5).i16(42).i16(2).raw("zz").textItem(2, "First").endList();
    b.textItem(2, "Second").endList();  // beyond the count: ignored
    ComPtr<_cZmFile> doc = newDocument();
    bool ok = false;
    ASSERT_EQ(read(*doc, b.bytes, &ok), zm::S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc->VerRevision(), -1);
    EXPECT_EQ(doc->DesignTimeVideo(), QStringLiteral("design.avi"));
    EXPECT_EQ(doc->VideoURL(), QStringLiteral("play.avi"));
    EXPECT_EQ(doc->VideoWidth(), 352);
    EXPECT_EQ(doc->VideoHeight(), 288);
    EXPECT_EQ(doc->VideoDuration(), 12.5f);
    EXPECT_EQ(doc->TimeFormat(), zmtfFrames);  // no item 4
    ASSERT_EQ(objNum(*doc), 1);
    EXPECT_EQ(doc->GetObjectByIndex(1)->Name(), QStringLiteral("First"));
}

TEST_F(FileFixture, FrameNumberTimesAndOtherTimeFormats)
{
    // Builds one object with one key frame whose stored time is t, under the given time format and
    // rate.
    auto fileWith = [](std::int16_t timeFormat, float rate, std::int32_t t) {
        FileBytes b;
        b.header20().intItem(2, 1).intItem(4, timeFormat).endList().singleItem(3, rate).endList();
        b.i16(5).i16(16).i16(1).i32(t).zeros(8).i16(0).endList();
        return b.bytes;
    };
    struct Case {
        std::int16_t timeFormat;
        float rate;
        std::int32_t stored, frame, position;
    };
    // Format 1 stores frames counted from 0, so stored 3 at 16 is frame 4 at 3000 / 16 = 187.5,
    // which rounds to 188 ms. Format 2 stores milliseconds, so 62 * 16 / 1000 = 0.992 rounds to 1,
    // which is frame 2.
    const Case cases[] = {
        {1, 25, 0, 1, 0}, {1, 25, 25, 26, 1000}, {1, 16, 1, 2, 62}, {1, 16, 3, 4, 188}, {2, 25, 1000, 26, 1000}, {2, 16, 62, 2, 62},
        {3, 25, 40, 40, 0},  // neither frames nor milliseconds: the stored number is the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ComPtr<_cZmFile> doc = newDocument();
        ASSERT_EQ(read(*doc, fileWith(c.timeFormat, c.rate, c.stored)), zm::S_OK);
        // The time format is kept as the file states it, 3 included.
        EXPECT_EQ(doc->TimeFormat(), c.timeFormat);
        ComPtr<_cKeyFrame> k = doc->GetObjectByIndex(1)->GetKeyFrameByIndex(1);
        EXPECT_EQ(k->Frame(), c.frame);
        EXPECT_EQ(k->Position(), c.position);
    }
}

struct FailureCase {
    const char* what;
    QByteArray bytes;
    int objectsLeft;
};

TEST_F(FileFixture, UnexpectedFailuresRaiseTheCodedErrorAndKeepWhatWasRead)
{
    // Builds a header with the given count, time format and rate, followed by the given records.
    auto withObjects = [](std::int16_t count, std::int16_t timeFormat, float rate, const QByteArray& records) {
        FileBytes b;
        b.header20().intItem(2, count).intItem(4, timeFormat).endList().singleItem(3, rate).endList();
        return b.bytes + records;
    };
    auto key = [](std::int32_t t) { return FileBytes().i32(t).zeros(8).i16(0).bytes; };
    // Both records lack item 2, so the second repeats the empty name. 0 and 1 ms at 25 frames per
    // second both fall on frame 1. Frame numbers need a rate to become times. Stored 2147483647
    // plus one is past a Long. Lengths of -4 and -1 cannot be read.
    const FailureCase cases[] = {
        {"a second record keeping the empty name", withObjects(2, 2, 25, FileBytes().intItem(7, 1).endList().intItem(7, 1).endList().bytes), 1},
        {"two key frames on one frame", withObjects(1, 2, 25, FileBytes().i16(5).i16(30).i16(2).raw(key(0) + key(1)).endList().bytes), 1},
        {"a zero frame rate under frame numbers", withObjects(1, 1, 0, FileBytes().i16(5).i16(16).i16(1).raw(key(3)).endList().bytes), 1},
        {"a time past a Long", withObjects(1, 1, 25, FileBytes().i16(5).i16(16).i16(1).raw(key(2147483647)).endList().bytes), 1},
        {"a negative item length", withObjects(1, 2, 25, FileBytes().i16(42).i16(-4).endList().bytes), 1},
        {"a negative text length", withObjects(1, 2, 25, FileBytes().textItem(2, "A").i16(4).i16(-1).bytes), 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        ComPtr<_cZmFile> doc = newDocument();
        // "old" exists before the read, yet the failed read removes it: Read clears the objects
        // before it reads records.
        addObject(*doc, "old");
        prompts_.clear();
        // A failure inside a format 2.0 file returns kReadError and records error info instead of
        // showing a message.
        EXPECT_EQ(read(*doc, c.bytes), kReadError);
        const zm::ErrorInfo info = zm::takeErrorInfo(kReadError);
        EXPECT_EQ(info.source, QStringLiteral("cZmFile:zmf_FileRead Method"));
        EXPECT_EQ(info.description, QStringLiteral("An unknown error has occurred!"));
        EXPECT_TRUE(prompts_.shown().empty());
        EXPECT_TRUE(doc->Changed());  // not reset by the failed read
        // The object read up to the failure stays. In the first case that is the first of the two
        // records.
        EXPECT_EQ(objNum(*doc), c.objectsLeft);
        EXPECT_FALSE(doc->GetObjectByName("old"));
    }
}

TEST_F(FileFixture, FilesThatAreNoContentFiles)
{
    ComPtr<_cZmFile> doc = newDocument();
    addObject(*doc, "kept");
    doc->SetVideoURL("old.avi");
    doc->SetVideoFrameRate(25);
    // An empty file, plain text, and a file too short to hold the header.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("plain text"), QByteArray("Zelmarin Content File")}) {
        bool ok = true;
        ASSERT_EQ(read(*doc, bytes, &ok), zm::S_OK);
        EXPECT_FALSE(ok);
        // Such a file still resets the document's facts: the URL is cleared, the rate becomes 0
        // and Changed becomes false. The existing object stays.
        EXPECT_FALSE(doc->Changed());
        EXPECT_EQ(doc->VideoURL(), QString());
        EXPECT_EQ(doc->VideoFrameRate(), 0.0f);
        EXPECT_EQ(objNum(*doc), 1);
    }
    EXPECT_TRUE(prompts_.shown().empty());

    bool ok = true;
    // A signature with version 1.5 gets the exclamation message and also leaves the object in
    // place.
    ASSERT_EQ(read(*doc, FileBytes().signature(1, 5).zeros(10).bytes, &ok), zm::S_OK);
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("The file format is not supported in this version of program."));
    EXPECT_EQ(prompts_.shown()[0].style, zm::vbOKOnly | zm::vbExclamation);
    EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("zmData"));
    EXPECT_EQ(objNum(*doc), 1);
    EXPECT_FALSE(doc->Changed());
}

TEST_F(FileFixture, TruncatedFormat20FileShowsCantOpen)
{
    ComPtr<_cZmFile> doc = newDocument();
    doc->SetVideoFrameRate(25);
    ComPtr<_cObject> o = addObject(*doc, "A", "http://a", Variant("d"));
    for (int f = 1; f < 50; ++f) addKeyFrame(*o, f, 1, 2, 3, 4);
    const QByteArray whole = save(*doc);
    // Cuts fall inside the header (24), just after it (29), inside section A (40), halfway, and
    // one byte before the end.
    for (qsizetype cut : {qsizetype(24), qsizetype(29), qsizetype(40), whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        ComPtr<_cZmFile> back = newDocument();
        addObject(*back, "old");
        prompts_.clear();
        bool ok = true;
        ASSERT_EQ(read(*back, whole.left(cut), &ok), zm::S_OK);
        EXPECT_FALSE(ok);
        // Each truncated file leaves no objects at all, old or read, sets Changed to false and
        // shows one critical message naming the file.
        EXPECT_EQ(objNum(*back), 0);
        EXPECT_FALSE(back->Changed());
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("Can't open file: \"%1\".").arg(back->FileName()));
        EXPECT_EQ(prompts_.shown()[0].style, zm::vbOKOnly | zm::vbCritical);
        EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("zmData"));
    }
}

TEST_F(FileFixture, FileExistenceIsExact)
{
    writeFile("a.zmf", documentWith({}, 0, 25));
    ComPtr<_cZmFile> doc = newDocument();
    // Wildcard names would match a.zmf if they were expanded. The folder itself, a missing file
    // and an empty name make up the rest; each gives S_OK with ok false and no message.
    for (const QString& name : {path("*.zmf"), path("?.zmf"), path("a.zm?"), dir_.path(), path("missing.zmf"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        doc->SetFileName(name);
        bool ok = true;
        ASSERT_EQ(doc->Read(&ok), zm::S_OK);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(doc->Changed());  // a missing file changes nothing
    }
    EXPECT_TRUE(prompts_.shown().empty());
    doc->SetFileName(path("a.zmf"));
    bool ok = false;
    ASSERT_EQ(doc->Read(&ok), zm::S_OK);
    EXPECT_TRUE(ok);
}

TEST_F(FileFixture, FailedSaveLeavesThePreviousFileAndReportsIt)
{
    ComPtr<_cZmFile> doc = newDocument();
    addObject(*doc, "A");
    // previous holds the good file that each failed save below must leave untouched.
    const QByteArray previous = save(*doc, "keep.zmf");
    struct Case {
        const char* what;
        std::function<void(_cZmFile&)> spoil;
    };
    const Case cases[] = {
        {"a text over 32767 bytes", [](_cZmFile& d) { d.SetVideoURL(QString(32768, QLatin1Char('x'))); }},
        {"more key frames than a rectangle item holds",
         [](_cZmFile& d) {
             d.SetVideoFrameRate(25);
             ComPtr<_cObject> o = addObject(d, "many");
             // A rectangle item holds (32767 - 2) / 14 = 2340 entries, so 2341 key frames do not
             // fit.
             for (int f = 1; f <= 2341; ++f) addKeyFrame(*o, f);
         }},
        {"more key frames than a parallelogram item holds",
         [](_cZmFile& d) {
             d.SetVideoFrameRate(25);
             ComPtr<_cObject> o = addObject(d, "many");
             o->SetShape(shpParallelogram);
             // A parallelogram entry takes 16 bytes: (32767 - 2) / 16 = 2047 entries, so 2048 do
             // not fit.
             for (int f = 1; f <= 2048; ++f) addKeyFrame(*o, f);
         }},
        {"a zero frame rate with key frames", [](_cZmFile& d) { addKeyFrame(*addObject(d, "k"), 5); }},
        {"a time past a Long",
         [](_cZmFile& d) {
             d.SetVideoFrameRate(0.001f);
             // Frame 100000 at 0.001 frames per second is 99999 * 1000 / 0.001, about 10^11 ms,
             // past the largest Long.
             addKeyFrame(*addObject(d, "k"), 100000);
         }},
        {"a shape that is no Integer", [](_cZmFile& d) { addObject(d, "s")->SetShape(static_cast<ShapeType>(70000)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ComPtr<_cZmFile> d = newDocument();
        d->SetFileName(path("keep.zmf"));
        c.spoil(*d);
        ASSERT_TRUE(d->Changed());
        prompts_.clear();
        // Save returns 0 on failure, keeps Changed set and shows one critical message; SaveChecked
        // then reports the same failure as an HRESULT.
        EXPECT_EQ(d->Save(), 0);
        EXPECT_TRUE(d->Changed());
        EXPECT_EQ(readFile(path("keep.zmf")), previous);
        ASSERT_EQ(prompts_.shown().size(), 1u);
        EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("Unresolved error in writing zelmarin file."));
        EXPECT_EQ(prompts_.shown()[0].style, zm::vbOKOnly | zm::vbCritical);
        EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("zmData"));
        EXPECT_TRUE(zm::failed(d->SaveChecked()));
        // Clears the error info raised by SaveChecked before the next case runs.
        zm::clearErrorInfo();
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({"keep.zmf"}));  // no temporary file left behind
}

TEST_F(FileFixture, SaveIntoAMissingFolderShowsTheMessage)
{
    ComPtr<_cZmFile> doc = newDocument();
    doc->SetFileName(path("no/such/folder/x.zmf"));
    EXPECT_EQ(doc->Save(), 0);
    EXPECT_TRUE(doc->Changed());
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("Unresolved error in writing zelmarin file."));
}

TEST_F(FileFixture, ShapeOutsideTheKnownOnesIsWrittenSoItReadsBack)
{
    ComPtr<_cZmFile> doc = newDocument();
    doc->SetVideoFrameRate(25);
    ComPtr<_cObject> o = addObject(*doc, "odd");
    // Shape 9 is not one of the named shapes but it fits an Integer, unlike 70000 in the
    // failed-save cases.
    o->SetShape(static_cast<ShapeType>(9));
    addKeyFrame(*o, 3, 1, 1, 2, 2, true);
    ComPtr<_cZmFile> back = newDocument();
    bool ok = false;
    ASSERT_EQ(read(*back, save(*doc), &ok), zm::S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(back->GetObjectByIndex(1)->Shape(), 9);
    EXPECT_EQ(framesOf(*back->GetObjectByIndex(1)), (std::vector<std::int32_t>{3}));
}

TEST_F(FileFixture, TextsUseTheWindows1252CodePage)
{
    ComPtr<_cZmFile> doc = newDocument();
    addObject(*doc, QStringLiteral("Caf\u00e9 \u20ac"), "", Variant(QStringLiteral("\u201cq\u201d")));
    const QByteArray bytes = save(*doc);
    // Item 2 has length 6: each of the six characters of the name, é and € included, takes one
    // byte in this code page.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("0200 0600 436166e92080")));
    ComPtr<_cZmFile> back = newDocument();
    ASSERT_EQ(read(*back, bytes), zm::S_OK);
    EXPECT_EQ(back->GetObjectByIndex(1)->Name(), QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_EQ(back->GetObjectByIndex(1)->Description(), QStringLiteral("\u201cq\u201d"));
}

TEST_F(FileFixture, WindowEventsDuringReadSeeAWholeDocumentAndCannotMixIntoIt)
{
    ComPtr<_cZmFile> source = newDocument();
    source->SetVideoFrameRate(25);
    // Forty objects of 400 key frames give the read enough work for the zero-interval timer to
    // fire while it runs.
    for (int i = 0; i < 40; ++i) {
        ComPtr<_cObject> o = addObject(*source, QStringLiteral("O%1").arg(i));
        for (int f = 1; f <= 400; ++f) addKeyFrame(*o, f);
    }
    const QByteArray bytes = save(*source, "source.zmf");
    // other is a different one-object file at 30 frames per second, which the handler reads in the
    // middle of the outer read.
    const QString other = writeFile("other.zmf", documentWith(FileBytes().textItem(2, "X").endList().bytes, 1, 30));

    ComPtr<_cZmFile> doc = newDocument();
    addObject(*doc, "before");
    int ticks = 0;
    std::vector<int> seen;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        std::int16_t n = 0;
        doc->ObjNum(&n);
        seen.push_back(n);
        // A host's handler changes and even re-reads the document it is reading.
        addObject(*doc, QStringLiteral("intruder%1").arg(ticks));
        doc->DeleteObject("before");
        // Only the first tick reads the other file, so the nested read happens just once.
        if (ticks == 1) {
            const QString mine = doc->FileName();
            doc->SetFileName(other);
            bool ok = false;
            doc->Read(&ok);
            doc->SetFileName(mine);
        }
    });
    timer.start();
    bool ok = false;
    ASSERT_EQ(read(*doc, bytes, &ok), zm::S_OK);
    timer.stop();
    EXPECT_TRUE(ok);
    EXPECT_GE(ticks, 1);  // events did run during the read
    for (int n : seen) EXPECT_GE(n, 1);  // they always saw a whole document
    // The result is exactly the source's 40 objects, in order, at its rate of 25. Nothing comes
    // from the intruders, from "before" or from the other file at 30.
    ASSERT_EQ(objNum(*doc), 40);
    for (int i = 0; i < 40; ++i) {
        ComPtr<_cObject> o = doc->GetObjectByIndex(static_cast<std::int16_t>(i + 1));
        EXPECT_EQ(o->Name(), QStringLiteral("O%1").arg(i));
        EXPECT_EQ(o->KeyframeNum(), 400);
    }
    EXPECT_EQ(doc->VideoFrameRate(), 25.0f);
}

}  // namespace
}  // namespace zmtest
