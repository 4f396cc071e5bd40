// The object property sheet over objects of the content library.

#include "maker/shell/BookmarkPicker.h"
#include "maker/shell/MakerDialogs.h"
#include "maker/shell/PropertySheet.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/MakerTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace zm;
using namespace zm::maker;

namespace {

// Each test gets a new document with one object named "Car" and that object's action. The changed
// flag is cleared last, so any Changed() seen later came from the sheet.
class Sheet : public zmtest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        file = zmtest::newDocument();
        object = zmtest::addObject(*file, "Car");
        action = object->Action();
        file->SetChanged(false);
    }
    PropertySheet& sheet() { return frame->dialogs().propertySheet(); }
    // ReadProperties fills the sheet's controls and SaveProperties writes them back, so tests call
    // load() again to see what was stored.
    void load() { sheet().ReadProperties(file, object); }

    ComPtr<zmdata::_cZmFile> file;
    ComPtr<zmdata::_cObject> object;
    ComPtr<zmdata::_cAction> action;
};

TEST_F(Sheet, ANewActionShowsBeginAndEndAndKeepsThem)
{
    load();
    EXPECT_EQ(sheet().windowTitle(), "Properties - [Car]");
    EXPECT_EQ(sheet().txtSelection[0]->text(), "Begin");
    EXPECT_EQ(sheet().txtSelection[1]->text(), "End");
    sheet().SaveProperties();
    // "Begin" and "End" stand for -1, and saving the unedited values leaves the file unchanged.
    EXPECT_EQ(action->SelStart(), -1);
    EXPECT_EQ(action->SelEnd(), -1);
    EXPECT_FALSE(file->Changed());  // nothing changed, nothing to save
}

TEST_F(Sheet, SelectionDisplayTimeAndPositionAsTyped)
{
    action->SetSelStart(100);
    action->SetSelEnd(900);
    action->SetDisplayTime(50);
    load();
    struct Case {
        const char* from;
        const char* to;
        const char* display;
        std::int32_t selStart, selEnd, displayTime;
    } cases[] = {
        {"bEGIN", "end", "12.5", -1, -1, 12},
        {"250", "END", "13.5", 250, -1, 14},
        {"END", "Begin", "", 250, -1, 14},  // END as From and Begin as To are not numbers
        {" Begin", "700", "x", 250, 700, 14},
    };
    // The cases run in order on one action, so a field that is not understood keeps what the case
    // before stored. "bEGIN" and "END" match whatever their case, but " Begin" with a leading
    // space keeps 250. Display times round halves to the even number: 12.5 gives 12 and 13.5 gives
    // 14.
    for (const Case& c : cases) {
        sheet().txtSelection[0]->setText(c.from);
        sheet().txtSelection[1]->setText(c.to);
        sheet().txtDisplayTime->setText(c.display);
        sheet().SaveProperties();
        EXPECT_EQ(action->SelStart(), c.selStart) << c.from;
        EXPECT_EQ(action->SelEnd(), c.selEnd) << c.to;
        EXPECT_EQ(action->DisplayTime(), c.displayTime) << c.display;
    }
    // txtPosition[2] feeds WindowWidth.
    sheet().txtPosition[2]->setText("320");
    sheet().SaveProperties();
    EXPECT_EQ(action->WindowWidth(), 320);
    EXPECT_TRUE(file->Changed());
}

TEST_F(Sheet, JumpTargetsAtTheDocumentsFrameRate)
{
    action->SetActionID(zmdata::actJump);
    struct Case {
        float rate;
        const char* typed;
        std::int32_t jumpTo;
        const char* shownAgain;
    } cases[] = {{25.0f, "10", 360, "10"}, {25.0f, "1", 0, "1"}, {29.97f, "2", 33, "2"}, {0.0f, "7", 33, "1"}, {25.0f, "soon", 33, "2"}};
    // JumpTo is (frame − 1) × 1000 / rate, so 10 at 25 gives 360, 1 gives 0, and 2 at 29.97 gives
    // 33. A rate of 0, or text that is not a number, stores nothing, so the 33 from the case
    // before stays, while Link always keeps the typed text. Loaded again, 33 shows as 2 at rate 25
    // but as 1 at rate 0.
    for (const Case& c : cases) {
        file->SetVideoFrameRate(c.rate);
        load();
        sheet().txtURL->setText(c.typed);
        sheet().SaveProperties();
        EXPECT_EQ(action->JumpTo(), c.jumpTo) << c.typed << " at " << c.rate;
        EXPECT_EQ(action->Link(), c.typed);
        load();
        EXPECT_EQ(sheet().txtURL->text(), c.shownAgain) << c.typed << " at " << c.rate;
    }
}

TEST_F(Sheet, EffectsInAndOutOfRange)
{
    struct Case {
        zmdata::EffectType effect;
        int option;
    } cases[] = {{zmdata::efNoEffect, 8}, {zmdata::efBlue, 7}, {zmdata::efWhiteOutline, 0}, {zmdata::EffectType(12), 2}};
    // Effect 12, out of range, still selects option 2. Option 0 and efWhiteOutline map to each
    // other in both directions, and -20 matches no option, so the option checked by the last load
    // stays.
    for (const Case& c : cases) {
        object->SetEffect(c.effect);
        load();
        EXPECT_TRUE(sheet().OptEffect[c.option]->isChecked()) << c.effect;
    }
    object->SetEffect(zmdata::efNoEffect);
    load();
    sheet().OptEffect[0]->click();
    sheet().SaveProperties();
    EXPECT_EQ(object->Effect(), zmdata::efWhiteOutline);
    object->SetEffect(zmdata::EffectType(-20));  // no option: the selection stays
    load();
    EXPECT_TRUE(sheet().OptEffect[0]->isChecked());
}

