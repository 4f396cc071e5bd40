// The audio renderer's property page on real widgets offscreen: what it shows, what marks it
// dirty, what Apply stores, the file dialog, and the page in the property frame.

#include "export/audio/NetsoundSettings.h"
#include "interfaces/Netsound.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/media/MediaInterfaces.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/PropertyFrame.h"
#include "tests/export/audio/SettingsOf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace zm;
using netsound::NetsoundSettings;
using netsound::NetsoundValues;

namespace {

// Settings of its own, so each test starts from the values before any put.
class SettingsObject : public ComObject<INetsoundSettings> {
public:
    // Forwards to its own NetsoundSettings, so each fixture's object starts from the defaults;
    // puts counts the PutSettings calls.
    HRESULT GetSettings(char* file, char* title, char* author, char* copyright, std::int32_t* perfectPlay, std::int32_t* selectiveRecord,
                        std::int32_t* audioCodec) override
    {
        return settings.get(file, title, author, copyright, perfectPlay, selectiveRecord, audioCodec);
    }
    HRESULT PutSettings(const char* file, const char* title, const char* author, const char* copyright, const std::int32_t* perfectPlay,
                        const std::int32_t* selectiveRecord, const std::int32_t* audioCodec) override
    {
        ++puts;
        return settings.put(file, title, author, copyright, perfectPlay, selectiveRecord, audioCodec);
    }
    NetsoundSettings settings;
    int puts = 0;
};

// Creates the page by its ProgID, binds it to a fresh SettingsObject and activates it, which fills
// the widgets from GetSettings.
struct PageFixture : ::testing::Test {
    void SetUp() override
    {
        page = ClassRegistry::create<IPropertyPage>(QString::fromLatin1(ProgID_NetsoundPropertyPage));
        ASSERT_TRUE(page);
        ASSERT_EQ(page->SetObject(object.get()), S_OK);
        ASSERT_EQ(page->Activate(nullptr, &widget), S_OK);
        ASSERT_TRUE(widget);
    }
    // Finds a widget of the page by object name; Qt gives nullptr when none matches.
    template <class W>
    W* child(const char* name) const
    {
        return widget->findChild<W*>(QString::fromLatin1(name));
    }
    // Selecting all first makes insert replace the whole text.
    void type(const char* edit, const QString& text)
    {
        auto* e = child<QLineEdit>(edit);
        e->selectAll();
        e->insert(text);
    }

    ComPtr<SettingsObject> object = make<SettingsObject>();
    ComPtr<IPropertyPage> page;
    QWidget* widget = nullptr;
};

}  // namespace

TEST_F(PageFixture, ShowsTheValuesBeforeAnyPutAndIsNotDirtyAfterFillingThem)
{
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Real Media Property"));
    EXPECT_EQ(child<QLineEdit>("outputFile")->text(), QStringLiteral(" "));
    EXPECT_EQ(child<QLineEdit>("title")->text(), QStringLiteral("Title"));
    EXPECT_EQ(child<QLineEdit>("author")->text(), QStringLiteral("Author"));
    EXPECT_EQ(child<QLineEdit>("copyright")->text(), QStringLiteral("Copyright"));
    EXPECT_TRUE(child<QCheckBox>("perfectPlay")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("selectiveRecord")->isChecked());
    auto* codec = child<QComboBox>("audioQuality");
    ASSERT_EQ(codec->count(), 13);
    // Items follow AudioCodecNames in order, and the default codec 0 shows the first of them.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(codec->itemText(i), QString::fromLatin1(AudioCodecNames[std::size_t(i)]));
    EXPECT_EQ(codec->currentText(), QStringLiteral("6.5 Kbps voice"));
    // Filling the widgets from the settings does not mark the page dirty, while typing does.
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);

    type("title", QStringLiteral("x"));
    EXPECT_EQ(page->IsPageDirty(), S_OK);
}

TEST_F(PageFixture, ApplyStoresWhatIsShown)
{
    auto* codec = child<QComboBox>("audioQuality");
    codec->setCurrentIndex(codec->findText(QStringLiteral("40 Kbps music stereo")));
    // Qt emits activated only on user interaction, not for setCurrentIndex, so it is emitted here
    // for the page to take the choice.
    emit codec->activated(codec->currentIndex());
    type("outputFile", QStringLiteral("/tmp/export.rm"));
    type("title", QString(200, QLatin1Char('t')));
    type("author", QStringLiteral("Dörte"));
    child<QCheckBox>("perfectPlay")->click();
    child<QCheckBox>("selectiveRecord")->click();
    ASSERT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);

    const NetsoundValues v = object->settings.values();
    EXPECT_EQ(v.audioCodec, 7);
    EXPECT_EQ(v.file, "/tmp/export.rm");
    EXPECT_EQ(v.title, std::string(127, 't'));
    EXPECT_EQ(v.author, "D\xC3\xB6rte");
    EXPECT_EQ(v.copyright, "Copyright");
    EXPECT_EQ(v.perfectPlay, 0);
    EXPECT_EQ(v.selectiveRecord, 1);

    // Text that names no choice leaves the index as it was.
    codec->lineEdit()->setText(QStringLiteral("96 Kbps"));
    ASSERT_EQ(page->Apply(), S_OK);
    // Free text in the editable combo box that matches no item keeps the index stored before.
    EXPECT_EQ(object->settings.values().audioCodec, 7);
}

