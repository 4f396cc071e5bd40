// The editor on a real canvas: hit tests with nesting, the mouse machine (draw, select, move,
// resize), deletions, events, the shape buttons, the picture copy, Reset, and a scripted
// session that must leave the picture equal to a fresh frame with the live outlines drawn once.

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

// One event as the sink saw it. button is kept only for HotSpotSelected, and spot may be empty
// when nothing was hit.
struct Event {
    DispId id;
    int button = -1;
    ComPtr<I_cHotSpot> spot;
};

// SetUp binds the editor to a 320 by 240 patterned canvas. It connects a sink that appends each of
// the three events to events in arrival order. frameWindow is the fake handed to every mouse up.
class ZelEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.resize(320, 240);
        canvas.presentFrame(patternFrame(320, 240));
        editor = ClassRegistry::create<I_cZelEdit>(ProgId_cZelEdit);
        ASSERT_TRUE(editor);
        ASSERT_EQ(editor->SetWindow(Variant(canvas.handle())), S_OK);
        frameWindow = make<FakeFrame>();
        sink = makeEventSink({
            [this](I_cHotSpot* s) { events.push_back({EventId::HotSpotMoved, -1, ComPtr<I_cHotSpot>(s)}); },
            [this](std::int16_t button, std::int16_t, I_cHotSpot* s) {
                events.push_back({EventId::HotSpotSelected, button, ComPtr<I_cHotSpot>(s)});
            },
            [this](I_cHotSpot* s) { events.push_back({EventId::HotSpotCreated, -1, ComPtr<I_cHotSpot>(s)}); },
        });
        connection = EventConnection(editor.get(), DIID___cZelEdit, sink.get());
        ASSERT_TRUE(connection.connected());
    }

    // add goes through NewHotSpot, so outlines get indices 1, 2, 3 in the order added, and each
    // one is marked linked.
    ComPtr<I_cHotSpot> add(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t shape = 1,
                           std::int16_t offset = 0, const QString& name = {})
    {
        ComPtr<I_cHotSpot> s;
        EXPECT_EQ(editor->NewHotSpot(s), S_OK);
        s->setShape(shape);
        s->setX1(x1);
        s->setY1(y1);
        s->setX2(x2);
        s->setY2(y2);
        s->setOffset(offset);
        s->setObjName(name);
        s->setLinkedToObject(true);
        return s;
    }
    void down(int button, float x, float y) { EXPECT_EQ(editor->MouseDownHook(button, 0, x, y), S_OK); }
    void move(int button, float x, float y) { EXPECT_EQ(editor->MouseMoveHook(button, 0, x, y), S_OK); }
    void up(int button, float x, float y) { EXPECT_EQ(editor->MouseUpHook(button, 0, x, y, frameWindow.get()), S_OK); }
    // click and drag first send a buttonless move to the start point, so the editor sees the
    // pointer there before the press.
    void click(float x, float y)
    {
        move(0, x, y);
        down(1, x, y);
        up(1, x, y);
    }
    void drag(float fromX, float fromY, float toX, float toY)
    {
        move(0, fromX, fromY);
        down(1, fromX, fromY);
        move(1, (fromX + toX) / 2, (fromY + toY) / 2);
        move(1, toX, toY);
        up(1, toX, toY);
    }
    // drawShape chooses a tool, drags out the shape with the left button, then clears the tool
    // again.
    void drawShape(std::int16_t shape, float x1, float y1, float x2, float y2)
    {
        ASSERT_EQ(editor->setCurShape(shape), S_OK);
        down(1, x1, y1);
        move(1, (x1 + x2) / 2, (y1 + y2) / 2);
        move(1, x2, y2);
        up(1, x2, y2);
        ASSERT_EQ(editor->setCurShape(0), S_OK);
    }
    int changed() const { return differingPixels(canvas.image(), canvas.shownFrame()); }
    int eventsOf(DispId id) const
    {
        int n = 0;
        for (const Event& e : events) n += e.id == id;
        return n;
    }
    // True when buttons 3, 4 and 5 of the fake frame are unchecked and buttons 2 and 6 are
    // checked.
    bool shapeButtonsCleared() const
    {
        const auto& b = frameWindow->buttons;
        return !b.at(3)->checked && !b.at(4)->checked && !b.at(5)->checked && b.at(2)->checked && b.at(6)->checked;
    }

    Canvas canvas;
    ComPtr<I_cZelEdit> editor;
    ComPtr<FakeFrame> frameWindow;
    ComPtr<EventSink> sink;
    EventConnection connection;
    std::vector<Event> events;
};

}  // namespace

