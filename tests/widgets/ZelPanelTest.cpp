// ZelPanel as a host sees it: created by ProgID, painted with its bevels, persisted in a bag,
// raising the events of its surface.

#include "interfaces/Zel3D.h"
#include "platform/ui/PropertyBagMemory.h"
#include "platform/ui/PropertyBagPage.h"
#include "tests/widgets/ControlTestSupport.h"
#include "platform/ui/Twips.h"
#include "widgets/panel/ZelPanel.h"

#include <QApplication>
#include <QTest>

using namespace zm;
using namespace zmtest;

namespace {

// The opaque white and grey that the bevel lines are expected to use.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrey = 0xFF808080;

// Fixture that creates a panel through the class registry by ProgID and sizes its widget to 20 by
// 12 pixels. Pixel coordinates therefore run from 0 to 19 and from 0 to 11.
class ZelPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The twip expectations below depend on 15 twips per pixel. For example, the click at (4,
        // 6) is expected as 60 and 90.
        ASSERT_EQ(controls::twipsPerPixel(), 15.0);
        panel = ClassRegistry::create<_ZelPanel>(kZelPanelProgId);
        ASSERT_TRUE(panel);
        widget = widgetOf(panel);
        ASSERT_TRUE(widget);
        widget->resize(20, 12);
    }

    // The grab is converted to ARGB32 so that pixel() returns opaque QRgb values, which compare
    // directly with kWhite and kGrey.
    QImage picture() const { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    // Pixels that no bevel covers are expected to show the palette's button colour.
    QRgb background() const { return QApplication::palette().color(QPalette::Button).rgba(); }

    ComPtr<_ZelPanel> panel;
    QWidget* widget = nullptr;
};

}  // namespace

TEST_F(ZelPanelTest, MembersKeepTheirDispatchIdentifiers)
{
    using K = InvokeKind;
    namespace D = ZelPanelDispId;
    // Every property is listed once as a get and once as a put under one identifier. Font is the
    // one property put by reference, and Refresh is the only method.
    expectMembers(controls::ZelPanel::dispatchTable(),
                  {{0x68030007, "BorderStyle", K::PropertyGet}, {0x68030007, "BorderStyle", K::PropertyPut},
                   {0x68030006, "BevelInner", K::PropertyGet},  {0x68030006, "BevelInner", K::PropertyPut},
                   {0x68030005, "BevelWidth", K::PropertyGet},  {0x68030005, "BevelWidth", K::PropertyPut},
                   {0x68030004, "BackColor", K::PropertyGet},   {0x68030004, "BackColor", K::PropertyPut},
                   {0x68030003, "ForeColor", K::PropertyGet},   {0x68030003, "ForeColor", K::PropertyPut},
                   {0x68030002, "Enabled", K::PropertyGet},     {0x68030002, "Enabled", K::PropertyPut},
                   {-512, "Font", K::PropertyGet},              {-512, "Font", K::PropertyPutRef},
                   {0x68030001, "BackStyle", K::PropertyGet},   {0x68030001, "BackStyle", K::PropertyPut},
                   {0x6003000d, "Refresh", K::Method},          {0x68030000, "BevelOuter", K::PropertyGet},
                   {0x68030000, "BevelOuter", K::PropertyPut}});
    DispId id = 0;
    // The name is looked up in lower case to check that identifier lookup ignores case.
    ASSERT_EQ(panel->GetIDsOfNames("bevelouter", &id), S_OK);
    EXPECT_EQ(id, D::BevelOuter);
    // The panel can also be created from its class id in string form, not only from its ProgID.
    ASSERT_TRUE(ClassRegistry::create<_ZelPanel>(Zel3DClsid::ZelPanel.toString()));
}

TEST_F(ZelPanelTest, ANewPanelShowsOnlyTheRaisedOuterBevel)
{
    // With default settings, the one-pixel outer bevel is raised: white at the top and left, grey
    // at the right and bottom.
    const QImage img = picture();
    EXPECT_EQ(img.pixel(0, 0), kWhite);
    EXPECT_EQ(img.pixel(18, 0), kWhite);
    EXPECT_EQ(img.pixel(19, 0), kGrey);   // the right edge paints over the top's last pixel
    EXPECT_EQ(img.pixel(19, 11), kGrey);
    EXPECT_EQ(img.pixel(1, 11), kGrey);
    EXPECT_EQ(img.pixel(0, 10), kWhite);
    EXPECT_EQ(img.pixel(0, 11), background());  // neither the bottom nor the left line reaches it
    EXPECT_EQ(img.pixel(2, 2), background());   // no inner bevel
    EXPECT_EQ(img.pixel(10, 6), background());
}

