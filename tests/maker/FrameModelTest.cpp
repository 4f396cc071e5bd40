// The per-frame hotspot model over documents of the content library.

#include "maker/shell/cZelmarin.h"
#include "platform/ui/Canvas.h"
#include "tests/maker/MakerTestSupport.h"

using namespace zm;
using zm::maker::cZelmarin;
using zm::maker::FrameOutline;

namespace {

// A key frame as the tests write it: the frame number, the two corners, and whether this key frame
// ends its segment; end defaults to false, so most entries give five values.
struct Key {
    std::int32_t frame;
    std::int16_t x1, y1, x2, y2;
    bool end = false;
};

// Adds an object named name to the file, then one key frame per entry in the order given; the key
// frame handed back by AddKeyFrame is dropped.
ComPtr<zmdata::_cObject> objectWith(zmdata::_cZmFile& file, const QString& name, std::initializer_list<Key> keys)
{
    auto object = zmtest::addObject(file, name);
    for (const Key& k : keys) {
        ComPtr<zmdata::_cKeyFrame> added;
        object->AddKeyFrame(k.frame, k.x1, k.y1, k.x2, k.y2, k.end, added);
    }
    return object;
}

TEST(FrameModel, SegmentsEndAtEndFramesAndNothingFollowsTheLastKeyFrame)
{
    auto file = zmtest::newDocument();
    // A has key frames at 10, at 15 (an end frame) and at 30, so the model should make a segment
    // 10..15 and a second one starting at 30; Single has one key frame at 12.
    objectWith(*file, "A", {{10, 0, 0, 10, 10}, {15, 0, 0, 10, 10, true}, {30, 0, 0, 10, 10}});
    objectWith(*file, "Single", {{12, 1, 2, 3, 4}});
    zmtest::addObject(*file, "NoKeys");
    cZelmarin model;
    // Before InitData the model holds nothing; after it, NoKeys is not counted, so three objects
    // give a count of two.
    EXPECT_EQ(model.ObjectCount(), 0);
    ASSERT_EQ(model.InitData(file->Objects().get()), S_OK);
    EXPECT_EQ(model.ObjectCount(), 2);
    ASSERT_EQ(model.Objects()[0].Segments.size(), 2u);
    EXPECT_EQ(model.Objects()[0].Segments[0].BeginFrame, 10);
    EXPECT_EQ(model.Objects()[0].Segments[0].EndFrame, 15);
    EXPECT_EQ(model.Objects()[0].Segments[1].BeginFrame, 30);

    // Each case pairs a frame with the names expected in the draw list, in object order; 16 and 29
    // fall in the gap after the end frame, and 31 lies past the last key frame.
    struct Case {
        std::int32_t frame;
        QStringList objects;
    } cases[] = {
        {9, {}}, {10, {"A"}}, {12, {"A", "Single"}}, {15, {"A"}}, {16, {}}, {29, {}}, {30, {"A"}}, {31, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(model.MakeDrawInfo(c.frame), S_OK);
        QStringList names;
        for (const FrameOutline& o : model.DrawInfo()) names << o.ObjName;
        EXPECT_EQ(names, c.objects) << c.frame;
    }
}

// Frame 15 is halfway from 10 to 20: x1 10..20 gives 15 and x2 100..200 gives 150, while y1 0.5,
// y2 50.5 and offset 3.5 round to even as 0, 50 and 4; at 11 the offset 0.7 gives 1; the second
// field is the frame number on key frames and 0 in between.
TEST(FrameModel, InterpolationRoundsHalvesToEvenAndExactFramesKeepTheirNumber)
{
    auto file = zmtest::newDocument();
    auto obj = objectWith(*file, "Box", {{10, 10, 0, 100, 50}, {20, 20, 1, 200, 51}});
    obj->SetShape(zmdata::shpellipse);
    ComPtr<zmdata::_cKeyFrame> k = obj->GetKeyFrameByTime(20);
    k->SetOffset(7);
    cZelmarin model;
    ASSERT_EQ(model.InitData(file->Objects().get()), S_OK);
    struct Case {
        std::int32_t frame;
        FrameOutline outline;
    } cases[] = {
        {10, {"Box", 10, 10, 0, 100, 50, 0, 2}},
        {15, {"Box", 0, 15, 0, 150, 50, 4, 2}},  // y1 0..1 and y2 50..51 at the half: even; offset 3.5 -> 4
        {20, {"Box", 20, 20, 1, 200, 51, 7, 2}},
        {11, {"Box", 0, 11, 0, 110, 50, 1, 2}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(model.MakeDrawInfo(c.frame), S_OK);
        ASSERT_EQ(model.DrawInfo().size(), 1u) << c.frame;
        EXPECT_EQ(model.DrawInfo()[0], c.outline) << c.frame;
    }
}

// Names that differ only in case, "Same" and "same", are expected to collide with VBE_KEY_EXISTS.
TEST(FrameModel, DuplicateNamesAndOverflowsReachTheCaller)
{
    auto file = zmtest::newDocument();
    objectWith(*file, "Same", {{1, 0, 0, 1, 1}});
    auto second = objectWith(*file, "Other", {{1, 0, 0, 1, 1}});
    second->SetName("same");
    cZelmarin model;
    EXPECT_EQ(model.InitData(file->Objects().get()), VBE_KEY_EXISTS);

    std::int16_t out = 0;
    EXPECT_EQ(cZelmarin::interpolate(32767, 32767, 0.5f, out), S_OK);
    // -32768 + 1.5 × 65535 is 65534.5, past the int16 range, so an overflow is reported instead of
    // a wrapped value; 0.5 and 1.5 below round to the even values 0 and 2.
    EXPECT_EQ(cZelmarin::interpolate(-32768, 32767, 1.5f, out), VBE_OVERFLOW);
    EXPECT_EQ(cZelmarin::interpolate(0, 1, 0.5f, out), S_OK);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(cZelmarin::interpolate(1, 2, 0.5f, out), S_OK);
    EXPECT_EQ(out, 2);
}

// InitData takes the key frames as they are at that call: the key frame added at 5 leaves frame 3
// past the only key frame until InitData runs again, and Clear empties the objects but not the
// last draw list.
TEST(FrameModel, LaterEditsAreSeenOnlyAfterTheNextInitDataAndClearKeepsTheDrawList)
{
    auto file = zmtest::newDocument();
    auto obj = objectWith(*file, "A", {{1, 0, 0, 10, 10}});
    cZelmarin model;
    model.InitData(file->Objects().get());
    ComPtr<zmdata::_cKeyFrame> k;
    obj->AddKeyFrame(5, 0, 0, 10, 10, false, k);
    model.MakeDrawInfo(3);
    EXPECT_TRUE(model.DrawInfo().empty());
    model.InitData(file->Objects().get());
    model.MakeDrawInfo(3);
    EXPECT_EQ(model.DrawInfo().size(), 1u);
    model.Clear();
    EXPECT_EQ(model.ObjectCount(), 0);
    EXPECT_EQ(model.DrawInfo().size(), 1u);
}

// After Draw, the canvas image should differ from the plain frame it was given, so the outline was
// drawn onto the picture.
TEST(FrameModel, DrawShowsTheFramesOutlinesOnAPicture)
{
    auto file = zmtest::newDocument();
    objectWith(*file, "A", {{1, 20, 20, 120, 90}});
    cZelmarin model;
    model.InitData(file->Objects().get());
    model.MakeDrawInfo(1);
    Canvas canvas;
    canvas.resize(200, 150);
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    canvas.presentFrame(picture);
    canvas.setDrawMode(Canvas::DrawNotMergePen);
    ASSERT_EQ(model.Draw(Variant(canvas.handle())), S_OK);
    EXPECT_NE(canvas.image(), canvas.shownFrame());
}

TEST(FrameModel, PositionStrings)
{
    // Each number is padded to four digits, with the sign placed ahead of the padding; wider
    // values such as 12345 and -32768 are kept whole.
    EXPECT_EQ(cZelmarin::PositionString(5, 10, 300, 200), "(0005,0010) - (0300,0200)");
    EXPECT_EQ(cZelmarin::PositionString(-5, 0, 12345, -32768), "(-0005,0000) - (12345,-32768)");
}

}  // namespace