// SetWindow in SetUp has already set the NotMergePen mode, dotted style and pixel scale. Binding
// to handle 0 is refused with VBE_NOT_SUPPORTED.
TEST_F(ZelEditTest, BindingSetsTheInvertingModeAndPixelScale)
{
    EXPECT_EQ(canvas.drawMode(), Canvas::DrawNotMergePen);
    EXPECT_EQ(canvas.drawStyle(), Canvas::StyleDot);
    EXPECT_EQ(canvas.scaleMode(), Canvas::ScalePixels);
    EXPECT_EQ(editor->Pic().asLong(), canvas.handle());
    EXPECT_EQ(editor->HotSpots()->Count(), 0);
    EXPECT_FLOAT_EQ(editor->HFDOT(), 2.0f);
    EXPECT_TRUE(editor->EditEnabled());
    EXPECT_EQ(editor->SetWindow(Variant(0)), VBE_NOT_SUPPORTED);
}

// Both adding orders are tried, so the innermost outline wins by containment and not by index.
// HitTest returns a 1-based index, or 0 over empty space.
TEST_F(ZelEditTest, NestedOutlinesTheInnermostWins)
{
    for (bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst ? "inner added first" : "inner added last");
        editor->Clear();
        if (innerFirst) add(50, 50, 100, 100);
        add(10, 10, 200, 200);
        if (!innerFirst) add(50, 50, 100, 100);
        const std::int16_t inner = innerFirst ? 1 : 2;
        EXPECT_EQ(editor->HitTest(75, 75), inner);
        EXPECT_EQ(editor->HitTest(150, 150), 3 - inner);
        EXPECT_EQ(editor->HitTest(5, 5), 0);
        // A selected outer outline does not win over an outline nested in it.
        ASSERT_EQ(editor->setSelectedItem(3 - inner), S_OK);
        EXPECT_EQ(editor->HitTest(75, 75), inner);
        editor->setSelectedItem(0);
    }
    EXPECT_EQ(changed(), 0);  // marks drawn and removed in pairs
}

// These two overlap without nesting. By default the first added wins in the overlap, and a
// selected outline wins there.
TEST_F(ZelEditTest, OverlappingOutlinesTheSelectedOneWins)
{
    add(10, 10, 100, 100);
    add(50, 50, 150, 150);
    EXPECT_EQ(editor->HitTest(75, 75), 1);
    editor->setSelectedItem(2);
    EXPECT_EQ(editor->HitTest(75, 75), 2);
    editor->setSelectedItem(1);
    EXPECT_EQ(editor->HitTest(75, 75), 1);
    // Through the mouse: a click in the overlap keeps the second one selected.
    editor->setSelectedItem(2);
    click(75, 75);
    EXPECT_EQ(editor->SelectedItem(), 2);
}

// A right press alone selects and reports HotSpotSelected with button 2. Moving with the right
// button held does not drag, so x1 stays 50.
TEST_F(ZelEditTest, RightClickSelectsWithoutADrag)
{
    add(50, 50, 150, 150);
    down(2, 100, 100);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, EventId::HotSpotSelected);
    EXPECT_EQ(events[0].button, 2);
    EXPECT_TRUE(events[0].spot);
    EXPECT_EQ(editor->SelectedItem(), 1);
    EXPECT_TRUE(editor->SelectedItemMarked());
    move(2, 120, 120);  // no drag with the right button
    up(2, 120, 120);
    EXPECT_EQ(editor->SelectedItem(), 1);
    EXPECT_TRUE(editor->SelectedItemMarked());
    EXPECT_EQ(editor->SelectedHotspot()->x1(), 50);
}

