// MultiPanels as a host uses it: panels handed over, slides driven by its timer or the host's,
// the puts refused at the wrong time, its settings in a bag.

#include "interfaces/Fieldbox.h"
#include "platform/ui/PropertyBagMemory.h"
#include "tests/widgets/ControlTestSupport.h"
#include "platform/ui/Twips.h"
#include "widgets/fieldbox/MultiPanels.h"

#include <QGroupBox>
#include <QTest>

using namespace zm;
using namespace zmtest;

namespace {

// 204 × 135 pixels is 3060 × 2025 twips. The two panels are given sizes that differ from the tray
// so the tests can see uniform sizing replace them.
class MultiPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every pixel expectation below converts at 15 twips per pixel.
        ASSERT_EQ(controls::twipsPerPixel(), 15.0);
        control = ClassRegistry::create<_MultiPanels>(kMultiPanelsProgId);
        ASSERT_TRUE(control);
        persistOf(control)->InitNew();
        widget = widgetOf(control);
        widget->setObjectName("MultiPanels1");
        widget->setParent(&form);
        widget->setGeometry(0, 0, 204, 135);  // 3060 x 2025 twips: a tray of 200 x 120 pixels
        one = new QWidget(&form);
        two = new QWidget(&form);
        one->resize(100, 60);
        two->resize(140, 80);
        form.show();
    }
    void TearDown() override
    {
        control.reset();
        // Processes the deferred deletions posted while releasing the control, before the form and
        // panels are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void addPanels()
    {
        ASSERT_EQ(control->AddItem(Variant(WidgetReference::wrap(one)), "One"), S_OK);
        ASSERT_EQ(control->AddItem(Variant(WidgetReference::wrap(two)), "Two"), S_OK);
    }
    // Loads a bag with these settings (the design-time ones cannot be put while the host runs).
    void load(std::initializer_list<std::pair<const char*, Variant>> settings)
    {
        PropertyBagMemory bag;
        for (const auto& [name, value] : settings) bag.write(name, value, Variant::null());  // keep every value
        ASSERT_EQ(persistOf(control)->Load(bag), S_OK);
    }
    // The caption shown by the tests is this group box's title.
    QGroupBox* frame() const { return widget->findChild<QGroupBox*>(); }
    // The timer state is not on the interface, so it is read through the concrete class.
    bool timerRunning() const { return static_cast<controls::MultiPanels*>(control.get())->timerRunning(); }

    QWidget form;
    ComPtr<_MultiPanels> control;
    QWidget* widget = nullptr;
    QWidget* one = nullptr;
    QWidget* two = nullptr;
};

}  // namespace

// Each property lists its get and then its put under the same id.
TEST_F(MultiPanelsTest, MembersInSlotOrder)
{
    using K = InvokeKind;
    namespace D = MultiPanelsDispId;
    expectMembers(controls::MultiPanels::dispatchTable(),
                  {{D::Enabled, "Enabled", K::PropertyGet},           {D::Enabled, "Enabled", K::PropertyPut},
                   {D::Refresh, "Refresh", K::Method},                {D::AddItem, "AddItem", K::Method},
                   {D::SelectedPanel, "SelectedPanel", K::PropertyGet}, {D::SelectedPanel, "SelectedPanel", K::PropertyPut},
                   {D::OuterTimerTick, "OuterTimerTick", K::Method},  {D::WidthUniform, "WidthUniform", K::PropertyGet},
                   {D::WidthUniform, "WidthUniform", K::PropertyPut}, {D::HeightUniform, "HeightUniform", K::PropertyGet},
                   {D::HeightUniform, "HeightUniform", K::PropertyPut}, {D::ShiftingStep, "ShiftingStep", K::PropertyGet},
                   {D::ShiftingStep, "ShiftingStep", K::PropertyPut}, {D::Interval, "Interval", K::PropertyGet},
                   {D::Interval, "Interval", K::PropertyPut},         {D::ShowPanel, "ShowPanel", K::Method},
                   {D::Direction, "Direction", K::PropertyGet},       {D::Direction, "Direction", K::PropertyPut},
                   {D::TimerEnabled, "TimerEnabled", K::PropertyGet}, {D::TimerEnabled, "TimerEnabled", K::PropertyPut}});
}

