// The effects filter's property page: what it shows, what Apply hands the filter, and the
// file dialog, on real widgets offscreen.

#include "platform/ui/DialogUnits.h"
#include "tests/pipeline/EffectsGraph.h"
#include "tests/pipeline/FakeContent.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/system/ScriptedPrompts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zm;
using namespace zmtest;

namespace {

// Creates the page through the class registry by its ProgID. widget stays null until open has
// activated the page, so child lookups must follow open.
struct PageFixture {
    PageFixture() : page(ClassRegistry::create<IPropertyPage>(QString::fromLatin1(ProgID_ZmEffectsPropertyPage))) {}
    void open(IUnknown* object)
    {
        // The object is set first, so Activate can build the widget from the filter's values.
        ASSERT_EQ(page->SetObject(object), S_OK);
        ASSERT_EQ(page->Activate(nullptr, &widget), S_OK);
        ASSERT_TRUE(widget);
    }
    template <class W>
    W* child(const char* name) const
    {
        return widget->findChild<W*>(QString::fromLatin1(name));
    }
    // Radio buttons are named "effect" followed by the effect id, as in effect1011.
    void choose(int id) { child<QRadioButton>(qPrintable(QStringLiteral("effect%1").arg(id)))->click(); }
    void type(const char* edit, const QString& text)
    {
        // Clears and then inserts, so the new text goes in as an edit of the line edit.
        auto* e = child<QLineEdit>(edit);
        e->clear();
        e->insert(text);
    }

    ComPtr<IPropertyPage> page;
    QWidget* widget = nullptr;
};

void values(const ComPtr<IUnknown>& filter, std::int32_t& id, double& start, double& length, QString& name)
{
    // Reads back what the filter holds: effect id, start, length and content name.
    filter.query<IIPEffect>()->get_IPEffect(&id, &start, &length, &name);
}

FakeDoc twoBoxes()
{
    FakeDoc d;
    FakeObject a;
    a.effect = 5;
    // Both boxes cover rows 70..100 and stay still, since key frames 1 and 99, at 0 and 3960 ms,
    // share their coordinates. a spans x 20..60 with effect 5, and b spans x 80..100 with effect
    // 8.
    a.keys = {{1, 0, false, 20, 70, 60, 100, 0}, {99, 3960, false, 20, 70, 60, 100, 0}};
    FakeObject b = a;
    b.effect = 8;
    for (auto& k : b.keys) k.x1 = 80, k.x2 = 100;
    d.objects = {a, b};
    return d;
}

bool isEffect(const QImage& frame, int x, int y, int effect)
{
    // Column 120 of the same row, right of both boxes, is taken as the unpainted colour. Effect 5
    // negates it, 6 keeps only red, 8 keeps only blue, and any other id expects it unchanged, each
    // channel within 3.
    const QRgb in = frame.pixel(x, y), ref = frame.pixel(120, y);
    QRgb want = ref;
    if (effect == 5) want = qRgb(255 - qRed(ref), 255 - qGreen(ref), 255 - qBlue(ref));
    if (effect == 6) want = qRgb(qRed(ref), 0, 0);
    if (effect == 8) want = qRgb(0, 0, qBlue(ref));
    return std::abs(qRed(in) - qRed(want)) <= 3 && std::abs(qGreen(in) - qGreen(want)) <= 3 && std::abs(qBlue(in) - qBlue(want)) <= 3;
}

}  // namespace

TEST(PropertyPageTest, DialogUnitLayout)
{
    const pipeline::DialogUnits units{6, 13};
    // x = 5·6/4 = 7.5 becomes 8, and y = 25·13/8 ≈ 40.6 becomes 41. The width 70 is the right edge
    // 52·6/4 = 78 minus 8, not 47·6/4 = 70.5 on its own. The height 16 is 35·13/8 ≈ 56.9, rounded
    // to 57, minus 41.
    EXPECT_EQ(units.toPixels({5, 25, 47, 10}), QRect(8, 41, 70, 16));
    EXPECT_EQ(units.toPixels({0, 0, 233, 113}), QRect(0, 0, 350, 184));
}