// A click on empty space deselects, its first event carries no outline, and the marks are erased
// so the picture matches the frame again.
TEST_F(ZelEditTest, ClickOnNothingDeselectsAndReportsNoOutline)
{
    add(50, 50, 150, 150);
    click(100, 100);
    ASSERT_EQ(editor->SelectedItem(), 1);
    events.clear();
    click(300, 10);
    EXPECT_EQ(editor->SelectedItem(), 0);
    ASSERT_GE(events.size(), 1u);
    EXPECT_FALSE(events[0].spot);
    EXPECT_EQ(changed(), 0);
}

// An 11 by 11 drawing is kept as a new outline: selected, marked, unlinked and visible. It raises
// one HotSpotCreated, and the fake frame's order list reads 3, 4, 5.
TEST_F(ZelEditTest, DrawingsAboveTenPixelsStayAndTheShapeButtonsAreCleared)
{
    drawShape(1, 20, 20, 31, 31);
    ASSERT_EQ(editor->HotSpots()->Count(), 1);
    const ComPtr<I_cHotSpot> s = editor->SelectedHotspot();
    ASSERT_TRUE(s);
    EXPECT_EQ(editor->SelectedItem(), 1);
    EXPECT_TRUE(editor->SelectedItemMarked());
    EXPECT_FALSE(s->LinkedToObject());
    EXPECT_TRUE(s->Visible());
    EXPECT_FALSE(s->ObjName().isEmpty());  // the time of day
    EXPECT_TRUE(s->PotentialObjName().isEmpty());
    EXPECT_EQ(eventsOf(EventId::HotSpotCreated), 1);
    EXPECT_TRUE(shapeButtonsCleared());
    EXPECT_EQ(frameWindow->order, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(editor->CurShape(), 0);

    // 10 pixels wide is dropped, and erased.
    for (auto& [i, b] : frameWindow->buttons) b->checked = true;
    editor->setSelectedItem(0);  // as the tool bar does when a tool is chosen
    s->Hide();
    ASSERT_EQ(changed(), 0);
    // A height of 40 does not save it. No HotSpotCreated is raised, and the shape buttons are
    // still reset.
    drawShape(2, 100, 100, 110, 140);
    EXPECT_EQ(editor->HotSpots()->Count(), 1);
    EXPECT_EQ(eventsOf(EventId::HotSpotCreated), 1);
    EXPECT_TRUE(shapeButtonsCleared());
    EXPECT_EQ(changed(), 0);
}

// Drawn from (100, 100) back to (50, 40), the outline is stored in ascending order. Hit testing
// needs this, since hit never sorts.
TEST_F(ZelEditTest, DrawingBackwardsIsStoredInNormalForm)
{
    drawShape(1, 100, 100, 50, 40);
    const ComPtr<I_cHotSpot> s = editor->SelectedHotspot();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->x1(), 50);
    EXPECT_EQ(s->y1(), 40);
    EXPECT_EQ(s->x2(), 100);
    EXPECT_EQ(s->y2(), 100);
    EXPECT_EQ(editor->HitTest(75, 70), 1);
}

// The cross stays while a tool is chosen, even when the pointer moves, and goes back to the
// default once the tool is cleared.
TEST_F(ZelEditTest, ShapeToolSetsTheCrossPointer)
{
    editor->setCurShape(3);
    EXPECT_EQ(canvas.mousePointer(), Canvas::PointerCross);
    move(0, 10, 10);  // a chosen tool keeps its cross
    EXPECT_EQ(canvas.mousePointer(), Canvas::PointerCross);
    editor->setCurShape(0);
    EXPECT_EQ(canvas.mousePointer(), Canvas::PointerDefault);
}

