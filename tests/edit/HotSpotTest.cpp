// The outline class through the registry: drawing restores the picture, marks, field copies,
// the key-frame copy, moves through the dispatch interface and the unknown-shape report.

#include "interfaces/ZelEdit.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "tests/edit/EditFakes.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zm::zeledit;
using namespace edittest;

namespace {

// Each test starts from a 320 by 240 picture showing a patterned frame, drawn in NotMergePen mode,
// with a default rectangle from (100, 50) to (200, 150). changed() counts pixels that differ from
// that frame, so 0 means the picture was restored exactly.
class HotSpotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.resize(320, 240);
        canvas.presentFrame(patternFrame(320, 240));
        canvas.setDrawMode(Canvas::DrawNotMergePen);
        spot = newSpot();
    }
    // newSpot sets the picture before the geometry. If the registry could not create the class, it
    // flags the failure and returns the empty pointer.
    ComPtr<I_cHotSpot> newSpot(std::int16_t shape = 1, std::int16_t x1 = 100, std::int16_t y1 = 50, std::int16_t x2 = 200,
                               std::int16_t y2 = 150, std::int16_t offset = 0)
    {
        ComPtr<I_cHotSpot> s = ClassRegistry::create<I_cHotSpot>(ProgId_cHotSpot);
        EXPECT_TRUE(s);
        if (!s) return s;
        s->setPic(Variant(canvas.handle()));
        s->setShape(shape);
        s->setX1(x1);
        s->setY1(y1);
        s->setX2(x2);
        s->setY2(y2);
        s->setOffset(offset);
        return s;
    }
    int changed() const { return differingPixels(canvas.image(), canvas.shownFrame()); }

    Canvas canvas;
    ComPtr<I_cHotSpot> spot;
};

}  // namespace

// Show followed by Hide must put back every pixel in each case: linked and unlinked outlines, a
// tiny ellipse, and a box running off the picture. A linked outline is drawn solid and an unlinked
// one dotted.
TEST_F(HotSpotTest, ShowThenHideRestoresEveryPixel)
{
    struct Case {
        std::int16_t shape, x1, y1, x2, y2, offset;
        bool linked;
    };
    const Case cases[] = {
        {1, 100, 50, 200, 150, 0, true},  {1, 100, 50, 200, 150, 0, false}, {2, 100, 50, 200, 150, 0, true},
        {2, 100, 50, 130, 200, 0, false}, {2, 10, 10, 11, 12, 0, true},     {3, 100, 50, 200, 150, 20, true},
        {3, 100, 50, 200, 150, -25, false}, {1, 300, 200, 400, 300, 0, true},  // partly off the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " offset " << c.offset << " linked " << c.linked);
        const ComPtr<I_cHotSpot> s = newSpot(c.shape, c.x1, c.y1, c.x2, c.y2, c.offset);
        s->setLinkedToObject(c.linked);
        ASSERT_EQ(s->Show(), S_OK);
        EXPECT_GT(changed(), 0);
        EXPECT_EQ(canvas.drawStyle(), c.linked ? Canvas::StyleSolid : Canvas::StyleDot);
        ASSERT_EQ(s->Hide(), S_OK);
        EXPECT_EQ(changed(), 0);
    }
}

// The two points checked are corners of both shapes. With offset 20 the parallelogram's top edge
// starts at (100, 50) and its bottom edge ends at (200, 150). Only the colour bits are compared.
TEST_F(HotSpotTest, OutlinePixelsAreInvertedCornersIncluded)
{
    const QImage frame = canvas.shownFrame();
    for (std::int16_t shape : {1, 3}) {
        const ComPtr<I_cHotSpot> s = newSpot(shape, 100, 50, 200, 150, shape == 3 ? 20 : 0);
        s->setLinkedToObject(true);
        s->Show();
        for (QPoint p : {QPoint(100, 50), QPoint(200, 150)})
            EXPECT_EQ(canvas.image().pixel(p) & 0xFFFFFF, ~frame.pixel(p) & 0xFFFFFF) << "shape " << shape;
        s->Hide();
    }
}

TEST_F(HotSpotTest, MarksAreEightFilledBoxesAndASecondMarkRemovesThem)
{
    for (std::int16_t shape : {1, 2, 3}) {
        const ComPtr<I_cHotSpot> s = newSpot(shape, 100, 50, 200, 150, shape == 3 ? 20 : 0);
        ASSERT_EQ(s->Mark(), S_OK);
        EXPECT_EQ(changed(), 8 * 25) << "shape " << shape;  // 5 x 5 pixels each, apart
        EXPECT_EQ(canvas.drawWidth(), 2);
        ASSERT_EQ(s->Mark(), S_OK);
        EXPECT_EQ(changed(), 0);
    }
    // Half-pixel centres round the same way both times.
    const ComPtr<I_cHotSpot> odd = newSpot(2, 11, 21, 60, 70);
    odd->Mark();
    odd->Mark();
    EXPECT_EQ(changed(), 0);
    // Unknown shapes have no marks.
    newSpot(0)->Mark();
    EXPECT_EQ(changed(), 0);
}

