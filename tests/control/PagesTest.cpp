// The property pages in the property frame, the picker and the About box.

#include "control/AboutBox.h"
#include "control/PropertyPicker.h"
#include "control/ZMControlsPage.h"
#include "control/ZMGeneralPage.h"
#include "control/ZelmarinView.h"
#include "platform/ui/PropertyFrame.h"
#include "platform/ui/StockPages.h"
#include "tests/control/FakeManager.h"
#include "tests/control/HostFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace zm;
using namespace zmtest;

namespace {

// Adds a registered fake manager to the host. The member is built after HostFixture's constructor,
// so a control created by embed() gets the fake, which FakeManager::last() then reaches. It is
// destroyed before the base destructor closes the site.
class PagesTest : public HostFixture {
protected:
    // A frame over the control with its four pages, as the picker makes it.
    std::unique_ptr<PropertyFrame> frame()
    {
        auto f = std::make_unique<PropertyFrame>(&host, QStringLiteral("Zelmarin Control"));
        // The frame is returned even if adding the pages fails; that failure is recorded by the
        // EXPECT.
        EXPECT_EQ(f->addPages({ComPtr<IUnknown>(control())}, control::PropertyPicker::pages()), S_OK);
        return f;
    }
    template <class Page>
    Page* page(PropertyFrame& f, int i)
    {
        // The cast is not checked, so the index must follow the frame's page order: General,
        // Controls, Color, Font.
        return static_cast<Page*>(f.page(i));
    }
    FakeManager::Registration registration;
};

TEST_F(PagesTest, FrameShowsTheFourPagesInOrder)
{
    embed();
    auto f = frame();
    ASSERT_EQ(f->pageCount(), 4);
    QStringList captions;
    for (int i = 0; i < 4; ++i) captions << f->tabs()->tabText(i);
    EXPECT_EQ(captions, QStringList({"General", "Controls", "Color", "Font"}));
    // Apply starts disabled because no page has changed yet.
    EXPECT_FALSE(f->applyButton()->isEnabled());
}

TEST_F(PagesTest, GeneralPageLocationByTheName)
{
    embed();
    struct Case {
        const char* name;
        bool url;
    };
    for (const Case& k : {Case{"hTtP://host/a.zmf", true}, Case{"/m/a.zmf", false}}) {
        put("FileName", Variant(QString::fromLatin1(k.name)));
        auto f = frame();
        auto* general = page<control::ZMGeneralPage>(*f, 0);
        EXPECT_EQ(general->txtFileName->text(), QString::fromLatin1(k.name));
        EXPECT_EQ(general->optURL->isChecked(), k.url) << k.name;
        EXPECT_EQ(general->optLocal->isChecked(), !k.url);
        EXPECT_EQ(general->btnBrowse->isEnabled(), !k.url);
        // A page just filled from the control is not dirty.
        EXPECT_EQ(general->IsPageDirty(), S_FALSE);
    }
}

TEST_F(PagesTest, GeneralPageAppliesFlagsWithoutReopening)
{
    embed();
    put("FileName", Variant(QStringLiteral("/m/a.zmf")));
    auto f = frame();
    auto* general = page<control::ZMGeneralPage>(*f, 0);
    EXPECT_TRUE(general->checks[1]->isChecked());  // AutoRewind's default
    general->checks[0]->click();                   // Auto start
    EXPECT_EQ(general->IsPageDirty(), S_OK);
    f->updateApply();
    EXPECT_TRUE(f->applyButton()->isEnabled());
    FakeManager::last()->log.clear();
    f->applyButton()->click();
    EXPECT_TRUE(get("AutoStart").asBoolean());
    // Applying only the changed flag does not put ZMFileName to the manager again, so the
    // unchanged name is not reopened.
    EXPECT_TRUE(FakeManager::last()->log.filter(QStringLiteral("ZMFileName=")).isEmpty());
    EXPECT_FALSE(f->applyButton()->isEnabled());
    // A new name is put, which opens it.
    general->txtFileName->setText(QStringLiteral("/m/b.zmf"));
    // OK applies the edited name, and that name is put to the control.
    f->okButton()->click();
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/b.zmf"));
}

TEST_F(PagesTest, BrowseThenCancelLeavesTheFileName)
{
    embed();
    put("FileName", Variant(QStringLiteral("/m/a.zmf")));
    // The scripted prompts will answer the next file dialog with this name.
    prompts.answerFile(QStringLiteral("/m/chosen.zmf"));
    auto f = frame();
    auto* general = page<control::ZMGeneralPage>(*f, 0);
    general->btnBrowse->click();
    ASSERT_EQ(prompts.dialogs().size(), 1u);
    EXPECT_EQ(prompts.dialogs()[0].title, QStringLiteral("Open Zelmarin File"));
    EXPECT_TRUE(prompts.dialogs()[0].filter.startsWith(QStringLiteral("Zelmarin Files (*.zmf)|*.zmf|MPEG Files")));
    EXPECT_EQ(general->txtFileName->text(), QStringLiteral("/m/chosen.zmf"));
    EXPECT_EQ(general->IsPageDirty(), S_OK);
    // Cancel drops the chosen name that was only on the page, so the control keeps its own.
    f->cancelButton()->click();
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/a.zmf"));
}

TEST_F(PagesTest, ControlsPageModesAndPanes)
{
    embed();
    auto f = frame();
    auto* controls = page<control::ZMControlsPage>(*f, 1);
    QStringList items;
    for (int i = 0; i < controls->cboVideoWndMode->count(); ++i) items << controls->cboVideoWndMode->itemText(i);
    EXPECT_EQ(items, QStringList({"0 - Original size", "1 - Custom size", "2 - Special size"}));
    // Index 1, custom size, is the control's default mode.
    EXPECT_EQ(controls->cboVideoWndMode->currentIndex(), 1);
    EXPECT_FALSE(controls->checks[2]->isChecked());  // position controls off by default
    controls->cboVideoWndMode->setCurrentIndex(2);
    controls->checks[0]->click();  // hide the effect bar
    f->applyChanges();
    EXPECT_EQ(get("VideoWindowMode").asLong(), 2);
    EXPECT_FALSE(get("ShowEffectBar").asBoolean());
}

TEST_F(PagesTest, StockPagesEditColoursAndFont)
{
    embed();
    auto f = frame();
    auto* colours = page<StockColorPage>(*f, 2);
    // The colour is read back as the same long, and the description box shows it as QColor(255, 0,
    // 0), so the long's low byte is taken as red.
    colours->edit(QStringLiteral("DescriptionBackColor"), 0x0000FF);
    auto* fonts = page<StockFontPage>(*f, 3);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(12.5);
    font.setItalic(true);
    fonts->edit(QStringLiteral("DescriptionFont"), font);
    f->applyChanges();
    EXPECT_EQ(get("DescriptionBackColor").asLong(), 0x0000FF);
    // The font property is a font object: the page edits it and the description box follows.
    const ComPtr<IDispatch> shown = get("DescriptionFont").asObject();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(zm::get(shown.get(), QStringLiteral("Italic")).asBoolean());
    EXPECT_EQ(zm::get(shown.get(), QStringLiteral("Size")).asDouble(), 12.5);
    EXPECT_TRUE(view()->txtDescription->font().italic());
    EXPECT_EQ(view()->txtDescription->font().pointSizeF(), 12.5);
    EXPECT_EQ(view()->txtDescription->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(PagesTest, PickerWithNothingShowsNothing)
{
    auto picker = make<control::PropertyPicker>();
    // With no object to show pages for, the picker returns S_OK and no dialog may be left visible.
    EXPECT_EQ(picker->ShowPicker(0, QStringLiteral("x"), Variant::nothing()), S_OK);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible() && qobject_cast<QDialog*>(w));
}

TEST_F(PagesTest, ShowPropPageAndAboutBoxAreModalToTheControl)
{
    embed();
    QString title;
    QWidget* owner = nullptr;
    int tabs = 0;
    // A zero-delay timer fires inside the modal loop that call() starts, so it sees the dialog as
    // the active modal widget. A failed ASSERT returns only from the lambda, and closing the
    // dialog lets call() return.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w);
        title = w->windowTitle();
        owner = w->parentWidget();
        tabs = w->findChild<QTabWidget*>()->count();
        w->close();
    });
    call("ShowPropPage");
    EXPECT_EQ(title, QStringLiteral("Zelmarin Control"));
    // The property frame is parented to the control's own widget.
    EXPECT_EQ(owner, site->widget());
    EXPECT_EQ(tabs, 4);

    QString ok;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w);
        title = w->windowTitle();
        // The About box's OK button is found by the name "Command1"; clicking it ends the modal
        // loop.
        auto* button = w->findChild<QPushButton*>(QStringLiteral("Command1"));
        ok = button->text();
        button->click();
    });
    call("AboutBox");
    EXPECT_TRUE(title.startsWith(QStringLiteral("About")));
    EXPECT_EQ(ok, QStringLiteral("&OK"));
}

}  // namespace
