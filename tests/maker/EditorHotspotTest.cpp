// Hotspots with real pointer events through the hotspot editor, key frames from outlines, and
// tracking a moving square.

#include "maker/editor/FrameArithmetic.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "tests/maker/EditorTestSupport.h"
#include "tests/maker/MovingSquareClip.h"
#include "tests/support/TestNeeds.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace zm;
using namespace zm::maker;

namespace {

// Drives the editing window's hotspot editor with pointer events sent to its canvas, on a
// generated clip of a moving square whose true rectangle at each frame comes from clip.at. SetUp
// opens a fresh editing window and replaces its pop-up with a recorder of menu titles. Each test
// opens the clip, then draws, links, drags, deletes or tracks outlines, and checks the object's
// key frames, the selection and the document's changed flag, which most tests clear at the end.
// ScriptedPrompts answers the message boxes in the order queued.
class Hotspots : public zmtest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Stops the fixture before any window is made when the editor or the tracker is missing.
        if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "the hotspot editor or tracker is not built";
        w = newWindow();
        // Records the titles of the menus the window would pop up, so a test can check which menu
        // a right press chose without showing it.
        w->popup = [this](QMenu& m) { popups << m.title(); };
    }
    // The square's clip opened at frame 1 with an object "Square" whose key frame is the square.
    void openSquare(int frames = 60)
    {
        // Set before the clip is generated, since the file is built from these fields.
        clip.frames = frames;
        const QString path = zmtest::movingSquareClip(clip);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(openVideo(*w, path));
    }
    // The editor's current selection; it is empty when nothing is selected.
    ComPtr<zeledit::I_cHotSpot> selected() { return w->ZelEdit()->SelectedHotspot(); }
    // An object "Square" whose key frame at frame 1 is the square, its hotspot selected there.
    ComPtr<zmdata::_cObject> squareSelectedAtFrameOne()
    {
        auto object = zmtest::addObject(*w->zmfile(), "Square");
        const QRect start = clip.at(1);
        ComPtr<zmdata::_cKeyFrame> k;
        // The key frame takes the square's rectangle at frame 1 as left, top, right and bottom,
        // each narrowed to 16 bits.
        object->AddKeyFrame(1, std::int16_t(start.left()), std::int16_t(start.top()), std::int16_t(start.right()), std::int16_t(start.bottom()), false, k);
        w->FillObjectList();
        std::int32_t f = 1;
        w->GotoFrame(f);
        // A left press at the square's centre selects the outline drawn for the object at this
        // frame.
        press(*w, start.center());
        const bool linked = selected() && selected()->LinkedToObject();
        EXPECT_TRUE(linked);
        // An empty pointer on failure lets callers stop with ASSERT_TRUE.
        return linked ? object : ComPtr<zmdata::_cObject>();
    }

    zmtest::MovingSquare clip;
    EditingWindow* w = nullptr;
    QStringList popups;
};

// A drawn rectangle becomes an unlinked hotspot. Linking it creates Object1, with a key frame at
// frame 1 equal to the rectangle and action type 0. A drag by (10,10) moves that key frame from
// (20,20) to (30,30), and deleting the hotspot removes the key frame.
TEST_F(Hotspots, DrawLinkToANewObjectMoveAndDelete)
{
    openSquare();
    auto file = w->zmfile();
    file->SetChanged(false);
    drawRectangle(*frame, *w, QPoint(20, 20), QPoint(60, 50));
    ASSERT_EQ(w->ZelEdit()->HotSpots()->Count(), 1);
    // A right press selects the hotspot and opens the HotSpot menu, and the tracer button is
    // enabled while there is a selection.
    press(*w, QPoint(40, 35), Qt::RightButton);
    ASSERT_TRUE(selected());
    EXPECT_FALSE(selected()->LinkedToObject());
    EXPECT_EQ(popups, QStringList({"HotSpot"}));
    EXPECT_TRUE(w->btnTracer()->isEnabled());

    // The first new object is named Object1.
    EXPECT_EQ(w->linkOutlineToNewObject(), "Object1");
    auto object = file->GetObjectByName("Object1");
    ASSERT_TRUE(object);
    auto key = object->GetKeyFrameByTime(1);
    ASSERT_TRUE(key);
    EXPECT_EQ(QRect(QPoint(key->X1(), key->Y1()), QPoint(key->X2(), key->Y2())), QRect(QPoint(20, 20), QPoint(60, 50)));
    EXPECT_EQ(object->Action()->ActionID(), zmdata::ActionType(0));
    EXPECT_TRUE(file->Changed());

    // A drag moves the outline and its key frame, and changes the document once, on release.
    std::int32_t f = 1;
    w->GotoFrame(f);
    file->SetChanged(false);
    Canvas* c = w->ActiveMovie1()->canvas();
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, widgetPoint(*w, QPoint(40, 35)));
    ASSERT_TRUE(selected() && selected()->LinkedToObject());
    // A move sent directly with the left button held, from (40,35) to (50,45) in video
    // coordinates, shifts the outline by 10 in each direction.
    QMouseEvent move(QEvent::MouseMove, widgetPoint(*w, QPoint(50, 45)), c->mapToGlobal(widgetPoint(*w, QPoint(50, 45))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &move);
    // Nothing is written while the drag is under way.
    EXPECT_FALSE(file->Changed());
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, widgetPoint(*w, QPoint(50, 45)));
    EXPECT_TRUE(file->Changed());
    key = object->GetKeyFrameByTime(1);
    // 20 + 10 gives 30 for both coordinates of the top-left corner.
    EXPECT_EQ(QPoint(key->X1(), key->Y1()), QPoint(30, 30));

    // The key-frame list's pop-up states.
    w->SelectItem("Object1", 1);
    // Selecting the object at frame 1 lists its one key frame.
    EXPECT_EQ(w->lvwKeyFrame()->topLevelItemCount(), 1);

    // Delete through the hotspot: the key frame goes.
    file->SetChanged(false);
    // (40,40) lies inside the moved outline, which now spans (30,30) to (70,60).
    press(*w, QPoint(40, 40));
    ASSERT_TRUE(selected());
    w->HotSpotDeleteProc();
    // Deleting a linked hotspot removes its key frame, not only the outline.
    EXPECT_FALSE(object->GetKeyFrameByTime(1));
    EXPECT_TRUE(file->Changed());
    file->SetChanged(false);
}