// After selecting, the pointer shows the handle under it: 8 over handles 1 and 4, 6 over 2 and 3,
// 7 over the top and bottom middles, and 9 over the side middles. Over the body it shows 0.
TEST_F(ZelEditTest, HandlePointersFollowTheSelectedOutline)
{
    add(100, 50, 200, 150);
    click(150, 100);
    struct Case {
        float x, y;
        int pointer;
    };
    const Case cases[] = {{100, 50, 8}, {200, 150, 8}, {100, 150, 6}, {200, 50, 6}, {150, 50, 7},
                          {150, 150, 7}, {200, 100, 9}, {100, 100, 9}, {150, 100, 0}};
    for (const Case& c : cases) {
        move(0, c.x, c.y);
        EXPECT_EQ(canvas.mousePointer(), c.pointer) << c.x << "," << c.y;
    }
}

// Handle 6 at (200, 100), dragged to 60, puts x2 left of x1. The normal form swaps them, giving
// 60..100, which hit testing then finds.
TEST_F(ZelEditTest, RightMiddleHandleDraggedPastTheLeftEdgeGivesNormalForm)
{
    add(100, 50, 200, 150);
    click(150, 100);
    drag(200, 100, 60, 100);
    const ComPtr<I_cHotSpot> s = editor->SelectedHotspot();
    EXPECT_EQ(s->x1(), 60);
    EXPECT_EQ(s->x2(), 100);
    EXPECT_EQ(editor->HitTest(80, 100), 1);
    EXPECT_GT(eventsOf(EventId::HotSpotMoved), 0);
}

// The parallelogram's handle 6 sits at (190, 100). Moving it 150 left takes x2 from 200 to 50,
// giving the outline (100, 50, 50, 150, 20) from the geometry table. That becomes x1 30 and x2
// 120, with offset 20.
TEST_F(ZelEditTest, ParallelogramKeepsItsCornersWhenNormalised)
{
    add(100, 50, 200, 150, 3, 20);
    click(150, 100);
    drag(190, 100, 40, 100);  // handle 6, 150 pixels to the left
    const ComPtr<I_cHotSpot> s = editor->SelectedHotspot();
    EXPECT_EQ(s->x1(), 30);
    EXPECT_EQ(s->x2(), 120);
    EXPECT_EQ(s->Offset(), 20);
    EXPECT_LE(s->x1() + s->Offset(), s->x2());
}

// The handle left over from OnHandle is not used. The press at (150, 100) is on the body, so the
// whole unselected outline moves by (10, 10).
TEST_F(ZelEditTest, BodyDragMovesTheWholeOutlineWhateverHandleWasFoundBefore)
{
    const ComPtr<I_cHotSpot> s = add(100, 50, 200, 150);
    std::int16_t h = 0;
    s->OnHandle(200, 150, &h);  // left over from an earlier resize
    ASSERT_EQ(h, 4);
    drag(150, 100, 160, 110);
    EXPECT_EQ(s->x1(), 110);
    EXPECT_EQ(s->y1(), 60);
    EXPECT_EQ(s->x2(), 210);
    EXPECT_EQ(s->y2(), 160);
}

// With two outlines, 3 and -1 are refused, also through the property. The stored selection and its
// marks stay as they were.
TEST_F(ZelEditTest, SelectedItemOutOfRangeIsRefusedBeforeItIsStored)
{
    add(10, 10, 100, 100);
    add(150, 10, 250, 100);
    ASSERT_EQ(editor->setSelectedItem(1), S_OK);
    const QImage marked = canvas.image();
    EXPECT_EQ(editor->setSelectedItem(3), VBE_SUBSCRIPT);
    EXPECT_EQ(editor->setSelectedItem(-1), VBE_SUBSCRIPT);
    EXPECT_EQ(putProperty(editor.get(), "SelectedItem", Variant(short(9))), VBE_SUBSCRIPT);
    EXPECT_EQ(editor->SelectedItem(), 1);
    EXPECT_TRUE(editor->SelectedItemMarked());
    EXPECT_EQ(differingPixels(canvas.image(), marked), 0);
    ASSERT_EQ(editor->setSelectedItem(2), S_OK);
    editor->setSelectedItem(0);
    EXPECT_EQ(changed(), 0);
}