// With x1 equal to x2 the ellipse is neither drawn nor hit, even at a point on its line.
TEST_F(HotSpotTest, DegenerateEllipseDrawsNothingAndIsNeverHit)
{
    const ComPtr<I_cHotSpot> s = newSpot(2, 100, 50, 100, 150);
    s->Show();
    EXPECT_EQ(changed(), 0);
    EXPECT_FALSE(s->HitTest(100, 100));
}

// ScriptedPrompts captures the message boxes. A second Show of the same outline draws nothing and
// raises no second prompt, and both calls still return S_OK.
TEST_F(HotSpotTest, UnknownShapeIsReportedOncePerOutline)
{
    ScriptedPrompts prompts;
    const ComPtr<I_cHotSpot> s = newSpot(7);
    EXPECT_EQ(s->Show(), S_OK);
    EXPECT_EQ(s->Show(), S_OK);
    EXPECT_EQ(changed(), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "Unknown Shape.");
    EXPECT_EQ(prompts.shown()[0].style, vbOKOnly);
}

// Without a picture Show fails with VBE_OBJECT_NOT_SET. With a handle that names no window it
// fails with VBE_NOT_SUPPORTED.
TEST_F(HotSpotTest, DrawingWithoutAPictureIsAnError)
{
    const ComPtr<I_cHotSpot> s = ClassRegistry::create<I_cHotSpot>(ProgId_cHotSpot);
    s->setShape(1);
    EXPECT_EQ(s->Show(), VBE_OBJECT_NOT_SET);
    s->setPic(Variant(12345));  // no such window
    EXPECT_EQ(s->Show(), VBE_NOT_SUPPORTED);
}

// OnHandle far from every handle yields 0, a drag of the whole body. Moveto at the BeginMove point
// must redraw the same pixels. Then (160, 90) is 10 right and 10 up, so x1 goes to 110 and y2 to
// 140. Hide restoring the frame shows that each Moveto erased the old outline before drawing the
// new one.
TEST_F(HotSpotTest, MovetoAtTheDragPointRedrawsInPlace)
{
    spot->Show();
    const QImage shown = canvas.image();
    std::int16_t h = -1;
    spot->OnHandle(0, 0, &h);
    ASSERT_EQ(h, 0);
    spot->BeginMove(150, 100);
    ASSERT_EQ(spot->Moveto(150, 100), S_OK);
    EXPECT_EQ(differingPixels(canvas.image(), shown), 0);
    EXPECT_EQ(spot->x1(), 100);
    ASSERT_EQ(spot->Moveto(160, 90), S_OK);
    EXPECT_EQ(spot->x1(), 110);
    EXPECT_EQ(spot->y2(), 140);
    spot->Hide();
    EXPECT_EQ(changed(), 0);
}

// Moving x2 from 32767 by 5 would leave the 16-bit range. Moveto returns VBE_OVERFLOW, and both
// the coordinates and the drawn pixels stay unchanged.
TEST_F(HotSpotTest, OverflowingMoveLeavesTheOutlineAsItWasAndDrawn)
{
    const ComPtr<I_cHotSpot> s = newSpot(1, 100, 50, 32767, 150);
    s->Show();
    const QImage shown = canvas.image();
    std::int16_t h = 0;
    s->OnHandle(0, 0, &h);
    s->BeginMove(0, 0);
    EXPECT_EQ(s->Moveto(5, 0), VBE_OVERFLOW);
    EXPECT_EQ(s->x2(), 32767);
    EXPECT_EQ(s->x1(), 100);
    EXPECT_EQ(differingPixels(canvas.image(), shown), 0);
}