TEST_F(ZelPanelTest, SunkenFrameWithARaisedRimAtTwoPixels)
{
    // Outer bevel 1 (BevelType::Insert) reverses the colours so that top and left are grey. Inner
    // bevel 2 (BevelType::Raised) draws its top and left in white.
    ASSERT_EQ(putProperty(panel.get(), ZelPanelDispId::BevelOuter, Variant(1)), S_OK);
    ASSERT_EQ(putProperty(panel.get(), ZelPanelDispId::BevelInner, Variant(2)), S_OK);
    const QImage img = picture();
    EXPECT_EQ(img.pixel(5, 0), kGrey);
    EXPECT_EQ(img.pixel(0, 5), kGrey);
    EXPECT_EQ(img.pixel(19, 5), kWhite);
    EXPECT_EQ(img.pixel(5, 11), kWhite);
    EXPECT_EQ(img.pixel(1, 1), background());  // one pixel of background between the bevels
    // The inner bevel starts at 2: one pixel of outer bevel plus one pixel of gap. Its right line
    // is at 20-1-2=17 and its bottom line at 12-1-2=9.
    EXPECT_EQ(img.pixel(2, 2), kWhite);
    EXPECT_EQ(img.pixel(5, 2), kWhite);
    EXPECT_EQ(img.pixel(2, 5), kWhite);
    EXPECT_EQ(img.pixel(17, 5), kGrey);
    EXPECT_EQ(img.pixel(5, 9), kGrey);
    EXPECT_EQ(img.pixel(3, 3), background());

    panel->SetBevelWidth(0);  // the inner bevel right inside the outer one
    const QImage inner = picture();
    // With a width of 0, the inner bevel starts at 1: its top line is at y=1 and its right line at
    // x=18.
    EXPECT_EQ(inner.pixel(5, 1), kWhite);
    EXPECT_EQ(inner.pixel(18, 5), kGrey);
}

TEST_F(ZelPanelTest, BorderStyleIsKeptButDrawsNothing)
{
    const QImage before = picture();
    // The value is stored and read back, and the picture stays the same. The change is still
    // recorded for persistence.
    panel->SetBorderStyle(1);
    EXPECT_EQ(panel->BorderStyle(), 1);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(persistOf(panel)->ChangedProperties(), QStringList({"BorderStyle"}));
}

TEST_F(ZelPanelTest, PropertiesRoundTripThroughABagWithoutDefaults)
{
    auto persist = persistOf(panel);
    ASSERT_TRUE(persist);
    // After InitNew every property holds its default, so Save writes nothing to the bag.
    ASSERT_EQ(persist->InitNew(), S_OK);
    PropertyBagMemory fresh;
    persist->Save(fresh);
    EXPECT_TRUE(fresh.names().isEmpty());

    panel->SetBevelOuter(BevelType::Insert);
    panel->SetBevelInner(BevelType::Raised);
    panel->SetBevelWidth(3);
    panel->SetBackColor(0x0000FF);
    panel->SetEnabled(false);
    ASSERT_EQ(panel->SetBackStyle(0), S_OK);
    // ChangedProperties lists the properties in the order the setters were called.
    EXPECT_EQ(persist->ChangedProperties(), QStringList({"BevelOuter", "BevelInner", "BevelWidth", "BackColor", "Enabled", "BackStyle"}));
    PropertyBagMemory bag;
    persist->Save(bag);
    // Save writes in its own order, with BevelOuter last, whatever order the changes were made in.
    // Saving also empties the change list.
    EXPECT_EQ(bag.names(), QStringList({"BevelInner", "BevelWidth", "BackColor", "Enabled", "BackStyle", "BevelOuter"}));
    EXPECT_TRUE(persist->ChangedProperties().isEmpty());

    auto copy = ClassRegistry::create<_ZelPanel>(kZelPanelProgId);
    // Loading into a fresh panel restores every value, and Enabled also reaches the widget's
    // enabled state.
    ASSERT_EQ(persistOf(copy)->Load(bag), S_OK);
    EXPECT_EQ(copy->BevelOuter(), BevelType::Insert);
    EXPECT_EQ(copy->BevelInner(), BevelType::Raised);
    EXPECT_EQ(copy->BevelWidth(), 3);
    EXPECT_EQ(copy->BackColor(), 0x0000FF);
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->BackStyle(), 0);
    EXPECT_FALSE(widgetOf(copy)->isEnabled());
}