// Deleting item 1 shifts the selection from 3 to 2, keeping outline c selected and marked. An
// index past the end returns S_OK and deletes nothing. Deleting the selected item deselects it and
// erases its marks.
TEST_F(ZelEditTest, DeletingBeforeTheSelectionKeepsTheSameOutlineSelected)
{
    add(10, 10, 50, 50, 1, 0, "a");
    add(60, 10, 100, 50, 1, 0, "b");
    add(110, 10, 150, 50, 1, 0, "c");
    editor->setSelectedItem(3);
    ASSERT_EQ(editor->DeleteItemByIndex(1), S_OK);
    EXPECT_EQ(editor->SelectedItem(), 2);
    EXPECT_EQ(editor->SelectedHotspot()->ObjName(), "c");
    EXPECT_TRUE(editor->SelectedItemMarked());
    EXPECT_EQ(editor->DeleteItemByIndex(5), S_OK);  // out of range: nothing
    EXPECT_EQ(editor->HotSpots()->Count(), 2);
    ASSERT_EQ(editor->DeleteItemByIndex(2), S_OK);  // the selected one: marks removed
    EXPECT_EQ(editor->SelectedItem(), 0);
    EXPECT_FALSE(editor->SelectedItemMarked());
    EXPECT_EQ(changed(), 0);
}

// Lookups by name match ObjName, or PotentialObjName when the first argument is empty.
// RemoveUnlinkedHotspots removes outlines 2 and 3 by their link flag, including c even though it
// has a name.
TEST_F(ZelEditTest, LookupsAndDeletionsByName)
{
    add(10, 10, 50, 50, 1, 0, "a");
    const ComPtr<I_cHotSpot> p = add(60, 10, 100, 50);
    p->setPotentialObjName("b");
    p->setLinkedToObject(false);
    add(110, 10, 150, 50, 1, 0, "c")->setLinkedToObject(false);
    EXPECT_EQ(editor->GetHotspotIndex("c"), 3);
    EXPECT_EQ(editor->GetHotspotIndex("", "b"), 2);
    EXPECT_EQ(editor->GetHotspotIndex("A"), 0);  // case-sensitive
    EXPECT_FALSE(editor->GetHotspot("zzz"));
    Variant found;
    Args args{Variant("a")};
    ASSERT_EQ(invokeByName(editor.get(), "GetHotspot", InvokeKind::Method, args, &found), S_OK);
    EXPECT_EQ(found.asUnknown().query<I_cHotSpot>()->x1(), 10);
    ASSERT_EQ(editor->SelectObjectByName("c"), S_OK);
    EXPECT_EQ(editor->SelectedItem(), 3);
    editor->setSelectedItem(0);
    editor->RemoveUnlinkedHotspots();
    EXPECT_EQ(editor->HotSpots()->Count(), 1);
    editor->DeleteItemByName("a");
    EXPECT_EQ(editor->HotSpots()->Count(), 0);
}