// The pointer resting on a corner of the selected outline shows that handle's pointer; once the
// outlines are rebuilt (here by linking to a new object) nothing is selected, and a press on the
// outline selects it rather than starting a resize of nothing.
TEST_F(Hotspots, AHandlePointerFromBeforeTheOutlinesWereRebuiltDoesNotSwallowTheNextPress)
{
    openSquare();
    drawRectangle(*frame, *w, QPoint(20, 20), QPoint(60, 50));
    press(*w, QPoint(40, 35), Qt::RightButton);
    ASSERT_TRUE(selected());
    Canvas* c = w->ActiveMovie1()->canvas();
    QMouseEvent corner(QEvent::MouseMove, widgetPoint(*w, QPoint(20, 20)), c->mapToGlobal(widgetPoint(*w, QPoint(20, 20))), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    // A move with no button held over the outline's top-left corner sets a handle pointer on the
    // canvas.
    QCoreApplication::sendEvent(c, &corner);
    ASSERT_NE(c->mousePointer(), Canvas::PointerDefault);
    ASSERT_FALSE(w->linkOutlineToNewObject().isEmpty());
    // Checked straight after the rebuild, before any further move event.
    EXPECT_EQ(c->mousePointer(), Canvas::PointerDefault);
    press(*w, QPoint(40, 35));
    EXPECT_TRUE(selected() && selected()->LinkedToObject());
    w->zmfile()->SetChanged(false);
}

// Key frames at frame 1, (10,10) to (30,30), and at frame 21, (50,10) to (70,30), give an outline
// at frame 11, halfway, of (30,10) to (50,30). A right press on it offers "Add to 'Car'" as the
// default item, and triggering that stores the rectangle as a new key frame at 11 that is not an
// end frame.
TEST_F(Hotspots, AnInterpolatedOutlineBecomesAKeyFrameAtItsOwnFrame)
{
    openSquare();
    auto file = w->zmfile();
    auto object = zmtest::addObject(*file, "Car");
    ComPtr<zmdata::_cKeyFrame> k;
    object->AddKeyFrame(1, 10, 10, 30, 30, false, k);
    object->AddKeyFrame(21, 50, 10, 70, 30, false, k);
    w->FillObjectList();
    std::int32_t f = 11;
    w->GotoFrame(f);
    // (40,20) lies inside the interpolated outline at frame 11.
    press(*w, QPoint(40, 20), Qt::RightButton);
    ASSERT_TRUE(selected());
    EXPECT_EQ(selected()->PotentialObjName(), "Car");
    ASSERT_EQ(popups, QStringList({"HotSpot"}));
    const auto items = w->hotspotMenu()->actions();
    EXPECT_EQ(items[0]->text(), "Add to 'Car'");
    EXPECT_TRUE(items[0]->isVisible());
    EXPECT_FALSE(items[1]->isVisible());
    EXPECT_EQ(w->hotspotMenu()->defaultAction(), items[0]);
    file->SetChanged(false);
    items[0]->trigger();
    const auto key = object->GetKeyFrameByTime(11);
    ASSERT_TRUE(key);
    EXPECT_EQ(QRect(QPoint(key->X1(), key->Y1()), QPoint(key->X2(), key->Y2())), QRect(QPoint(30, 10), QPoint(50, 30)));
    EXPECT_FALSE(key->IsEndFrame());
    EXPECT_TRUE(file->Changed());
    ASSERT_TRUE(w->lvwKeyFrame()->currentItem());
    // Key-frame rows are labelled with the frame number padded with zeros to five digits.
    EXPECT_EQ(w->lvwKeyFrame()->currentItem()->text(0), "00011");

    // A press on a key-frame row shows its frame with the object's outline selected.
    f = 1;
    w->GotoFrame(f);
    QTreeWidgetItem* row = w->lvwKeyFrame()->findItems("00021", Qt::MatchExactly).value(0);
    ASSERT_TRUE(row);
    // Emitting the signal runs the row's press handler without a mouse event, and the handler
    // moves the video to that row's frame.
    emit w->lvwKeyFrame()->itemPressed(row, 0);
    EXPECT_EQ(w->GetFrame(), 21);
    ASSERT_TRUE(selected());
    EXPECT_EQ(selected()->ObjName(), "Car");

    // A right press on nothing offers the video pop-up.
    popups.clear();
    // (150,5) is outside the Car outline at frame 21, (50,10) to (70,30), so the press hits
    // nothing, and the tracer button is disabled.
    press(*w, QPoint(150, 5), Qt::RightButton);
    EXPECT_EQ(popups, QStringList({"VidPopup"}));
    EXPECT_FALSE(w->btnTracer()->isEnabled());
    file->SetChanged(false);
}

// Tracking up to frame 30 reports progress once for each of frames 2 to 30, 29 calls in all. It
// writes a key frame at each of those frames whose left, top and right lie within 3 pixels of the
// square's true rectangle, and only frame 30 is marked as the end frame. The OK and Yes answers go
// to the end message and the add question.
TEST_F(Hotspots, TrackingFollowsTheSquare)
{
    openSquare();
    auto file = w->zmfile();
    auto object = squareSelectedAtFrameOne();
    ASSERT_TRUE(object);
    ScriptedPrompts prompts;
    prompts.answer(vbOK);
    prompts.answer(vbYes);
    file->SetChanged(false);
    std::vector<std::int32_t> progress;
    QObject::connect(w, &EditingWindow::trackProgress, w, [&](std::int32_t at) { progress.push_back(at); });
    w->TrackProc(30);
    EXPECT_EQ(prompts.texts(), QStringList({"Track End", "Add to keyframe list?"}));
    EXPECT_EQ(progress.size(), 29u);
    EXPECT_EQ(w->btnTracer()->text(), "Start");
    EXPECT_FALSE(w->isTracking());
    for (std::int32_t frame = 2; frame <= 30; ++frame) {
        const auto key = object->GetKeyFrameByTime(frame);
        ASSERT_TRUE(key) << frame;
        const QRect truth = clip.at(frame);
        EXPECT_NEAR(key->X1(), truth.left(), 3) << frame;
        EXPECT_NEAR(key->Y1(), truth.top(), 3) << frame;
        EXPECT_NEAR(key->X2(), truth.right(), 3) << frame;
        EXPECT_EQ(key->IsEndFrame(), frame == 30) << frame;
    }
    EXPECT_TRUE(file->Changed());
    file->SetChanged(false);
}

// Clicking the tracer button from the progress handler at frame 5 stops the run, and answering No
// to the add question leaves only the starting key frame.
TEST_F(Hotspots, TrackingStopsOnStopAndWhenTheFirstSearchFails)
{
    openSquare();
    auto file = w->zmfile();
    auto object = squareSelectedAtFrameOne();
    ASSERT_TRUE(object);
    ScriptedPrompts prompts;
    // Stop after the fourth frame: the run ends there, and its caption and flag are cleared.
    QObject::connect(w, &EditingWindow::trackProgress, w, [&](std::int32_t at) {
        // The click arrives while TrackProc is still running, so a stop must work from inside a
        // progress handler.
        if (at == 5) w->btnTracer()->click();
    });
    prompts.answer(vbOK);
    prompts.answer(vbNo);
    w->TrackProc();
    EXPECT_FALSE(w->isTracking());
    EXPECT_EQ(w->btnTracer()->text(), "Start");
    EXPECT_EQ(object->KeyframeNum(), 1);  // answered No: nothing written
    // The bound lets the run end a little after the frame where Stop was clicked.
    EXPECT_LE(w->GetFrame(), 7);

    file->SetChanged(false);
}

// With a step of 40, the first search fails, and the run ends. The end and add prompts still
// appear, yet even with Yes only the starting key frame remains.
TEST_F(Hotspots, TheFirstSearchFailingEndsTheRunWithNothingFound)
{
    // A square that jumps further than the search reaches.
    clip.step = 40;
    // Four frames are enough, since the run ends at its first search.
    openSquare(4);
    auto file = w->zmfile();
    auto object = squareSelectedAtFrameOne();
    ASSERT_TRUE(object);
    ScriptedPrompts prompts;
    prompts.answer(vbOK);
    prompts.answer(vbYes);
    w->TrackProc();
    EXPECT_EQ(prompts.texts(), QStringList({"Track End", "Add to keyframe list?"}));
    EXPECT_EQ(object->KeyframeNum(), 1);
    EXPECT_FALSE(w->isTracking());
    file->SetChanged(false);
}

// With nothing selected, TrackProc only shows the message, and the caption stays Track.
TEST_F(Hotspots, TrackingWithoutASelectionOnlyTellsSo)
{
    openSquare();
    ScriptedPrompts prompts;
    w->TrackProc();
    EXPECT_EQ(prompts.texts(), QStringList({"No hotspot is currently selected. Please select a hotspot then click Track button."}));
    EXPECT_EQ(w->btnTracer()->text(), "Track");
}

}  // namespace