// Panels go into a tray widget inside the frame. The tray sits at 30/15 = 2 and 180/15 = 12, and
// the panels are hidden and resized to the 200 × 120 tray.
TEST_F(MultiPanelsTest, HandedOverPanelsLiveHiddenInTheTrayAtItsSize)
{
    addPanels();
    for (QWidget* p : {one, two}) {
        EXPECT_EQ(p->parentWidget()->parentWidget(), frame());
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(p->geometry(), QRect(0, 0, 200, 120));
    }
    EXPECT_EQ(one->parentWidget()->geometry(), QRect(2, 12, 200, 120));
    EXPECT_EQ(frame()->geometry(), QRect(0, 0, 204, 135));
}

// A value that is not a widget is refused as a type mismatch. The control's own widget and the
// form that holds it are refused as invalid calls.
TEST_F(MultiPanelsTest, OnlyWindowsOtherThanItsOwnCanBePanels)
{
    Args notAWindow{Variant("text"), Variant("One")};
    EXPECT_EQ(invoke(control.get(), MultiPanelsDispId::AddItem, InvokeKind::Method, notAWindow, nullptr), VBE_TYPE_MISMATCH);
    EXPECT_EQ(control->AddItem(Variant(WidgetReference::wrap(widget)), "Self"), VBE_INVALID_CALL);
    EXPECT_EQ(control->AddItem(Variant(WidgetReference::wrap(&form)), "Host"), VBE_INVALID_CALL);
    control->ShowPanel(1);  // there is no panel 1
    EXPECT_EQ(control->SelectedPanel(), 0);
}

// The bag sets no Interval, so it loads as 0. Each host tick advances one of the 3 steps. The
// frame goes from 225 / 15 = 15 pixels to (1800 + 225) / 15 = 135.
TEST_F(MultiPanelsTest, TheHostsTimerDrivesASlideWhileTheControlsIsOff)
{
    load({{"ShiftingStep", Variant(short(3))}});
    addPanels();
    ASSERT_EQ(putProperty(control.get(), MultiPanelsDispId::SelectedPanel, Variant(short(1))), S_OK);
    EXPECT_EQ(frame()->height(), 15);  // 225 twips: the caption only
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(persistOf(control)->ChangedProperties(), QStringList({"SelectedPanel"}));
    control->OuterTimerTick();
    control->OuterTimerTick();
    EXPECT_EQ(frame()->title(), "ne");
    control->OuterTimerTick();
    EXPECT_EQ(frame()->title(), "One");
    EXPECT_EQ(frame()->height(), 135);  // grown by the panel's 1800 twips
    EXPECT_EQ(one->geometry(), QRect(0, 0, 200, 120));

    // With the control's own timer enabled, the host's tick does nothing.
    control->SetSelectedPanel(2);
    control->SetTimerEnabled(true);  // interval 0: enabled but never firing
    EXPECT_FALSE(timerRunning());
    // While TimerEnabled is true, host ticks are ignored even though no timer is running.
    control->OuterTimerTick();
    EXPECT_EQ(frame()->title(), "One");
    control->SetTimerEnabled(false);
    control->OuterTimerTick();
    EXPECT_NE(frame()->title(), "One");
}