// The match is on ObjName only. The outline with potential name b has an empty ObjName, so it is
// the first one deleted. The selection then follows the second outline to index 2, and deleting
// that one next deselects.
TEST_F(ZelEditTest, AnEmptyNameDeletesTheFirstOutlineWithoutAName)
{
    add(10, 10, 50, 50, 1, 0, "a");
    const ComPtr<I_cHotSpot> first = add(60, 10, 100, 50);  // interpolated and potential outlines have no name
    first->setPotentialObjName("b");
    const ComPtr<I_cHotSpot> second = add(110, 10, 150, 50);
    ASSERT_EQ(editor->setSelectedItem(3), S_OK);
    Args args{Variant(QString())};
    ASSERT_EQ(invokeByName(editor.get(), "DeleteItemByName", InvokeKind::Method, args, nullptr), S_OK);
    ASSERT_EQ(editor->HotSpots()->Count(), 2);
    EXPECT_EQ(editor->GetHotspot("a")->x1(), 10);
    EXPECT_EQ(editor->SelectedHotspot().get(), second.get());  // the same outline stays selected
    ASSERT_EQ(editor->DeleteItemByName(""), S_OK);
    EXPECT_EQ(editor->HotSpots()->Count(), 1);
    EXPECT_EQ(editor->SelectedItem(), 0);
    ASSERT_EQ(editor->DeleteItemByName(""), S_OK);  // none left without a name: nothing happens
    EXPECT_EQ(editor->HotSpots()->Count(), 1);
}

// With editing off, the press only reports an event with no outline, and a held move creates
// nothing. The release still selects by hit test and marks the outline.
TEST_F(ZelEditTest, EditingDisabledOnlyReportsButMouseUpStillSelects)
{
    add(50, 50, 150, 150);
    editor->setEditEnabled(false);
    down(1, 100, 100);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].spot);
    EXPECT_EQ(editor->SelectedItem(), 0);
    move(1, 120, 120);
    EXPECT_EQ(editor->HotSpots()->Count(), 1);
    up(1, 100, 100);
    EXPECT_EQ(editor->SelectedItem(), 1);
    EXPECT_TRUE(editor->SelectedItemMarked());
}

// Clear empties the list and the selection but leaves the outlines drawn. Cls then restores the
// frame.
TEST_F(ZelEditTest, ClearLeavesTheDrawnOutlinesOnThePicture)
{
    add(50, 50, 150, 150);
    editor->Draw();
    const QImage drawn = canvas.image();
    editor->Clear();
    EXPECT_EQ(editor->HotSpots()->Count(), 0);
    EXPECT_EQ(editor->SelectedItem(), 0);
    EXPECT_EQ(differingPixels(canvas.image(), drawn), 0);
    editor->Cls();
    EXPECT_EQ(changed(), 0);
}

// The box at (350, 250)–(390, 290) lies beyond the first 320 by 240 size. So the saved copy must
// have been taken at the new 400 by 300 size.
TEST_F(ZelEditTest, PictureCopyFollowsTheSurfaceAfterAResize)
{
    canvas.resize(400, 300);
    canvas.presentFrame(patternFrame(400, 300));
    canvas.setDrawMode(Canvas::DrawCopyPen);
    canvas.filledBox(350, 250, 390, 290);
    const QImage drawn = canvas.image();
    ASSERT_EQ(editor->SavePicture(), S_OK);
    canvas.cls();
    ASSERT_EQ(editor->RestorePicture(), S_OK);
    EXPECT_EQ(differingPixels(canvas.image(), drawn), 0);
}

// The missing frame window is reported as VBE_OBJECT_NOT_SET, yet the 50 by 50 drawing is still
// added and the mouse mode is reset.
TEST_F(ZelEditTest, MissingFrameWindowStillEndsTheDrawing)
{
    ASSERT_EQ(editor->setCurShape(1), S_OK);
    down(1, 10, 10);
    move(1, 60, 60);
    EXPECT_EQ(editor->MouseUpHook(1, 0, 60, 60, nullptr), VBE_OBJECT_NOT_SET);
    EXPECT_EQ(editor->HotSpots()->Count(), 1);
    // The mode is back to idle: a later mouse up selects by hit test.
    editor->setSelectedItem(0);
    up(1, 30, 30);
    EXPECT_EQ(editor->SelectedItem(), 1);
}

