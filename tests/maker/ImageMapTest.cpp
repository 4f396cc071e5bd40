// The image-map text file: golden files from documents of the content library through the
// per-frame model, the line formats, and the writer's failures and cancel.

#include "maker/shell/ImageMapWriter.h"
#include "maker/shell/cZelmarin.h"
#include "tests/maker/MakerTestSupport.h"
#include "tests/maker/RmscanPackets.h"
#include "tests/support/TestNeeds.h"

#include <QFile>

using namespace zm;
using namespace zm::maker;

namespace {

// One key frame of a test object: frame number, corners, and the parallelogram offset. The area
// tests show x1 10, x2 110 and offset 15 written as top corners 10 and 95 and bottom corners 110
// and 25.
struct Key {
    std::int32_t frame;
    std::int16_t x1, y1, x2, y2;
    std::int16_t offset = 0;
};

// One object for documentWith: shape, action, the link that URL and PLAYER lines write, and the
// jump time in milliseconds (5000 is written SEEK=0:0:0:5:0). An empty key list gives an object
// that reaches no block, as the duration-only case shows.
struct ObjectSpec {
    QString name;
    zmdata::ShapeType shape = zmdata::shpRectangle;
    zmdata::ActionType action = zmdata::actlinkToHTML;
    QString link;
    std::int32_t jumpTo = 0;
    std::vector<Key> keys;
};

// Builds a new document at the given frame rate with a 320 by 240 picture, which every MAP line
// repeats as COORDS=0,0,320,240. It then adds the objects in order with their actions and key
// frames.
ComPtr<zmdata::_cZmFile> documentWith(float fps, std::initializer_list<ObjectSpec> objects)
{
    auto file = zmtest::newDocument();
    file->SetVideoFrameRate(fps);
    file->SetVideoWidth(320);
    file->SetVideoHeight(240);
    for (const ObjectSpec& wanted : objects) {
        auto object = zmtest::addObject(*file, wanted.name);
        object->SetShape(wanted.shape);
        auto action = object->Action();
        action->SetActionID(wanted.action);
        action->SetLink(wanted.link);
        action->SetJumpTo(wanted.jumpTo);
        for (const Key& k : wanted.keys) {
            ComPtr<zmdata::_cKeyFrame> added;
            // The false flag adds an ordinary key frame rather than an end frame. The offset is
            // set only when the library handed a key frame back.
            object->AddKeyFrame(k.frame, k.x1, k.y1, k.x2, k.y2, false, added);
            if (added) added->SetOffset(k.offset);
        }
    }
    return file;
}

// Each test gets its own temporary folder holding the map's path, and one model that every writer
// in the test is given.
class ImageMap : public ::testing::Test {
protected:
    // Writes the map of `file` for 0 to endMs and gives the file's text.
    QByteArray written(zmdata::_cZmFile& file, std::int32_t endMs, ImageMapWriter::Outcome expected = ImageMapWriter::Outcome::Written)
    {
        // No progress callback is passed, so nothing can cancel. The failure text is printed only
        // when the outcome differs from the expected one. A file that cannot be opened yields an
        // empty text.
        ImageMapWriter writer(file, model);
        EXPECT_EQ(writer.write(path, 0, endMs, {}), expected) << writer.failure().toStdString();
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path = dir.filePath("$$map.txt");
    cZelmarin model;
};

TEST_F(ImageMap, GoldenFileOfThreeFrames)
{
    // At 10 fps and 300 ms, frames 1 to 3 each become a 100 ms block. Car lies between key frames
    // 1 and 3, so frame 2 takes the midpoints: x1 (-4+20)/2 = 8 and x2 (50+70)/2 = 60. Frame 1's
    // x1 of -4 is written as 0. Door and Ball have one key frame each and appear only on that
    // frame.
    auto file = documentWith(10, {
        {"Car", zmdata::shpRectangle, zmdata::actlinkToHTML, "http://example.com/a\"b\r\nc", 0, {{1, -4, 10, 50, 40}, {3, 20, 10, 70, 40}}},
        {"Door", zmdata::shpParallelogram, zmdata::actJump, "", 5000, {{2, 10, 20, 110, 80, 15}}},
        {"Ball", zmdata::shpellipse, zmdata::actLinkToZMF, "intro.zmf", 0, {{3, 5, 6, 7, 8}}},
    });
    // The link's quote, carriage return and line feed come out as %22, %0D and %0A. The ellipse is
    // written as a rectangle, and the .zmf link as PLAYER with an .rm name. Every line ends in CR
    // LF and each block in an empty line.
    const QByteArray expected =
        "DURATION=0:0:0:0:300\r\n"
        "<MAP START=0:0:0:0:0 END=0:0:0:0:100 COORDS=0,0,320,240>\r\n"
        "<AREA  SHAPE =RECTANGLE COORDS=0,10,50,40 URL=\"http://example.com/a%22b%0D%0Ac\" ALT=\"\">\r\n"
        "</MAP>\r\n"
        "\r\n"
        "<MAP START=0:0:0:0:100 END=0:0:0:0:200 COORDS=0,0,320,240>\r\n"
        "<AREA  SHAPE =RECTANGLE COORDS=8,10,60,40 URL=\"http://example.com/a%22b%0D%0Ac\" ALT=\"\">\r\n"
        "<AREA  SHAPE =POLYGON COORDS=10,20,95,20,110,80,25,80 SEEK=0:0:0:5:0 ALT=\"\">\r\n"
        "</MAP>\r\n"
        "\r\n"
        "<MAP START=0:0:0:0:200 END=0:0:0:0:300 COORDS=0,0,320,240>\r\n"
        "<AREA  SHAPE =RECTANGLE COORDS=20,10,70,40 URL=\"http://example.com/a%22b%0D%0Ac\" ALT=\"\">\r\n"
        "<AREA  SHAPE =RECTANGLE COORDS=5,6,7,8 PLAYER=\"intro.rm\" ALT=\"\">\r\n"
        "</MAP>\r\n"
        "\r\n";
    EXPECT_EQ(written(*file, 300), expected);
}

TEST_F(ImageMap, TheImageMapPlugInReadsEveryBlockBack)
{
    // Skipped where the plug-in is missing. Door's jump of -20 ms and its corners at x 0 with
    // offset 15 give values the writer writes as 0, which the reader must still accept.
    if (!QFile::exists(zmtest::rmscanPlugin())) ZM_MISSING() << "the image-map plug-in is not in this build";
    // Quotes and line ends in links, corners left of the picture: all readable as written.
    auto file = documentWith(10, {
        {"Car", zmdata::shpRectangle, zmdata::actlinkToHTML, "http://example.com/a\"b\r\nc", 0, {{1, -4, 10, 50, 40}, {3, 20, 10, 70, 40}}},
        {"Door", zmdata::shpParallelogram, zmdata::actJump, "", -20, {{2, 0, 20, 10, 80, 15}}},
        {"Ball", zmdata::shpellipse, zmdata::actLinkToZMF, "intro.zmf", 0, {{3, 5, 6, 7, 8}}},
    });
    written(*file, 300);
    QString error;
    const auto read = zmtest::rmscanPackets(path, &error);
    ASSERT_TRUE(read) << error.toStdString();
    // One packet is expected per MAP block, timed at the block's START (0, 100 and 200 ms), with
    // the DURATION line's 300 ms.
    EXPECT_EQ(read->duration, 300u);
    ASSERT_EQ(read->packets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(read->packets[i].time, 100 * i);
}

TEST_F(ImageMap, FramesWithoutWritableHotspotsGetNoBlock)
{
    // No key frames at all: the duration line only.
    auto empty = documentWith(15, {{"Idle", zmdata::shpRectangle, zmdata::actlinkToHTML, "a.htm", 0, {}}});
    // 2000 ms is written 0:0:0:2:0; as durationLine(3723004) shows, the last four fields are
    // hours, minutes, seconds and milliseconds.
    EXPECT_EQ(written(*empty, 2000), "DURATION=0:0:0:2:0\r\n");
    // A hotspot with action 0 beside one with action 1 keeps the frame out, and only that frame.
    auto mixed = documentWith(10, {
        {"Link", zmdata::shpRectangle, zmdata::actlinkToHTML, "a.htm", 0, {{1, 1, 1, 9, 9}, {2, 1, 1, 9, 9}}},
        {"None", zmdata::shpRectangle, zmdata::actNoAction, "", 0, {{2, 1, 1, 9, 9}}},
    });
    // Frame 1 holds Link alone and is written. Frame 2 also holds None, whose action 0 is not
    // writable, so its block is left out and the file ends after frame 1.
    EXPECT_EQ(written(*mixed, 200),
              "DURATION=0:0:0:0:200\r\n"
              "<MAP START=0:0:0:0:0 END=0:0:0:0:100 COORDS=0,0,320,240>\r\n"
              "<AREA  SHAPE =RECTANGLE COORDS=1,1,9,9 URL=\"a.htm\" ALT=\"\">\r\n"
              "</MAP>\r\n\r\n");
}

TEST_F(ImageMap, FifteenFramesASecondForTwoSeconds)
{
    // Key frames at 1 and 40 cover every frame of the range 1 to 30 that 15 fps over 2000 ms
    // gives, so each frame gets a block.
    auto file = documentWith(15, {{"Car", zmdata::shpRectangle, zmdata::actlinkToHTML, "a.htm", 0, {{1, 0, 0, 10, 10}, {40, 0, 0, 10, 10}}}});
    // Splitting on line feeds leaves each line's carriage return, hence the trailing CR in the
    // expected lines.
    const QList<QByteArray> lines = written(*file, 2000).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "DURATION=0:0:0:2:0\r");
    // The first block ends at 1000 / 15 = 66.7 ms, written 67. The last one starts at 29 × 1000 /
    // 15 = 1933.3, written 1933, and ends at 2000.
    EXPECT_EQ(lines[1], "<MAP START=0:0:0:0:0 END=0:0:0:0:67 COORDS=0,0,320,240>\r");
    QList<QByteArray> maps;
    for (const QByteArray& l : lines)
        if (l.startsWith("<MAP")) maps << l;
    ASSERT_EQ(maps.size(), 30);
    EXPECT_EQ(maps.last(), "<MAP START=0:0:0:1:933 END=0:0:0:2:0 COORDS=0,0,320,240>\r");
}

TEST(ImageMapFormat, FrameRangeAndBlockTimes)
{
    // first is the frame after startMs: 1000 ms at 10 fps is frame 11. last is endMs × fps / 1000
    // rounded: 2000 × 15 / 1000 = 30, and 60000 × 0.025 / 1000 = 1.5 becomes 2. The three ties
    // shown (25.5, 24.5, 1.5) all land on the even neighbour.
    struct Case {
        double fps;
        std::int32_t startMs, endMs;
        std::int64_t first, last;
    } cases[] = {
        {15, 0, 2000, 1, 30},
        {25, 0, 1020, 1, 26},  // nearest(25.5) is 26
        {25, 0, 980, 1, 24},   // nearest(24.5) is 24
        {0.025, 0, 60000, 1, 2},
        {10, 1000, 2000, 11, 20},
    };
    for (const Case& c : cases) {
        const auto [first, last] = ImageMapWriter::frameRange(c.fps, c.startMs, c.endMs);
        EXPECT_EQ(first, c.first) << c.fps << " " << c.endMs;
        EXPECT_EQ(last, c.last) << c.fps << " " << c.endMs;
    }
    // blockTime(n, fps) is n × 1000 / fps milliseconds, rounded, which is the end of frame n. So
    // 66.7 gives 67, 1933.3 gives 1933, and 3 / 0.025 s gives 120000.
    EXPECT_EQ(ImageMapWriter::blockTime(1, 15), 67);
    EXPECT_EQ(ImageMapWriter::blockTime(29, 15), 1933);
    EXPECT_EQ(ImageMapWriter::blockTime(3, 0.025), 120000);
}

TEST(ImageMapFormat, AreaLinesOfShapesAndActions)
{
    // y1 20 and y2 80 are fixed, so each case varies only shape, x corners, offset and action.
    const auto area = [](std::int16_t shape, std::int16_t x1, std::int16_t x2, std::int16_t offset, MapAction action) {
        FrameOutline o;
        o.Shape = shape;
        o.x1 = x1;
        o.y1 = 20;
        o.x2 = x2;
        o.y2 = 80;
        o.Offset = offset;
        return ImageMapWriter::areaLine(o, action);
    };
    // Shape 3 writes a POLYGON with corners x1,y1 then x2−offset,y1 then x2,y2 then x1+offset,y2,
    // here 10,20 95,20 110,80 25,80. Shapes 1 and 2 write RECTANGLE.
    EXPECT_EQ(area(3, 10, 110, 15, {1, "u", 0}), "<AREA  SHAPE =POLYGON COORDS=10,20,95,20,110,80,25,80 URL=\"u\" ALT=\"\">\r\n");
    // Derived corners that would be negative are written as 0.
    EXPECT_EQ(area(3, 0, 10, 15, {1, "u", 0}), "<AREA  SHAPE =POLYGON COORDS=0,20,0,20,10,80,15,80 URL=\"u\" ALT=\"\">\r\n");
    // A negative offset moves the corners the other way: 110+20 = 130 on top, and 10−20 = −10
    // below, written 0.
    EXPECT_EQ(area(3, 10, 110, -20, {1, "u", 0}), "<AREA  SHAPE =POLYGON COORDS=10,20,130,20,110,80,0,80 URL=\"u\" ALT=\"\">\r\n");
    // Action 7 writes SEEK from the jump time, and a rectangle's negative corner is written 0 as
    // well.
    EXPECT_EQ(area(2, -4, 30, 0, {7, "", 5000}), "<AREA  SHAPE =RECTANGLE COORDS=0,20,30,80 SEEK=0:0:0:5:0 ALT=\"\">\r\n");
    EXPECT_EQ(area(1, 1, 2, 0, {7, "", -300}), "<AREA  SHAPE =RECTANGLE COORDS=1,20,2,80 SEEK=0:0:0:0:0 ALT=\"\">\r\n");
    // Actions 3 and 4 write PLAYER with the link's extension replaced by rm, percent-quoted like
    // URLs.
    EXPECT_EQ(area(1, 1, 2, 0, {3, "clip.avi", 0}), "<AREA  SHAPE =RECTANGLE COORDS=1,20,2,80 PLAYER=\"clip.rm\" ALT=\"\">\r\n");
    EXPECT_EQ(area(1, 1, 2, 0, {4, "a\"b.wav", 0}), "<AREA  SHAPE =RECTANGLE COORDS=1,20,2,80 PLAYER=\"a%22b.rm\" ALT=\"\">\r\n");
    EXPECT_EQ(ImageMapWriter::playerLink("ab"), "rm");
    EXPECT_EQ(ImageMapWriter::quotedLink("x\"y\rz\n"), "x%22y%0Dz%0A");
    EXPECT_EQ(ImageMapWriter::durationLine(3723004), "DURATION=0:1:2:3:4\r\n");
    // Of the ids checked, only 1, 2, 3, 4 and 7 are writable.
    for (std::int16_t id : {0, 5, 6, 8, 9, -1}) EXPECT_FALSE(ImageMapWriter::writable(id)) << id;
    for (std::int16_t id : {1, 2, 3, 4, 7}) EXPECT_TRUE(ImageMapWriter::writable(id)) << id;
}

TEST_F(ImageMap, AFrameRateOfZeroIsRefusedWithoutAFile)
{
    // A frame rate of 0 is refused before any file is created, and the failure text names the
    // division.
    auto file = documentWith(0, {{"Car", zmdata::shpRectangle, zmdata::actlinkToHTML, "a.htm", 0, {{1, 0, 0, 10, 10}}}});
    ImageMapWriter writer(*file, model);
    EXPECT_EQ(writer.write(path, 0, 2000, {}), ImageMapWriter::Outcome::Failed);
    EXPECT_EQ(writer.failure(), "Division by zero");
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ImageMap, TheFirstWriteFailureEndsTheFileWithItsText)
{
    auto file = documentWith(10, {{"Car", zmdata::shpRectangle, zmdata::actlinkToHTML, "a.htm", 0, {{1, 0, 0, 10, 10}, {20, 0, 0, 10, 10}}}});
    int steps = 0;
    ImageMapWriter writer(*file, model);
    // On Linux /dev/full opens but every write fails, so the duration line already fails. The
    // callback returns false, which does not cancel.
    EXPECT_EQ(writer.write("/dev/full", 0, 2000, [&](int) { return ++steps, false; }), ImageMapWriter::Outcome::Failed);
    EXPECT_FALSE(writer.failure().isEmpty());
    EXPECT_EQ(steps, 0);  // the duration line already failed: no frame was examined
    // The same writer is reused. Here the folder does not exist, so opening the file fails.
    EXPECT_EQ(writer.write(dir.filePath("missing/$$map.txt"), 0, 2000, {}), ImageMapWriter::Outcome::Failed);
    EXPECT_FALSE(writer.failure().isEmpty());
}

TEST_F(ImageMap, CancelLeavesCompleteBlocksOnly)
{
    // At 10 fps and 1100 ms, frames 1 to 11 are in range, and key frames 1 and 20 give each of
    // them a block.
    auto file = documentWith(10, {{"Car", zmdata::shpRectangle, zmdata::actlinkToHTML, "a.htm", 0, {{1, 0, 0, 10, 10}, {20, 0, 0, 10, 10}}}});
    ImageMapWriter writer(*file, model);
    std::vector<int> progress;
    // The callback is called four times and cancels on the fourth. The file then holds exactly
    // three finished blocks: no partial fourth block, and no trailing block lacking its empty
    // line.
    EXPECT_EQ(writer.write(path, 0, 1100, [&](int percent) { progress.push_back(percent); return progress.size() == 4; }),
              ImageMapWriter::Outcome::Canceled);
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 30}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_EQ(text.count("<MAP"), 3);
    EXPECT_TRUE(text.endsWith("</MAP>\r\n\r\n"));
}

}  // namespace
