// ComboText as the player drives it: by dispatch identifier, with Changed raised for every
// selection and for the closing of a list dropped from the caption.

#include "interfaces/Fieldbox.h"
#include "platform/ui/PropertyBagMemory.h"
#include "platform/ui/WindowHandles.h"
#include "tests/widgets/ControlTestSupport.h"
#include "platform/ui/Twips.h"
#include "widgets/fieldbox/ComboText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace zm;
using namespace zmtest;
namespace D = ComboTextDispId;
namespace E = ComboTextEvent;

namespace {

class ComboTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The twip values checked below, such as 255 and 75 for the mouse position, assume 15
        // twips per pixel.
        ASSERT_EQ(controls::twipsPerPixel(), 15.0);
        control = ClassRegistry::create<_ComboText>(kComboTextProgId);
        ASSERT_TRUE(control);
        // Puts every property at its default before the widget is placed.
        ASSERT_EQ(persistOf(control)->InitNew(), S_OK);
        form.resize(300, 100);
        widget = widgetOf(control);
        ASSERT_TRUE(widget);
        widget->setParent(&form);
        widget->setGeometry(8, 8, 173, 19);  // 2592 x 288 twips, as on the player's windows
        form.show();
        // Records every event the control raises from here on; the tests read the sequence with
        // ids() and the arguments with args().
        log = std::make_unique<EventLog>(control.get(), kComboTextEvents);
    }
    void TearDown() override
    {
        // The log is released before the control it listens to.
        log.reset();
        control.reset();
        // Runs pending deleteLater deletions, so the widgets are gone before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QComboBox* list() const { return widget->findChild<QComboBox*>(); }
    QLabel* caption() const { return widget->findChild<QLabel*>(); }
    void fill(int n)
    {
        for (int i = 0; i < n; ++i) ASSERT_EQ(control->AddItem(QString("Folder %1").arg(i), Variant::missing()), S_OK);
    }
    // The list counts as dropped while its popup view is visible.
    bool listDropped() const { return list()->view()->isVisible(); }

    QWidget form;
    ComPtr<_ComboText> control;
    QWidget* widget = nullptr;
    std::unique_ptr<EventLog> log;
};

const std::vector<DispId> kChanged = {E::Changed};

}  // namespace

TEST_F(ComboTextTest, MembersKeepTheDispatchIdentifiersThePlayerCalls)
{
    using K = InvokeKind;
    // The dispatch identifiers, names and invoke kinds that the table must contain.
    expectMembers(controls::ComboText::dispatchTable(),
                  {{0x68030006, "ListIndex", K::PropertyGet}, {0x68030006, "ListIndex", K::PropertyPut},
                   {0x68030005, "List", K::PropertyGet},      {0x68030005, "List", K::PropertyPut},
                   {0x68030004, "ListCount", K::PropertyGet}, {0x68030003, "ForeColor", K::PropertyGet},
                   {0x68030003, "ForeColor", K::PropertyPut}, {0x60030008, "Refresh", K::Method},
                   {0x6003000e, "AddItem", K::Method},        {0x6003000f, "RemoveItem", K::Method},
                   {0x68030002, "Caption", K::PropertyGet},   {0x68030002, "Caption", K::PropertyPut},
                   {0x68030001, "Enabled", K::PropertyGet},   {0x68030001, "Enabled", K::PropertyPut},
                   {0x68030000, "hWnd", K::PropertyGet},      {0x6003001a, "Clear", K::Method}});

    // The player's calls, late-bound by identifier.
    Args add{Variant("Root")};
    ASSERT_EQ(invoke(control.get(), D::AddItem, InvokeKind::Method, add, nullptr), S_OK);
    Args addAt{Variant("First"), Variant(short(0))};
    // Index 0 inserts "First" ahead of "Root", so "Root" moves to index 1.
    ASSERT_EQ(invoke(control.get(), D::AddItem, InvokeKind::Method, addAt, nullptr), S_OK);
    Variant count, text;
    ASSERT_EQ(getProperty(control.get(), D::ListCount, count), S_OK);
    EXPECT_EQ(count, Variant(short(2)));
    Args at{Variant(short(1))};
    ASSERT_EQ(invoke(control.get(), D::List, InvokeKind::PropertyGet, at, &text), S_OK);
    EXPECT_EQ(text, Variant("Root"));
    // Selecting entry 1 raises a single Changed.
    ASSERT_EQ(putProperty(control.get(), D::ListIndex, Variant(short(1))), S_OK);
    EXPECT_EQ(log->ids(), kChanged);
    Args remove{Variant(short(0))};
    ASSERT_EQ(invoke(control.get(), D::RemoveItem, InvokeKind::Method, remove, nullptr), S_OK);
    Args none;
    ASSERT_EQ(invoke(control.get(), D::Clear, InvokeKind::Method, none, nullptr), S_OK);
    EXPECT_EQ(control->ListCount(), 0);
    EXPECT_EQ(log->ids(), kChanged);  // filling and emptying the list raises nothing
}