TEST(PropertyPageTest, ConnectionRules)
{
    PageFixture p;
    ASSERT_TRUE(p.page);
    // Releasing with no object attached gives E_UNEXPECTED, and an object without the filter's
    // interface is refused with E_NOINTERFACE.
    EXPECT_EQ(p.page->SetObject(nullptr), E_UNEXPECTED);
    EXPECT_EQ(p.page->SetObject(makeFakeContent({}).query<IUnknown>().get()), E_NOINTERFACE);
}

TEST(PropertyPageTest, ShowsTheFiltersValuesAndDropsWhatWasNotApplied)
{
    EffectsGraph g;
    PageFixture p;
    p.open(g.filterObject.get());
    EXPECT_EQ(p.widget->windowTitle(), QStringLiteral("Special Effects"));
    // Start and length are shown with six decimals, and effect 1011 starts checked.
    EXPECT_EQ(p.child<QLineEdit>("start")->text(), QStringLiteral("2.000000"));
    EXPECT_EQ(p.child<QLineEdit>("length")->text(), QStringLiteral("5.000000"));
    EXPECT_TRUE(p.child<QRadioButton>("effect1011")->isChecked());
    EXPECT_EQ(p.child<QRadioButton>("effect1007")->text(), QStringLiteral("XOR"));
    EXPECT_EQ(p.page->IsPageDirty(), S_FALSE);

    p.type("start", QStringLiteral("9"));
    p.choose(1004);
    // Typing a start and choosing an effect mark the page dirty.
    EXPECT_EQ(p.page->IsPageDirty(), S_OK);
    ASSERT_EQ(p.page->Deactivate(), S_OK);
    // Reactivating rebuilds the widget from the filter, so the unapplied 9 and 1004 are gone.
    ASSERT_EQ(p.page->Activate(nullptr, &p.widget), S_OK);
    EXPECT_EQ(p.child<QLineEdit>("start")->text(), QStringLiteral("2.000000"));
    EXPECT_TRUE(p.child<QRadioButton>("effect1011")->isChecked());
    // With an object attached, releasing it succeeds.
    EXPECT_EQ(p.page->SetObject(nullptr), S_OK);
}

TEST(PropertyPageTest, FileDialogSetsOrKeepsTheContentName)
{
    // The installed prompts are scripted: answerFile sets what the next file dialog returns, and
    // dialogs records how each dialog was opened.
    auto* prompts = static_cast<ScriptedPrompts*>(Prompts::installedPrompts());
    ASSERT_TRUE(prompts);
    EffectsGraph g;
    PageFixture p;
    p.open(g.filterObject.get());
    const QString chosen = QStringLiteral("/data/") + QString(280, QLatin1Char('c')) + QStringLiteral(".zmf");
    prompts->answerFile(chosen);
    p.child<QPushButton>("browse")->click();
    EXPECT_EQ(p.child<QLineEdit>("contentFile")->text(), chosen);  // never cut to 255
    ASSERT_FALSE(prompts->dialogs().empty());
    EXPECT_TRUE(prompts->dialogs().back().filter.startsWith(QStringLiteral("Zelmarin File(*.zmf)|*.zmf")));
    EXPECT_EQ(prompts->dialogs().back().defaultExtension, QStringLiteral("zmf"));
    // A cancelled dialog keeps the name chosen before. The page stays dirty because that name was
    // never applied.
    prompts->answerFile(std::nullopt);
    p.child<QPushButton>("browse")->click();
    EXPECT_EQ(p.child<QLineEdit>("contentFile")->text(), chosen);
    EXPECT_EQ(p.page->IsPageDirty(), S_OK);
}

class PropertyPageClipTest : public ClipTest {};

