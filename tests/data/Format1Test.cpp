// The formats before 2.0, built byte by byte: 1.0 (marked by 0xFD) and 1.2, and their shared
// object list.

#include "tests/data/FileBytes.h"
#include "tests/data/FileFixture.h"

#include "platform/automation/ErrorInfo.h"

#include <array>

namespace zmtest {
namespace {

using Entry = std::array<std::int32_t, 5>;  // frame counted from 0, X1, Y1, X2, Y2
using Segment = std::vector<Entry>;

// A record is an Integer 0, the link text, another Integer 0, the name text and the segment count.
// Then each segment gives its entry count and its entries, each a Long frame counted from 0 and
// four Integer corners.
QByteArray record(const QByteArray& link, const QByteArray& name, const std::vector<Segment>& segments)
{
    FileBytes b;
    b.i16(0).text(link).i16(0).text(name).i16(static_cast<std::int16_t>(segments.size()));
    for (const Segment& s : segments) {
        b.i16(static_cast<std::int16_t>(s.size()));
        for (const Entry& e : s) b.i32(e[0]).i16(e[1]).i16(e[2]).i16(e[3]).i16(e[4]);
    }
    return b.bytes;
}

// Format 1.0 is the byte 0xFD, an Integer 0, the video text and the records; it stores no frame
// rate.
QByteArray format10(const QByteArray& video, const QByteArray& records = {})
{
    return FileBytes().byte(0xFD).i16(0).text(video).raw(records).bytes;
}

// Format 1.2 puts the file length, the reserved Long and an Integer rate after its signature, then
// the zero block and the video text.
QByteArray format12(std::int16_t rate, const QByteArray& video, const QByteArray& records = {}, std::int32_t fileLength = 0,
                    std::int32_t reserved = 0)
{
    return FileBytes().signature(1, 2).i32(fileLength).i32(reserved).i16(rate).zeros(256).i16(0).text(video).raw(records).bytes;
}

TEST_F(FileFixture, Format10WithoutRecords)
{
    ComPtr<_cZmFile> doc = newDocument();
    addObject(*doc, "old");
    bool ok = false;
    ASSERT_EQ(read(*doc, format10("clip.mpg"), &ok), zm::S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(objNum(*doc), 0);
    EXPECT_EQ(doc->VideoURL(), QStringLiteral("clip.mpg"));
    EXPECT_EQ(doc->VerMajor(), 1);
    EXPECT_EQ(doc->VerMinor(), 0);
    EXPECT_TRUE(doc->Changed());  // the format 1.0 path does not clear it
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(FileFixture, SegmentsBecomeKeyFramesClosedByTheirLastEntry)
{
    // Two segments with frames 0, 4, 9 and 20, 25, which read as frames 1, 5, 10, 21 and 26.
    const QByteArray file = format10("v.mpg", record("http://link", "Car", {{{0, 1, 2, 3, 4}, {4, 5, 6, 7, 8}, {9, 9, 9, 9, 9}}, {{20, 0, 0, 1, 1}, {25, 2, 2, 3, 3}}}));
    ComPtr<_cZmFile> doc = newDocument();
    ASSERT_EQ(read(*doc, file), zm::S_OK);
    ASSERT_EQ(objNum(*doc), 1);
    ComPtr<_cObject> car = doc->GetObjectByIndex(1);
    EXPECT_EQ(car->Name(), QStringLiteral("Car"));
    EXPECT_EQ(car->Action()->Link(), QStringLiteral("http://link"));
    EXPECT_EQ(car->Action()->ActionID(), actlinkToHTML);
    EXPECT_EQ(car->Description(), QString());
    EXPECT_EQ(car->Shape(), shpRectangle);
    // Format 1.0 records store no effect, and they read as efWhiteOutline.
    EXPECT_EQ(car->Effect(), efWhiteOutline);
    ASSERT_EQ(framesOf(*car), (std::vector<std::int32_t>{1, 5, 10, 21, 26}));
    // The last entry of each segment, frames 10 and 26, becomes an end frame.
    const bool ends[] = {false, false, true, false, true};
    for (int i = 0; i < 5; ++i) {
        ComPtr<_cKeyFrame> k = car->GetKeyFrameByIndex(i + 1);
        EXPECT_EQ(k->IsEndFrame(), ends[i]) << i;
        // Format 1.0 has no rate to give times, and it stores no offsets, so both stay 0.
        EXPECT_EQ(k->Position(), 0);
        EXPECT_EQ(k->Offset(), 0);
    }
    EXPECT_EQ(car->GetKeyFrameByIndex(2)->X1(), 5);
    EXPECT_EQ(car->GetKeyFrameByIndex(2)->Y2(), 8);
}

TEST_F(FileFixture, Format12KeepsItsRateAndRecordedValuesThroughASave)
{
    const QByteArray file = format12(30, "movie.avi", record("l", "A", {{{0, 1, 1, 2, 2}, {30, 3, 3, 4, 4}}}), 4242, 0x0BADF00D);
    ComPtr<_cZmFile> doc = newDocument();
    bool ok = false;
    ASSERT_EQ(read(*doc, file, &ok), zm::S_OK);
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc->VideoFrameRate(), 30.0f);
    // Format 1.2 times are frame numbers, so the time format is zmtfFrames and the rate is the
    // file's 30.
    EXPECT_EQ(doc->TimeFormat(), zmtfFrames);
    EXPECT_EQ(doc->VideoFileLength(), 4242);
    EXPECT_EQ(doc->VideoURL(), QStringLiteral("movie.avi"));
    EXPECT_EQ(doc->VerMajor(), 1);
    EXPECT_EQ(doc->VerMinor(), 2);
    // Unlike the 1.0 path, the 1.2 read clears Changed.
    EXPECT_FALSE(doc->Changed());
    EXPECT_EQ(framesOf(*doc->GetObjectByIndex(1)), (std::vector<std::int32_t>{1, 31}));

    const QByteArray saved = save(*doc);
    // Saved as format 2.0, section B keeps the file length 4242 and the reserved value, and writes
    // the rate as a Single 30.
    EXPECT_TRUE(saved.contains(FileBytes().longItem(2, 4242).longItem(4, 0x0BADF00D).singleItem(3, 30).bytes));
    FileBytes keys;
    // Frame 31 at 30 frames per second is 30 * 1000 / 30 = 1000 ms. That entry closes its segment,
    // so it ends with -1.
    keys.i16(5).i16(2 * 14 + 2).i16(2).i32(0).i16(1).i16(1).i16(2).i16(2).i16(0).i32(1000).i16(3).i16(3).i16(4).i16(4).i16(-1);
    EXPECT_TRUE(saved.contains(keys.bytes));
}

TEST_F(FileFixture, Format10IntoAReusedDocumentKeepsItsFactsButNotTheTimeUnit)
{
    ComPtr<_cZmFile> doc = newDocument();
    FileBytes b;
    // header20(7) sets revision 7, which the later format 1.0 read keeps.
    b.header20(7).textItem(1, "design.avi").intItem(2, 0).intItem(4, 2).endList();
    b.singleItem(3, 25).intItem(5, 320).intItem(6, 240).singleItem(7, 9).longItem(2, 55).endList();
    ASSERT_EQ(read(*doc, b.bytes), zm::S_OK);
    ASSERT_EQ(doc->TimeFormat(), zmtfTime);
    ASSERT_EQ(doc->VideoFrameRate(), 25.0f);

    ASSERT_EQ(read(*doc, format10("old.mpg", record("", "A", {{{0, 1, 1, 2, 2}}}))), zm::S_OK);
    // Key frames of format 1.0 are frame numbers without a rate: under the former zmtfTime and
    // rate they would all sit at wrong times.
    EXPECT_EQ(doc->TimeFormat(), zmtfFrames);
    EXPECT_EQ(doc->VideoFrameRate(), 0.0f);
    // The file records nothing else, so the rest stays as the former file left it.
    EXPECT_EQ(doc->VideoWidth(), 320);
    EXPECT_EQ(doc->VideoHeight(), 240);
    EXPECT_EQ(doc->VideoDuration(), 9.0f);
    EXPECT_EQ(doc->VideoFileLength(), 55);
    EXPECT_EQ(doc->DesignTimeVideo(), QStringLiteral("design.avi"));
    EXPECT_EQ(doc->VerRevision(), 7);
    EXPECT_EQ(doc->VerMajor(), 1);
    EXPECT_EQ(doc->VerMinor(), 0);
    EXPECT_EQ(doc->VideoURL(), QStringLiteral("old.mpg"));
}

struct ListCase {
    const char* what;
    QByteArray records;
    zm::HRESULT result;
    std::vector<std::vector<std::int32_t>> frames;  // per object read
};

TEST_F(FileFixture, ObjectListRules)
{
    // frames lists the key frames of each object read, counted from 1. For example, stored frames
    // 9, 2, 9, 2, 5 read as 3, 6, 10: repeats are dropped and the rest sorted.
    const ListCase cases[] = {
        {"a repeated name without entries adds nothing", record("", "A", {{{0, 0, 0, 1, 1}}}) + record("", "A", {{}}) + record("", "B", {}),
         zm::S_OK, {{1}, {}}},
        {"a repeated name with entries fails", record("", "A", {}) + record("", "A", {{{3, 0, 0, 1, 1}}}), kReadError, {{}}},
        {"a repeated frame inside a segment is skipped", record("", "A", {{{2, 0, 0, 1, 1}, {2, 5, 5, 6, 6}, {7, 0, 0, 1, 1}}}), zm::S_OK, {{3, 8}}},
        {"repeats among frames out of order are skipped",
         record("", "A", {{{9, 0, 0, 1, 1}, {2, 0, 0, 1, 1}, {9, 5, 5, 6, 6}, {2, 5, 5, 6, 6}, {5, 0, 0, 1, 1}}}), zm::S_OK, {{3, 6, 10}}},
        {"a repeated frame closing a segment fails", record("", "A", {{{2, 0, 0, 1, 1}}, {{2, 0, 0, 1, 1}}}), kReadError, {{3}}},
        {"a segment without entries changes nothing", record("", "A", {{}, {{0, 0, 0, 1, 1}}}), zm::S_OK, {{1}}},
        {"a frame number past a Long fails", record("", "A", {{{2147483647, 0, 0, 1, 1}}}), kReadError, {{}}},
        {"a file ending inside a record ends the list", record("", "A", {{{0, 0, 0, 1, 1}}}) + record("", "B", {{{0, 0, 0, 1, 1}, {5, 1, 1, 2, 2}}}).chopped(3),
         zm::S_OK, {{1}, {1}}},  // what the cut record gave so far stays
        {"a file ending inside a name", record("", "A", {}) + record("", "Bravo", {}).left(8), zm::S_OK, {{}}},
        {"a negative text length fails", record("", "A", {}) + FileBytes().i16(0).i16(-2).bytes, kReadError, {{}}},
    };
    // Formats 1.0 and 1.2 share the object list, so each case runs under both.
    for (const ListCase& c : cases) {
        for (bool v12 : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (v12 ? " (1.2)" : " (1.0)"));
            ComPtr<_cZmFile> doc = newDocument();
            bool ok = false;
            EXPECT_EQ(read(*doc, v12 ? format12(25, "v", c.records) : format10("v", c.records), &ok), c.result);
            zm::clearErrorInfo();
            // ok is true exactly when Read returns S_OK.
            EXPECT_EQ(ok, c.result == zm::S_OK);
            ASSERT_EQ(objNum(*doc), static_cast<int>(c.frames.size()));
            for (std::size_t i = 0; i < c.frames.size(); ++i)
                EXPECT_EQ(framesOf(*doc->GetObjectByIndex(static_cast<std::int16_t>(i + 1))), c.frames[i]) << i;
        }
    }
}

TEST_F(FileFixture, ShortOldHeadersReadAsEmptyDocuments)
{
    // A lone 0xFD, a 1.0 file cut five bytes in, and a 1.2 file cut after 40 bytes.
    for (const QByteArray& bytes : {QByteArray("\xFD", 1), format10("video").left(5), format12(25, "v").left(40)}) {
        ComPtr<_cZmFile> doc = newDocument();
        addObject(*doc, "old");
        bool ok = false;
        ASSERT_EQ(read(*doc, bytes, &ok), zm::S_OK);
        EXPECT_TRUE(ok);
        // Each reads as a success with no objects and no video URL; the old object is cleared as
        // well.
        EXPECT_EQ(objNum(*doc), 0);
        EXPECT_EQ(doc->VideoURL(), QString());
    }
}

}  // namespace
}  // namespace zmtest