// Dispatch rounds 10.5 to 10 and 11.5 to 12. From that drag point, (20, 22) is a move of (10, 10),
// giving (110, 60)–(210, 160). (212, 162) is within 2 of the new bottom-right corner, so OnHandle
// returns handle 4 as a short.
TEST_F(HotSpotTest, DispatchRoundsPointerCoordinatesHalfToEven)
{
    std::int16_t h = 0;
    spot->OnHandle(0, 0, &h);
    Args begin{Variant(10.5f), Variant(11.5f)};
    ASSERT_EQ(invokeByName(spot.get(), "BeginMove", InvokeKind::Method, begin, nullptr), S_OK);
    spot->Show();
    Args move{Variant(20.0f), Variant(22.0f)};
    ASSERT_EQ(invokeByName(spot.get(), "moveto", InvokeKind::Method, move, nullptr), S_OK);
    EXPECT_EQ(spot->x1(), 110);  // drag point (10, 12)
    EXPECT_EQ(spot->y1(), 60);
    Variant handle;
    Args at{Variant(212), Variant(162)};
    ASSERT_EQ(invokeByName(spot.get(), "OnHandle", InvokeKind::Method, at, &handle), S_OK);
    EXPECT_EQ(handle, Variant(short(4)));
}

// Clone reads its direction word without regard to case, since "from", "To" and later "FROM" all
// work. "from" copies other into spot, "To" copies spot into third, and any other word copies
// nothing, so third keeps 77.
TEST_F(HotSpotTest, CloneCopiesThePlainFieldsEitherWay)
{
    const ComPtr<I_cHotSpot> other = newSpot(3, 1, 2, 3, 4, 9);
    other->setFrame(42);
    other->setAttr(7);
    other->setObjName("car");
    other->setPotentialObjName("maybe");
    other->setVisible(true);
    other->setLinkedToObject(true);
    other->setTag("t");
    ASSERT_EQ(spot->Clone(other.get(), "from"), S_OK);
    EXPECT_EQ(spot->frame(), 42);
    EXPECT_EQ(spot->Attr(), 7);
    EXPECT_EQ(spot->x1(), 1);
    EXPECT_EQ(spot->y2(), 4);
    EXPECT_EQ(spot->ObjName(), "car");
    EXPECT_EQ(spot->PotentialObjName(), "maybe");
    EXPECT_TRUE(spot->Visible());
    EXPECT_TRUE(spot->LinkedToObject());
    EXPECT_EQ(spot->Tag(), "t");
    EXPECT_EQ(spot->Shape(), 1);   // not copied
    EXPECT_EQ(spot->Offset(), 0);  // not copied

    const ComPtr<I_cHotSpot> third = newSpot();
    spot->setX1(77);
    ASSERT_EQ(spot->Clone(third.get(), "To"), S_OK);
    EXPECT_EQ(third->x1(), 77);
    EXPECT_EQ(third->ObjName(), "car");
    spot->setX1(88);
    ASSERT_EQ(spot->Clone(third.get(), "sideways"), S_OK);
    EXPECT_EQ(third->x1(), 77);
}

// Assigning a key frame to the value property takes its frame and box, while the outline's offset
// stays 13. Params then holds four entries, 1 to 4 in order. Assigning again still gives four, so
// the collection is emptied before it is filled.
TEST_F(HotSpotTest, KeyFrameCopyTakesFrameAndBoxButNotTheOffset)
{
    spot->setOffset(13);
    const auto key = make<FakeKeyFrame>(KeyFrameValues{12, 1, 2, 3, 4, 99, false});
    ASSERT_EQ(putProperty(spot.get(), "value", Variant(key)), S_OK);
    EXPECT_EQ(spot->frame(), 12);
    EXPECT_EQ(spot->x1(), 1);
    EXPECT_EQ(spot->y1(), 2);
    EXPECT_EQ(spot->x2(), 3);
    EXPECT_EQ(spot->y2(), 4);
    EXPECT_EQ(spot->Offset(), 13);
    const ComPtr<ICollection> params = spot->Params();
    ASSERT_EQ(params->Count(), 4);
    for (int i = 1; i <= 4; ++i) {
        Variant v;
        params->Item(Variant(i), &v);
        EXPECT_EQ(v.asLong(), i);
    }
    spot->setValue(key.get());
    EXPECT_EQ(spot->Params()->Count(), 4);  // emptied first
}

// Both classes draw creation numbers from one counter, so three creations in a row get consecutive
// numbers. The dispatch property returns the same number.
TEST_F(HotSpotTest, CreationNumbersAreSharedByBothClasses)
{
    const auto a = ClassRegistry::create<I_cHotSpot>(ProgId_cHotSpot);
    const auto b = ClassRegistry::create<I_cZelEdit>(ProgId_cZelEdit);
    const auto c = ClassRegistry::create<I_cHotSpot>(ProgId_cHotSpot);
    EXPECT_EQ(b->ClassDebugID(), a->ClassDebugID() + 1);
    EXPECT_EQ(c->ClassDebugID(), a->ClassDebugID() + 2);
    Variant id;
    getProperty(c.get(), "ClassDebugID", id);
    EXPECT_EQ(id.asLong(), c->ClassDebugID());
}