TEST_F(PropertyPageClipTest, ApplyHandsTheChoiceToTheFilter)
{
    EffectsGraph g;
    ASSERT_TRUE(g.render(clip_));
    FakeContentClass content(twoBoxes());
    PageFixture p;
    p.open(g.filterObject.get());
    p.type("contentFile", QStringLiteral("/tmp/two-boxes.zmf"));
    p.choose(1008);  // "Red"
    // Apply hands the typed name to the content class, which logs it, and leaves the page clean.
    ASSERT_EQ(p.page->Apply(), S_OK);
    EXPECT_EQ(p.page->IsPageDirty(), S_FALSE);
    ASSERT_EQ(content.log()->fileNames, std::vector<QString>{QStringLiteral("/tmp/two-boxes.zmf")});
    QImage frame = g.showAt(1.0);
    // Effect 1008 paints effect 6 on both boxes, overriding their own effects 5 and 8.
    EXPECT_TRUE(isEffect(frame, 40, 85, 6));
    EXPECT_TRUE(isEffect(frame, 90, 85, 6));

    p.choose(1011);  // "FileDefine"
    p.page->Apply();
    frame = g.showAt(1.2);
    // With 1011, each box shows the effect its content gives it.
    EXPECT_TRUE(isEffect(frame, 40, 85, 5));
    EXPECT_TRUE(isEffect(frame, 90, 85, 8));

    // A length of 0: the timing is stored, the filter refuses the effect.
    p.type("length", QStringLiteral("0"));
    p.type("start", QStringLiteral("1.5"));
    p.choose(1008);
    p.page->Apply();
    std::int32_t id = 0;
    double start = 0, length = 0;
    QString name;
    values(g.filterObject, id, start, length, name);
    // The id and timing are stored even though the effect is refused, so at 1.0 s box a keeps its
    // own negation.
    EXPECT_EQ(id, 1008);
    EXPECT_DOUBLE_EQ(start, 1.5);
    EXPECT_DOUBLE_EQ(length, 0.0);
    EXPECT_TRUE(isEffect(g.showAt(1.0), 40, 85, 5));

    // A negative start keeps the previous values; the effect goes through with them.
    p.type("length", QStringLiteral("3"));
    p.type("start", QStringLiteral("-1"));
    p.choose(1010);
    p.page->Apply();
    values(g.filterObject, id, start, length, name);
    // Only the id changes; the negative start leaves the stored start and length as they were.
    EXPECT_EQ(id, 1010);
    EXPECT_DOUBLE_EQ(start, 1.5);
    EXPECT_DOUBLE_EQ(length, 0.0);
    EXPECT_TRUE(isEffect(g.showAt(1.0), 40, 85, 5));  // still refused: the kept length is 0

    p.type("length", QStringLiteral("2.00000004"));  // cut to whole 100-ns units
    p.type("start", QStringLiteral("0"));
    p.page->Apply();
    values(g.filterObject, id, start, length, name);
    // 2.00000004 s is 20,000,000.4 units of 100 ns. The fraction is dropped, leaving exactly 2.0.
    EXPECT_DOUBLE_EQ(length, 2.0);
    // With start 0 and length 2, effect 1010 paints effect 8 on both boxes at 1.2 s.
    EXPECT_TRUE(isEffect(g.showAt(1.2), 40, 85, 8));
    EXPECT_TRUE(isEffect(g.showAt(1.2), 90, 85, 8));
    EXPECT_EQ(content.log()->reads, 1);  // the same content file is not read again

    // Texts with trailing characters give their leading number; a text without one gives 0.
    const std::vector<std::tuple<const char*, const char*, double, double>> texts{
        {"1.25abc", "2.5 s", 1.25, 2.5}, {" 3 seconds", "1e1x", 3.0, 10.0}, {"abc", ".5.5", 0.0, 0.5},
    };
    // ".5.5" stops at the second point, giving 0.5, and "1e1x" reads the exponent, giving 10.
    for (const auto& [startText, lengthText, wantStart, wantLength] : texts) {
        p.type("start", QString::fromLatin1(startText));
        p.type("length", QString::fromLatin1(lengthText));
        p.page->Apply();
        values(g.filterObject, id, start, length, name);
        EXPECT_DOUBLE_EQ(start, wantStart) << startText;
        EXPECT_DOUBLE_EQ(length, wantLength) << lengthText;
    }
}
