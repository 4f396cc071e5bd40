// Reset over the content library's own classes, created by ProgID as the editing window has them.

#include "interfaces/ZelEdit.h"
#include "interfaces/zmData.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zm::zeledit;

// The car's key frames are added out of order, at 20 and then 10. At frame 15 the car lies halfway
// between them, so x1 = 20 + (40 - 20) / 2 = 30 and x2 = 90 + (110 - 90) / 2 = 100, and this
// interpolated outline is unlinked. The sign's only key frame is at 5, so at 15 it gives a
// potential outline, found by the second name argument, with shape 3, offset 15 and frame 15. At
// frame 10 the car sits on a key frame and is linked, with four params.
TEST(ZelEditWithContent, ResetReadsTheDocumentsObjectsAndKeyFrames)
{
    const auto doc = ClassRegistry::create<zmdata::_cZmFile>(zmdata::kZmFileProgId);
    ASSERT_TRUE(doc);
    ComPtr<zmdata::_cObject> car, sign;
    ASSERT_EQ(doc->AddObject("car", "", Variant(), car), S_OK);
    ASSERT_EQ(doc->AddObject("sign", "", Variant(), sign), S_OK);
    ASSERT_TRUE(car && sign);
    car->SetShape(zmdata::shpRectangle);
    sign->SetShape(zmdata::shpParallelogram);
    ComPtr<zmdata::_cKeyFrame> k;
    ASSERT_EQ(car->AddKeyFrame(20, 40, 20, 110, 80, false, k), S_OK);
    ASSERT_EQ(car->AddKeyFrame(10, 20, 20, 90, 80, false, k), S_OK);
    ASSERT_EQ(sign->AddKeyFrame(5, 60, 130, 160, 200, false, k), S_OK);
    k->SetOffset(15);

    Canvas canvas;
    canvas.resize(320, 240);
    const auto editor = ClassRegistry::create<I_cZelEdit>(ProgId_cZelEdit);
    ASSERT_EQ(editor->SetWindow(Variant(canvas.handle())), S_OK);

    ASSERT_EQ(editor->Reset(doc->Objects().get(), 15), S_OK);
    ASSERT_EQ(editor->HotSpots()->Count(), 2);
    const ComPtr<I_cHotSpot> between = editor->GetHotspot("", "car");
    ASSERT_TRUE(between);
    EXPECT_EQ(between->x1(), 30);
    EXPECT_EQ(between->x2(), 100);
    EXPECT_FALSE(between->LinkedToObject());
    const ComPtr<I_cHotSpot> potential = editor->GetHotspot("", "sign");
    ASSERT_TRUE(potential);
    EXPECT_EQ(potential->Offset(), 15);
    EXPECT_EQ(potential->Shape(), 3);
    EXPECT_EQ(potential->frame(), 15);

    ASSERT_EQ(editor->Reset(doc->Objects().get(), 10), S_OK);
    const ComPtr<I_cHotSpot> linked = editor->GetHotspot("car");
    ASSERT_TRUE(linked);
    EXPECT_TRUE(linked->LinkedToObject());
    EXPECT_EQ(linked->x1(), 20);
    EXPECT_EQ(linked->frame(), 10);
    EXPECT_EQ(linked->Params()->Count(), 4);
    ASSERT_EQ(editor->Draw(), S_OK);
}