TEST_F(ComboTextTest, APutOfListIndexRaisesChangedBeforeItReturns)
{
    fill(3);
    EXPECT_EQ(control->ListIndex(), -1);  // adding entries selects none
    // -2 is neither a valid index nor the no-selection value -1, so a handler that never ran stays
    // visible.
    int seen = -2;
    auto sink = EventSink::create([&](DispId id, Args&) {
        if (id == E::Changed) seen = control->ListIndex();
    });
    EventConnection c(control.get(), kComboTextEvents, sink.get());
    ASSERT_EQ(control->SetListIndex(2), S_OK);
    EXPECT_EQ(seen, 2);
    // Clearing the selection with -1 raises Changed as well.
    ASSERT_EQ(control->SetListIndex(-1), S_OK);
    EXPECT_EQ(seen, -1);
    EXPECT_EQ(log->ids(), std::vector<DispId>({E::Changed, E::Changed}));
}

TEST_F(ComboTextTest, AListIndexOutsideTheListFailsAndRaisesNothing)
{
    fill(2);
    ASSERT_EQ(control->SetListIndex(1), S_OK);
    log->clear();
    // One past the last of two entries, below -1, and the largest short.
    for (short bad : {short(2), short(-2), short(32767)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(putProperty(control.get(), D::ListIndex, Variant(bad)), kInvalidPropertyValue);
        EXPECT_EQ(takeErrorInfo(kInvalidPropertyValue).description, "Invalid property value");
    }
    // Each failed put leaves the earlier selection of entry 1 in place.
    EXPECT_EQ(control->ListIndex(), 1);
    EXPECT_TRUE(log->ids().empty());
}

TEST_F(ComboTextTest, EntryIndexesOutsideTheListFail)
{
    fill(2);
    QString text;
    EXPECT_EQ(control->List(2, text), kInvalidPropertyArrayIndex);
    EXPECT_EQ(control->SetList(-1, "x"), kInvalidPropertyArrayIndex);
    // Entry positions past the list fail with a different error from List and SetList.
    EXPECT_EQ(control->RemoveItem(2), VBE_INVALID_CALL);
    EXPECT_EQ(control->AddItem("x", Variant(short(3))), VBE_INVALID_CALL);
    ASSERT_EQ(control->SetList(1, "Renamed"), S_OK);
    ASSERT_EQ(control->List(1, text), S_OK);
    EXPECT_EQ(text, "Renamed");
    ASSERT_EQ(control->SetListIndex(1), S_OK);
    ASSERT_EQ(control->RemoveItem(1), S_OK);  // the selected entry goes: nothing is selected
    EXPECT_EQ(control->ListIndex(), -1);
}

TEST_F(ComboTextTest, AClickOnTheCaptionDropsTheListAndTheCloseUpRaisesChanged)
{
    fill(3);
    // The click lands on the caption's area at the list's point (20, 8).
    QTest::mouseClick(list(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    ASSERT_TRUE(listDropped());
    const auto ids = log->ids();
    // At least three, because the close-up and anything after it may add more.
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], E::MouseDown);
    EXPECT_EQ(ids[1], E::MouseUp);
    EXPECT_EQ(ids[2], E::Click);
    // The caption's own values: left button, no shift, twips from the caption's corner (3, 3).
    const Args& down = log->args(0);
    EXPECT_EQ(down[0], Variant(short(1)));
    EXPECT_EQ(down[1], Variant(short(0)));
    EXPECT_EQ(down[2], Variant(255.0f));
    // The click at (20, 8) is (17, 5) pixels from the caption's corner at (3, 3). At 15 twips per
    // pixel that gives 255 and 75.
    EXPECT_EQ(down[3], Variant(75.0f));
    log->clear();
    list()->hidePopup();  // the user closes the list without a choice
    EXPECT_EQ(log->ids(), kChanged);
    log->clear();
    list()->showPopup();  // a list dropped otherwise is not watched
    list()->hidePopup();
    EXPECT_TRUE(log->ids().empty());
}

// The press alone raises MouseDown without dropping the list; the list drops on the release.
TEST_F(ComboTextTest, TheListDropsOnTheClickThatFollowsTheRelease)
{
    fill(3);
    QTest::mousePress(list(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    EXPECT_FALSE(listDropped());
    EXPECT_EQ(log->ids(), std::vector<DispId>({E::MouseDown}));
    QTest::mouseRelease(list(), Qt::LeftButton, Qt::NoModifier, QPoint(22, 9));
    EXPECT_TRUE(listDropped());
    EXPECT_EQ(log->ids(), std::vector<DispId>({E::MouseDown, E::MouseUp, E::Click}));
    list()->hidePopup();
    log->clear();

    // Released away from where it was pressed, or with another button: no click, no list.
    QTest::mousePress(list(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    // The widget is 19 pixels high, so y 200 releases well outside it.
    QTest::mouseRelease(list(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 200));
    QTest::mouseClick(list(), Qt::RightButton, Qt::NoModifier, QPoint(20, 8));
    EXPECT_FALSE(listDropped());
    // Both presses and releases are still reported; only Click and the drop are missing.
    EXPECT_EQ(log->ids(), std::vector<DispId>({E::MouseDown, E::MouseUp, E::MouseDown, E::MouseUp}));
}

// Picking entry 2 in the dropped list closes it and selects that entry, raising Changed twice.
TEST_F(ComboTextTest, AChoiceInTheDroppedListRaisesChangedForTheCloseUpAndTheChoice)
{
    fill(3);
    QTest::mouseClick(list(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    ASSERT_TRUE(listDropped());
    log->clear();
    QAbstractItemView* view = list()->view();
    const QRect item = view->visualRect(list()->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_FALSE(listDropped());
    EXPECT_EQ(control->ListIndex(), 2);
    EXPECT_EQ(log->ids(), std::vector<DispId>({E::Changed, E::Changed}));
}

// Disabling reaches the caption only. The list's own drop-down still works but raises no events,
// while a selection made in code still raises Changed.
TEST_F(ComboTextTest, ADisabledCaptionLeavesTheListUsable)
{
    fill(3);
    control->SetEnabled(false);
    EXPECT_FALSE(caption()->isEnabled());
    EXPECT_TRUE(list()->isEnabled());
    QTest::mouseClick(list(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    EXPECT_TRUE(listDropped());  // the list box's own drop-down
    list()->hidePopup();
    EXPECT_TRUE(log->ids().empty());  // no Click, no watched close-up
    ASSERT_EQ(control->SetListIndex(0), S_OK);
    EXPECT_EQ(log->ids(), kChanged);
}

// A second control's list is dropped and closed first; only this control's close-up may raise
// Changed afterwards.
TEST_F(ComboTextTest, OnlyTheControlWhoseListClosedRaisesChanged)
{
    auto other = ClassRegistry::create<_ComboText>(kComboTextProgId);
    QWidget* otherWidget = widgetOf(other);
    otherWidget->setParent(&form);
    otherWidget->setGeometry(8, 40, 173, 19);
    otherWidget->show();
    EventLog otherLog(other.get(), kComboTextEvents);
    fill(2);
    other->AddItem("x", Variant::missing());

    QComboBox* otherList = otherWidget->findChild<QComboBox*>();
    QTest::mouseClick(otherList, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    otherList->hidePopup();
    QTest::mouseClick(list(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    // Both logs are cleared after the drops, so only the close-up below is counted.
    otherLog.clear();
    log->clear();
    list()->hidePopup();
    EXPECT_EQ(log->ids(), kChanged);
    EXPECT_TRUE(otherLog.ids().empty());
}

TEST_F(ComboTextTest, DroppingTheLastReferenceClosesTheListWithoutAnEvent)
{
    fill(2);
    std::vector<DispId> seen;
    auto sink = EventSink::create([&](DispId id, Args&) { seen.push_back(id); });
    std::uint32_t cookie = 0;
    auto points = control.query<IConnectionPoints>();
    // A sink advised directly replaces the log, so it is the only listener when the control ends.
    points->Advise(kComboTextEvents, sink.get(), &cookie);
    log.reset();
    QTest::mouseClick(list(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    // A QPointer becomes null if the popup window is deleted, which lets the check below accept
    // either a deleted or a hidden popup.
    QPointer<QWidget> popup = list()->view()->window();
    seen.clear();
    // The connection-points interface holds a reference too, so it is released first and
    // control.reset() drops the last one.
    points.reset();
    control.reset();  // the last reference: the instance ends with its list dropped
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(!popup || !popup->isVisible());
    // Runs the pending deletions so that the control's widget leaves the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.findChildren<QComboBox*>().isEmpty());  // its window went with it
}

TEST_F(ComboTextTest, PropertiesRoundTripThroughABag)
{
    PropertyBagMemory fresh;
    persistOf(control)->Save(fresh);
    // The caption default is "Label1".
    EXPECT_EQ(fresh.names(), QStringList({"SelectedIndex"}));  // -1 is not the default 0
    EXPECT_EQ(control->Caption(), "Label1");

    fill(2);
    control->SetCaption("ComboText");
    control->SetForeColor(0x0000FF);
    control->SetEnabled(false);
    control->SetListIndex(0);
    // Selecting entry 0 is missing from the changed list, and SelectedIndex is missing from the
    // saved names too, because 0 is its default.
    EXPECT_EQ(persistOf(control)->ChangedProperties(), QStringList({"Caption", "ForeColor", "Enabled"}));
    PropertyBagMemory bag;
    persistOf(control)->Save(bag);
    // The save order differs from the order in which the properties changed.
    EXPECT_EQ(bag.names(), QStringList({"ForeColor", "Enabled", "Caption"}));

    // Writes 1 with a default of 0, so the value would be stored in the bag.
    bag.write("SelectedIndex", Variant(short(1)), Variant(short(0)));
    auto copy = ClassRegistry::create<_ComboText>(kComboTextProgId);
    copy->AddItem("a", Variant::missing());
    copy->AddItem("b", Variant::missing());
    ASSERT_EQ(persistOf(copy)->Load(bag), S_OK);
    EXPECT_EQ(copy->Caption(), "ComboText");
    EXPECT_EQ(copy->ForeColor(), 0x0000FF);
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->ListIndex(), -1);  // SelectedIndex is never read back
    QLabel* copyCaption = widgetOf(copy)->findChild<QLabel*>();
    // ForeColor is read with red in the low byte, so 0x0000FF shows as pure red.
    EXPECT_EQ(copyCaption->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(ComboTextTest, TheWindowHandleNamesTheControlsWindow)
{
    // hWnd must be non-zero and must map back to the control's own widget.
    Variant h;
    ASSERT_EQ(getProperty(control.get(), D::hWnd, h), S_OK);
    EXPECT_NE(h.asLong(), 0);
    EXPECT_EQ(WindowHandles::lookup(h.asLong()), widget);
}

TEST_F(ComboTextTest, TheListLiesOverTheCaptionAtTheTop)
{
    // The list fills the whole widget and follows its resizes; the caption sits 3 pixels in and is
    // 13 pixels high.
    EXPECT_EQ(list()->geometry(), QRect(0, 0, 173, 19));
    EXPECT_EQ(caption()->geometry(), QRect(3, 3, 173, 13));
    widget->resize(100, 19);
    EXPECT_EQ(list()->geometry(), QRect(0, 0, 100, 19));
}