TEST_F(ZelPanelTest, AFontOfItsOwnIsKeptTheContainersIsNot)
{
    QWidget form;
    QFont big = form.font();
    big.setPointSize(big.pointSize() + 7);
    form.setFont(big);
    // Once parented, the widget inherits the form's larger font. That font belongs to the
    // container and must not be saved.
    widget->setParent(&form);
    PropertyBagMemory bag;
    persistOf(panel)->Save(bag);
    EXPECT_FALSE(bag.contains("Font"));

    QFont other = form.font();
    other.setItalic(true);
    // A font set explicitly, here italic, is the panel's own, so Save writes it and Load restores
    // it.
    panel->SetFont(other.toString());
    persistOf(panel)->Save(bag);
    ASSERT_TRUE(bag.contains("Font"));
    auto copy = ClassRegistry::create<_ZelPanel>(kZelPanelProgId);
    persistOf(copy)->Load(bag);
    EXPECT_TRUE(widgetOf(copy)->font().italic());
    // The widget is detached before the local form is destroyed, because a QWidget deletes its
    // children when it is destroyed.
    widget->setParent(nullptr);
}

TEST_F(ZelPanelTest, ABackStyleOtherThanTransparentOrOpaqueIsRefused)
{
    // Only 0 and 1 are accepted. The short 2 is refused with error 380, and BackStyle stays at 1.
    EXPECT_EQ(putProperty(panel.get(), ZelPanelDispId::BackStyle, Variant(short(2))), vbError(380));
    EXPECT_EQ(panel->BackStyle(), 1);
}

TEST_F(ZelPanelTest, SurfaceInputBecomesTheEvents)
{
    // EventLog connects to the panel's event source and records each event's identifier and
    // arguments.
    EventLog log(panel.get(), kZelPanelEvents);
    ASSERT_TRUE(log.connected());
    // The widget is shown so that the simulated input reaches it.
    widget->show();
    // A Shift+left click at (4, 6) gives MouseDown the arguments button 1, shift 1, x 60 and y 90,
    // in twips.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 6));
    const std::vector<DispId> click = {ZelPanelEvent::MouseDown, ZelPanelEvent::MouseUp, ZelPanelEvent::Click};
    EXPECT_EQ(log.ids(), click);
    const Args& down = log.args(0);
    EXPECT_EQ(down[0], Variant(short(1)));
    EXPECT_EQ(down[1], Variant(short(1)));
    EXPECT_EQ(down[2], Variant(60.0f));  // twips
    EXPECT_EQ(down[3], Variant(90.0f));

    log.clear();
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    // A double click raises several events, so the test only checks that DblClick is among them.
    EXPECT_NE(std::find(log.ids().begin(), log.ids().end(), ZelPanelEvent::DblClick), log.ids().end());

    log.clear();
    QTest::keyClick(widget, Qt::Key_A);
    const std::vector<DispId> keys = {ZelPanelEvent::KeyDown, ZelPanelEvent::KeyPress, ZelPanelEvent::KeyUp};
    EXPECT_EQ(log.ids(), keys);
    // KeyDown carries the key code 65 for A. KeyPress carries the character, which is lower case
    // 'a' because Shift is not held.
    EXPECT_EQ(log.args(0)[0], Variant(short(65)));
    EXPECT_EQ(log.args(1)[0], Variant(short('a')));
}

TEST_F(ZelPanelTest, LoadsFromThePageParametersOfItsElement)
{
    // Names are matched regardless of case. "wide" cannot be read as a number, and "False" reads
    // as false.
    PropertyBagPage page({{"bevelouter", "1"}, {"BevelInner", "2"}, {"BevelWidth", "wide"}, {"Enabled", "False"}});
    ASSERT_EQ(persistOf(panel)->Load(page), S_OK);
    EXPECT_EQ(panel->BevelOuter(), BevelType::Insert);
    EXPECT_EQ(panel->BevelInner(), BevelType::Raised);
    EXPECT_EQ(panel->BevelWidth(), 1);  // unreadable: the default
    EXPECT_FALSE(panel->Enabled());
}