// Interval 10 with 2 steps. The wait of up to two seconds lets the control's own timer finish the
// slide.
TEST_F(MultiPanelsTest, TheOwnTimerSlidesToTheEndAtItsInterval)
{
    load({{"ShiftingStep", Variant(short(2))}, {"Interval", Variant(10)}, {"TimerEnabled", Variant(true)}});
    addPanels();
    control->ShowPanel(1);
    control->SetSelectedPanel(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !one->isVisible() && two->isVisible(); }, 2000));
    EXPECT_EQ(frame()->title(), "Two");
    // An interval of 0 stops the timer, so the later selection of none never moves. Two stays
    // visible.
    ASSERT_EQ(control->SetInterval(0), S_OK);  // stops it
    EXPECT_FALSE(timerRunning());
    control->SetSelectedPanel(0);
    EXPECT_TRUE(two->isVisible());
    // Both out-of-range puts are refused, and the interval stays at 0.
    EXPECT_EQ(control->SetInterval(-1), kInvalidPropertyValue);
    EXPECT_EQ(control->SetInterval(65536), kInvalidPropertyValue);
    EXPECT_EQ(control->Interval(), 0);
}

// A new control starts at 100. Because that differs from the bag's default, Save writes it and
// Load reads it back.
TEST_F(MultiPanelsTest, ANewControlSlidesOnItsTimerAtTheDesignIntervalAndSavesIt)
{
    EXPECT_EQ(control->Interval(), 100);
    addPanels();
    control->ShowPanel(1);
    control->SetTimerEnabled(true);
    ASSERT_EQ(putProperty(control.get(), MultiPanelsDispId::SelectedPanel, Variant(short(2))), S_OK);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !one->isVisible() && frame()->title() == "Two"; }, 2000));

    PropertyBagMemory bag;
    persistOf(control)->Save(bag);
    EXPECT_EQ(bag.value("Interval"), Variant(100));
    auto reloaded = ClassRegistry::create<_MultiPanels>(kMultiPanelsProgId);
    ASSERT_EQ(persistOf(reloaded)->Load(bag), S_OK);
    EXPECT_EQ(reloaded->Interval(), 100);
    PropertyBagMemory without;
    ASSERT_EQ(persistOf(reloaded)->Load(without), S_OK);
    EXPECT_EQ(reloaded->Interval(), 0);  // a saved control without the value had the bag's default
}

// The default shifting step is 1, so one host tick ends the slide. The frame shrinks to 120 / 15 =
// 8 pixels.
TEST_F(MultiPanelsTest, FromAPanelToNoneHidesAllAndLeavesTheCaptionFrame)
{
    addPanels();
    control->ShowPanel(2);
    EXPECT_EQ(frame()->title(), "Two");
    control->SetSelectedPanel(0);
    control->OuterTimerTick();
    EXPECT_FALSE(one->isVisible() || two->isVisible());
    EXPECT_EQ(frame()->height(), 8);  // 120 twips
    EXPECT_EQ(frame()->title(), "");
}

// The control starts in user mode, where design-time puts fail with kPutAtRunTime and keep their
// defaults. After switching to design mode these puts succeed, and SelectedPanel is refused
// instead.
TEST_F(MultiPanelsTest, DesignTimePutsAreRefusedWhileTheHostRunsAndTheOtherWayRound)
{
    const HRESULT runTime = putProperty(control.get(), MultiPanelsDispId::WidthUniform, Variant(false));
    EXPECT_EQ(runTime, kPutAtRunTime);
    EXPECT_EQ(control->SetHeightUniform(false), kPutAtRunTime);
    EXPECT_EQ(control->SetShiftingStep(Variant(short(4))), kPutAtRunTime);
    EXPECT_TRUE(control->WidthUniform());
    EXPECT_EQ(control->ShiftingStep(), Variant(short(1)));

    control.query<IControlWidget>()->setUserMode(false);
    addPanels();
    EXPECT_EQ(control->SetWidthUniform(false), S_OK);
    EXPECT_FALSE(control->WidthUniform());
    EXPECT_EQ(control->SetSelectedPanel(1), kPutAtDesignTime);
    EXPECT_EQ(control->SelectedPanel(), 0);
}