TEST_F(PageFixture, TheFileDialogSetsTheNameAndCancelPutsTheStoredOneBack)
{
    // The scripted answers come in order: the first dialog is cancelled, the second returns a
    // path.
    ScriptedPrompts prompts;
    prompts.answerFile(std::nullopt);
    prompts.answerFile(QStringLiteral("/home/me/clip.rm"));
    type("outputFile", QStringLiteral("typed.rm"));

    child<QPushButton>("browse")->click();
    // Cancel shows the stored name again, dropping what was typed, and the dialog was opened on
    // that stored name with the rm extension and filter.
    EXPECT_EQ(child<QLineEdit>("outputFile")->text(), QStringLiteral(" "));  // cancelled
    ASSERT_EQ(prompts.dialogs().size(), 1u);
    EXPECT_EQ(prompts.dialogs()[0].fileName, QStringLiteral(" "));
    EXPECT_EQ(prompts.dialogs()[0].defaultExtension, QStringLiteral("rm"));
    EXPECT_EQ(prompts.dialogs()[0].filter, QStringLiteral("Real Media File(*.rm)|*.rm|All File(*.*)|*.*"));

    child<QPushButton>("browse")->click();
    EXPECT_EQ(child<QLineEdit>("outputFile")->text(), QStringLiteral("/home/me/clip.rm"));
    // A chosen file marks the page dirty and Apply stores it.
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(object->settings.values().file, "/home/me/clip.rm");
}

TEST(NetsoundPageTest, ConnectsOnlyToTheRenderersSettings)
{
    auto page = ClassRegistry::create<IPropertyPage>(CLSID_NetsoundPropertyPage.toString());
    ASSERT_TRUE(page);
    // No object gives E_UNEXPECTED, and an object without INetsoundSettings, here another page,
    // gives E_NOINTERFACE.
    EXPECT_EQ(page->SetObject(nullptr), E_UNEXPECTED);
    auto plain = ClassRegistry::create<IPropertyPage>(CLSID_NetsoundPropertyPage.toString());  // a page is no settings object
    EXPECT_EQ(page->SetObject(plain.get()), E_NOINTERFACE);
}

TEST(NetsoundPageTest, TheRenderersPageInThePropertyFrameAppliesToTheProcesssSettings)
{
    auto renderer = ClassRegistry::create<IBaseFilter>(CLSID_NetsoundRenderer.toString());
    ASSERT_TRUE(renderer);
    const std::int32_t one = 1, zero = 0, codec = 3;
    // Settings put through the renderer itself are what the page in the frame shows.
    ASSERT_EQ(renderer.query<INetsoundSettings>()->PutSettings("/tmp/a.rm", "Clip", "Me", "Mine", &one, &zero, &codec), S_OK);
    std::vector<Guid> pages;
    renderer.query<ISpecifyPropertyPages>()->GetPages(&pages);

    PropertyFrame frame(nullptr, QStringLiteral("Real Media Audio Renderer"));
    // The renderer lists a single page, whose tab carries the page's title.
    ASSERT_EQ(frame.addPages({renderer.query<IUnknown>()}, pages), S_OK);
    ASSERT_EQ(frame.pageCount(), 1);
    EXPECT_EQ(frame.tabs()->tabText(0), QStringLiteral("Real Media Property"));
    QWidget* widget = frame.tabs()->widget(0);
    EXPECT_EQ(widget->findChild<QLineEdit*>(QStringLiteral("title"))->text(), QStringLiteral("Clip"));
    // Stored codec 3 selects the fourth name of the list.
    EXPECT_EQ(widget->findChild<QComboBox*>(QStringLiteral("audioQuality"))->currentText(), QStringLiteral("16 Kbps music Med response"));
    EXPECT_FALSE(frame.anyDirty());

    auto* title = widget->findChild<QLineEdit*>(QStringLiteral("title"));
    title->selectAll();
    title->insert(QStringLiteral("Clip 2"));
    EXPECT_TRUE(frame.anyDirty());
    // Applying the frame writes the edited title through the renderer; file and codec keep what
    // was put before.
    frame.applyChanges();

    const auto values = zmtest::settingsOf(renderer.query<INetsoundSettings>().get());
    EXPECT_EQ(values.title, "Clip 2");
    EXPECT_EQ(values.file, "/tmp/a.rm");
    EXPECT_EQ(values.audioCodec, 3);
}