TEST_F(Sheet, EachActionShowsItsOwnControls)
{
    load();
    // isHidden reads only the widget's own flag, so it works while the sheet is not shown;
    // isVisible would be false for every control.
    auto shown = [](QWidget* w) { return !w->isHidden(); };
    // Index 8 is set first so that moving to 1 is a real change, which makes the combo box signal
    // it.
    sheet().cboAction->setCurrentIndex(8);
    sheet().cboAction->setCurrentIndex(1);
    EXPECT_TRUE(shown(sheet().btnBrowse));
    EXPECT_TRUE(shown(sheet().btnImport));
    EXPECT_TRUE(shown(sheet().txtFrame));
    EXPECT_FALSE(shown(sheet().FraRange));
    sheet().cboAction->setCurrentIndex(5);
    EXPECT_FALSE(shown(sheet().btnImport));
    EXPECT_TRUE(shown(sheet().FraRange));
    EXPECT_FALSE(shown(sheet().txtSelection[0]));
    EXPECT_TRUE(shown(sheet().txtDisplayTime));
    EXPECT_TRUE(shown(sheet().fraPosition));
    // Index 7 turns the URL box into a frame number to jump to; index 6 labels it Text.
    sheet().cboAction->setCurrentIndex(7);
    EXPECT_EQ(sheet().fraURL->title(), "Jump to");
    EXPECT_EQ(sheet().lblURL->text(), "frame");
    EXPECT_FALSE(shown(sheet().btnBrowse));
    EXPECT_FALSE(shown(sheet().FraRange));
    sheet().cboAction->setCurrentIndex(6);
    EXPECT_EQ(sheet().lblURL->text(), "Text");
}

TEST_F(Sheet, BrowseOffersTheActionsFilesAndACancelChangesNothing)
{
    action->SetActionID(zmdata::actLinkToImg);
    action->SetLink("old.bmp");
    load();
    // ScriptedPrompts answers file dialogs in place of a user. nullopt is a cancelled dialog,
    // which leaves the link as it was.
    ScriptedPrompts prompts;
    prompts.answerFile(std::nullopt);
    sheet().btnBrowse->click();
    EXPECT_EQ(sheet().txtURL->text(), "old.bmp");
    // The recorded dialog shows that an image action offers image files, with the picture filter
    // listed first.
    ASSERT_EQ(prompts.dialogs().size(), 1u);
    EXPECT_EQ(prompts.dialogs()[0].title, "Browse Image File");
    EXPECT_TRUE(prompts.dialogs()[0].filter.startsWith("All Picture Files|"));
    prompts.answerFile("/pictures/new.gif");
    sheet().btnBrowse->click();
    EXPECT_EQ(sheet().txtURL->text(), "/pictures/new.gif");
}

TEST_F(Sheet, ImportTakesABookmarkOnlyWhenOneWasChosenWithOK)
{
    action->SetActionID(zmdata::actlinkToHTML);
    action->SetLink("keep");
    object->SetDescription("kept");
    load();
    // The picker holds a tree of its own; a test puts one bookmark in it.
    BookmarkPicker& picker = frame->dialogs().bookmarkPicker();
    picker.prepare();
    auto* bookmark = new QTreeWidgetItem(picker.tvTreeView, {"Example"});
    bookmark->setData(0, BookmarkPicker::kPictureRole, int(BookmarkPicker::kBookmark));
    bookmark->setData(0, BookmarkPicker::kTagRole, "http://example.org/");

    // onModal runs in place of the picker's modal loop. The lambda clicks the bookmark and then a
    // button, and its return value becomes the dialog's result.
    onModal([&](QDialog&) {
        picker.tvTreeView_NodeClick(bookmark);
        picker.Command2->click();  // Cancel after choosing
        return int(QDialog::Rejected);
    });
    sheet().btnImport->click();
    // Cancel after a pick leaves both the link and the description.
    EXPECT_EQ(sheet().txtURL->text(), "keep");
    EXPECT_EQ(sheet().txtDescription->toPlainText(), "kept");

    onModal([&](QDialog&) {
        picker.tvTreeView_NodeClick(bookmark);
        picker.Command1->click();
        return int(QDialog::Accepted);
    });
    sheet().btnImport->click();
    // With OK, the bookmark's tag becomes the link and its caption becomes the description.
    EXPECT_EQ(sheet().txtURL->text(), "http://example.org/");
    EXPECT_EQ(sheet().txtDescription->toPlainText(), "Example");
}

TEST_F(Sheet, ApplyThenCancelKeepsWhatApplyWrote)
{
    // Apply stays disabled until a control is edited after a load.
    EXPECT_FALSE(sheet().cmdApply->isEnabled());
    load();
    sheet().txtURL->setText("applied");
    EXPECT_TRUE(sheet().cmdApply->isEnabled());
    sheet().cmdApply->click();
    sheet().txtURL->setText("dropped");
    // Cancel throws away only the edits made since the last Apply.
    sheet().cmdCancel->click();
    EXPECT_EQ(action->Link(), "applied");
    EXPECT_TRUE(file->Changed());
}

}  // namespace