TEST_F(MultiPanelsTest, AShiftingStepIsAWholeNumberOfAtLeastOne)
{
    control.query<IControlWidget>()->setUserMode(false);
    struct Case {
        Variant value;
        HRESULT result;
        short kept;
    };
    const Case cases[] = {
        {Variant(short(4)), S_OK, 4},          {Variant(2.5), S_OK, 2},  // rounded half to even
        {Variant(3.5), S_OK, 4},               {Variant(0), kInvalidPropertyValue, 4},
        {Variant(0.4), kInvalidPropertyValue, 4}, {Variant(-3), kInvalidPropertyValue, 4},
        {Variant("many"), VBE_TYPE_MISMATCH, 4}, {Variant(40000), VBE_OVERFLOW, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.asString().toStdString());
        EXPECT_EQ(control->SetShiftingStep(c.value), c.result);
        EXPECT_EQ(control->ShiftingStep(), Variant(c.kept));
    }
}

TEST_F(MultiPanelsTest, ABagShiftingStepOfZeroOrAFractionStillEnds)
{
    // Unlike a put, a bad bag value loads as 1 instead of failing.
    for (const Variant& steps : {Variant(0), Variant(0.25), Variant("x")}) {
        SCOPED_TRACE(steps.asString().toStdString());
        load({{"ShiftingStep", steps}});
        EXPECT_EQ(control->ShiftingStep(), Variant(short(1)));
    }
    addPanels();
    control->SetSelectedPanel(1);
    control->OuterTimerTick();
    EXPECT_EQ(frame()->title(), "One");  // one step, no division by zero
}

// 4 and -1 are ignored, so 3 stays. Only Direction is reported as changed.
TEST_F(MultiPanelsTest, ADirectionOutsideZeroToThreeIsIgnored)
{
    control->SetDirection(3);
    control->SetDirection(4);
    control->SetDirection(-1);
    EXPECT_EQ(control->Direction(), 3);
    EXPECT_EQ(persistOf(control)->ChangedProperties(), QStringList({"Direction"}));
}

TEST_F(MultiPanelsTest, SettingsRoundTripThroughABag)
{
    PropertyBagMemory fresh;
    persistOf(control)->Save(fresh);
    // Only properties that differ from the bag's defaults are written.
    EXPECT_EQ(fresh.names(), QStringList({"Interval"}));  // the timer's design value differs from the bag's default

    load({{"Enabled", Variant(true)},
          {"SelectedPanel", Variant(short(2))},
          {"HeightUniform", Variant(false)},
          {"ShiftingStep", Variant(short(5))},
          {"Interval", Variant(100)},
          {"Direction", Variant(short(2))},
          {"TimerEnabled", Variant(true)}});
    // The caption shows the name set in SetUp, since no panel is shown.
    EXPECT_EQ(frame()->title(), "MultiPanels1");  // the control's name on its form
    EXPECT_EQ(control->SelectedPanel(), 2);       // stored; no panel is shown by it
    EXPECT_TRUE(control->TimerEnabled());
    PropertyBagMemory bag;
    persistOf(control)->Save(bag);
    // Save writes every loaded setting, in this order.
    EXPECT_EQ(bag.names(), QStringList({"Enabled", "SelectedPanel", "HeightUniform", "ShiftingStep", "Interval", "Direction", "TimerEnabled"}));
    EXPECT_EQ(bag.value("ShiftingStep"), Variant(short(5)));

    PropertyBagMemory bad;
    bad.write("Direction", Variant(short(9)), Variant::null());
    bad.write("Interval", Variant(-5), Variant::null());
    // A Direction outside 0 to 3 and a negative Interval both load as 0.
    persistOf(control)->Load(bad);
    EXPECT_EQ(control->Direction(), 0);
    EXPECT_EQ(control->Interval(), 0);
}

// Releasing the control reparents the panels to the form and leaves them hidden.
TEST_F(MultiPanelsTest, EndingTheControlGivesThePanelsBack)
{
    addPanels();
    control->ShowPanel(1);
    control.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(one->parentWidget(), &form);
    EXPECT_EQ(two->parentWidget(), &form);
    EXPECT_FALSE(one->isVisible());
}