// At frame 10, linked has a key frame on that frame and becomes linked with four params, and
// between lies between its frames 5 and 25. ended has the last flag set on its only key frame and
// gives nothing. after is past its only key frame and becomes a potential outline with that box.
// empty has no key frames and later starts at 30, so neither gives an outline.
TEST_F(ZelEditTest, ResetBuildsTheOutlinesOfAFrame)
{
    const auto objs = objects({
        make<FakeObject>("linked", 1, std::vector<KeyFrameValues>{{10, 10, 20, 60, 80, 0, false}, {20, 30, 20, 80, 80, 0, false}}),
        make<FakeObject>("between", 3, std::vector<KeyFrameValues>{{5, 100, 100, 150, 150, 0, false}, {25, 120, 100, 170, 150, 10, false}}),
        make<FakeObject>("ended", 2, std::vector<KeyFrameValues>{{1, 0, 0, 50, 50, 0, true}}),
        make<FakeObject>("after", 2, std::vector<KeyFrameValues>{{3, 200, 10, 260, 90, 0, false}}),
        make<FakeObject>("empty", 1, std::vector<KeyFrameValues>{}),
        make<FakeObject>("later", 1, std::vector<KeyFrameValues>{{30, 1, 1, 20, 20, 0, false}}),
    });
    add(1, 1, 50, 50);
    editor->setSelectedItem(1);
    const QImage before = canvas.image();
    Args args{Variant(objs), Variant(10)};
    ASSERT_EQ(invokeByName(editor.get(), "Reset", InvokeKind::Method, args, nullptr), S_OK);
    EXPECT_EQ(editor->SelectedItem(), 0);
    EXPECT_FALSE(editor->SelectedItemMarked());
    const ComPtr<ICollection> spots = editor->HotSpots();
    ASSERT_EQ(spots->Count(), 3);
    const auto at = [&](int i) {
        Variant v;
        spots->Item(Variant(i), &v);
        return v.asUnknown().query<I_cHotSpot>();
    };
    const ComPtr<I_cHotSpot> linked = at(1), between = at(2), after = at(3);
    EXPECT_TRUE(linked->LinkedToObject());
    EXPECT_EQ(linked->ObjName(), "linked");
    EXPECT_EQ(linked->PotentialObjName(), "");
    EXPECT_EQ(linked->Params()->Count(), 4);
    EXPECT_EQ(linked->x1(), 10);
    EXPECT_FALSE(between->LinkedToObject());
    EXPECT_EQ(between->ObjName(), "");
    EXPECT_EQ(between->PotentialObjName(), "between");
    EXPECT_EQ(between->Shape(), 3);
    EXPECT_EQ(between->x1(), 105);  // 100 + 20 x 5/20
    EXPECT_EQ(between->Offset(), 2);  // 2.5 rounds to even
    EXPECT_EQ(between->Params()->Count(), 0);
    EXPECT_FALSE(after->LinkedToObject());
    EXPECT_EQ(after->PotentialObjName(), "after");
    EXPECT_EQ(after->x1(), 200);
    for (const auto& s : {linked, between, after}) {
        EXPECT_EQ(s->frame(), 10);
        EXPECT_EQ(s->Pic().asLong(), canvas.handle());
    }
    // Nothing is drawn or erased until the caller redraws.
    EXPECT_EQ(differingPixels(canvas.image(), before), 0);
    // The spots collection fetched before this Reset now shows 0, so Reset empties the same
    // collection rather than replacing it.
    ASSERT_EQ(editor->Reset(objects({}).get(), 10), S_OK);
    EXPECT_EQ(spots->Count(), 0);
    EXPECT_EQ(editor->Reset(nullptr, 10), VBE_OBJECT_NOT_SET);
}

// Two outlines of unknown shape 5, with five Resets and ten Draws, produce one prompt in all.
TEST_F(ZelEditTest, UnknownShapeBoxIsShownOnceNotOnEveryRepaint)
{
    ScriptedPrompts prompts;
    const auto objs = objects({make<FakeObject>("odd", 5, std::vector<KeyFrameValues>{{1, 10, 10, 60, 60, 0, false}}),
                               make<FakeObject>("odd2", 5, std::vector<KeyFrameValues>{{1, 70, 10, 90, 60, 0, false}})});
    for (int frame = 1; frame <= 5; ++frame) {
        ASSERT_EQ(editor->Reset(objs.get(), frame), S_OK);
        ASSERT_EQ(editor->Draw(), S_OK);
        ASSERT_EQ(editor->Draw(), S_OK);
    }
    EXPECT_EQ(prompts.texts(), QStringList{"Unknown Shape."});
}

// After Reset, car is linked at (20, 20)–(90, 80), and ball is halfway between its key frames at
// (160, 30)–(210, 90). sign is a potential outline taken from its frame-2 key frame.
TEST_F(ZelEditTest, ScriptedSessionLeavesAFreshFrameWithTheLiveOutlinesDrawnOnce)
{
    const auto objs = objects({
        make<FakeObject>("car", 1, std::vector<KeyFrameValues>{{10, 20, 20, 90, 80, 0, false}}),
        make<FakeObject>("ball", 2, std::vector<KeyFrameValues>{{5, 150, 30, 200, 90, 0, false}, {15, 170, 30, 220, 90, 0, false}}),
        make<FakeObject>("sign", 3, std::vector<KeyFrameValues>{{2, 60, 130, 160, 200, 15, false}}),
    });
    ASSERT_EQ(editor->Reset(objs.get(), 10), S_OK);
    ASSERT_EQ(editor->Draw(), S_OK);

    drawShape(1, 240, 120, 300, 220);            // draw a new outline (selected, marked)
    ASSERT_EQ(editor->HotSpots()->Count(), 4);
    // The car moves 20 right and 15 down, so its x1 becomes 40, which is checked at the end.
    drag(50, 50, 70, 65);                         // move the car by its body
    click(170, 60);                               // select the ball
    // The ball's right-middle handle is at (210, 60), midway down 30..90. Dragging it 20 right
    // makes x2 230.
    drag(210, 60, 230, 60);                       // resize it by its right-middle handle
    drag(60, 130, 50, 125);                       // the sign by handle 1
    click(10, 230);                               // deselect
    EXPECT_EQ(editor->SelectedItem(), 0);
    click(270, 170);                              // select the new outline
    ASSERT_EQ(editor->SelectedItem(), 4);
    ASSERT_EQ(editor->DeleteSelectedHotspot(), S_OK);
    ASSERT_EQ(editor->HotSpots()->Count(), 3);
    EXPECT_EQ(editor->SelectedItem(), 0);

    // The same frame on a fresh picture with each remaining outline drawn once.
    Canvas fresh;
    fresh.resize(320, 240);
    fresh.presentFrame(patternFrame(320, 240));
    fresh.setDrawMode(Canvas::DrawNotMergePen);
    const ComPtr<ICollection> spots = editor->HotSpots();
    // Clone does not copy Shape or Offset, so they are set by hand before each copy is shown on
    // the fresh picture. Equal images mean the live picture has each remaining outline drawn once.
    // Every rubber band, mark, old position and the deleted outline must have been erased.
    for (int i = 1; i <= spots->Count(); ++i) {
        Variant v;
        spots->Item(Variant(i), &v);
        const ComPtr<I_cHotSpot> live = v.asUnknown().query<I_cHotSpot>();
        const ComPtr<I_cHotSpot> copy = ClassRegistry::create<I_cHotSpot>(ProgId_cHotSpot);
        copy->Clone(live.get(), "FROM");
        copy->setShape(live->Shape());
        copy->setOffset(live->Offset());
        copy->setPic(Variant(fresh.handle()));
        ASSERT_EQ(copy->Show(), S_OK);
    }
    EXPECT_EQ(differingPixels(canvas.image(), fresh.image()), 0);
    // And the outlines did move.
    Variant car;
    spots->Item(Variant(1), &car);
    EXPECT_EQ(car.asUnknown().query<I_cHotSpot>()->x1(), 40);
    Variant ball;
    spots->Item(Variant(2), &ball);
    EXPECT_EQ(ball.asUnknown().query<I_cHotSpot>()->x2(), 230);
}
