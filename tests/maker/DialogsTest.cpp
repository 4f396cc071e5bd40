// The tolerance, video information and About dialogs, and the program end to end.

#include "maker/shell/AboutDialog.h"
#include "maker/shell/MakerDialogs.h"
#include "maker/shell/MakerStartup.h"
#include "maker/shell/MakerTexts.h"
#include "maker/shell/SingleInstance.h"
#include "maker/shell/TestPageDialog.h"
#include "maker/shell/ToleranceDialog.h"
#include "maker/shell/VideoInfoDialog.h"
#include "platform/system/KeyStore.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/MakerTestSupport.h"
#include "tests/support/TestNeeds.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

using namespace zm;
using namespace zm::maker;

namespace {

// Checks the maker's small dialogs through the frame fixture, where onModal sets the callback that
// the next modal dialogs are handed to: it inspects or edits the dialog's controls and returns the
// result code, and the test then reads what MakerDialogs or the document kept. Tolerance and
// video-information rows are checked as plain values, the video URL and access keys through the
// dialog itself, and the About dialog through a key store file named by an environment variable.
// The last test starts the whole program on a content file and writes its test page.
class Dialogs : public zmtest::FrameFixture {};

// Every showing resets the slider to 5, whatever tolerance is stored: after 12 is accepted,
// accepting an untouched dialog stores 5, not 12. The slider runs from 1 to 20, and the label
// follows each change.
TEST_F(Dialogs, ToleranceStartsAtZeroAndAtFiveOnEveryShowing)
{
    MakerDialogs& dialogs = frame->dialogs();
    // Before any showing, the stored tolerance is 0, not the dialog's 5.
    EXPECT_EQ(dialogs.Tolerance(), 0);
    onModal([](QDialog& d) {
        auto& t = static_cast<ToleranceDialog&>(d);
        EXPECT_EQ(t.valueLabel->text(), "5 pixels");
        t.Slider1->setValue(12);
        // The returned Accepted becomes the dialog's result, and with it showTolerance copies the
        // slider value back.
        return int(QDialog::Accepted);
    });
    dialogs.showTolerance();
    EXPECT_EQ(dialogs.Tolerance(), 12);
    // The dialog is left untouched, so the value it opened with is stored, which proves it was not
    // primed from the previous 12.
    onModal([](QDialog&) { return int(QDialog::Accepted); });
    dialogs.showTolerance();
    EXPECT_EQ(dialogs.Tolerance(), 5);
    onModal([](QDialog& d) {
        auto& t = static_cast<ToleranceDialog&>(d);
        // Maximum and then minimum check both ends of the range, 20 and 1, and show that the unit
        // text stays "pixels" even for 1.
        t.Slider1->setValue(t.Slider1->maximum());
        EXPECT_EQ(t.valueLabel->text(), "20 pixels");
        t.Slider1->setValue(t.Slider1->minimum());
        EXPECT_EQ(t.valueLabel->text(), "1 pixels");
        return int(QDialog::Accepted);
    });
    dialogs.showTolerance();
    EXPECT_EQ(dialogs.Tolerance(), 1);
}

// videoInfoRows turns VideoFacts into seven attribute and value rows, and default facts give a
// single row with an empty attribute. The default locale is pinned to US English so that grouping
// uses commas, and it is set back to the system locale at the end so that later tests format as
// usual.
TEST(VideoInfo, RowsOfAVideoAndOfNone)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString video = dir.filePath("clip.avi");
    // 1,500,000 bytes on disk; the size row reads the file itself, as the missing-file case below
    // shows.
    zmtest::writeBytes(video, QByteArray(1500000, 'v'));
    // In aggregate order: a leading 1, the file path, a duration of 5.2 seconds, a width of 352, a
    // height of 288, 130 frames and 25 frames per second.
    VideoFacts facts{1, video, 5.2, 352, 288, 130, 25};
    const std::vector<InfoRow> rows = videoInfoRows(facts);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[1], (InfoRow{"File Size", "1,500,000 Byte"}));
    EXPECT_EQ(rows[2], (InfoRow{"File Length", "130 Frames"}));
    // Duration has two decimals and at least two integer digits, so 5.2 becomes 05.20.
    EXPECT_EQ(rows[3], (InfoRow{"Duration", "05.20 Secends"}));
    EXPECT_EQ(rows[4], (InfoRow{"Frame Rate", "25 Frames/Secend"}));
    EXPECT_EQ(rows[6], (InfoRow{"Video Height", "288 Pixels"}));
    // Rounded to two places, 123.456 shows as 123.46.
    facts.duration = 123.456;
    EXPECT_EQ(videoInfoRows(facts)[3].value, "123.46 Secends");
    facts.duration = 1234.5;  // a duration has no thousands separator
    EXPECT_EQ(videoInfoRows(facts)[3].value, "1234.50 Secends");
    QLocale::setDefault(QLocale::c());  // a size always has one, even where the locale leaves it out by default
    EXPECT_EQ(videoInfoRows(facts)[1].value, "1,500,000 Byte");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A file that no longer exists keeps its size row, but the value is empty; the row is not
    // dropped.
    facts.fileName = dir.filePath("gone.avi");
    EXPECT_EQ(videoInfoRows(facts)[1], (InfoRow{"File Size", ""}));
    // Default-constructed facts give only the not-available row, the same text the video dialog
    // lists below for a new document.
    EXPECT_EQ(videoInfoRows(VideoFacts{}), (std::vector<InfoRow>{{"", "Video information not available"}}));
    // Restores the process default, so tests that run after this one format with the system
    // locale.
    QLocale::setDefault(QLocale::system());
}

// Cancel leaves the document's URL as it was even after the field is edited. OK writes the field
// back, here an empty URL, and marks the document changed. The field opens with all its text
// selected.
TEST_F(Dialogs, TheVideoUrlIsShownAndOnlyOKWritesIt)
{
    frame->FileNewProc();
    DocumentWindow* doc = frame->OpenedForms().front();
    doc->zmfile()->SetVideoURL("http://v/clip.avi");
    // Cleared so that the final Changed check can only be true because of the dialog.
    doc->zmfile()->SetChanged(false);
    onModal([](QDialog& d) {
        auto& info = static_cast<VideoInfoDialog&>(d);
        EXPECT_EQ(info.txtURL->text(), "http://v/clip.avi");
        EXPECT_EQ(info.txtURL->selectedText(), "http://v/clip.avi");
        EXPECT_EQ(info.ListView1->topLevelItemCount(), 1);
        EXPECT_EQ(info.ListView1->topLevelItem(0)->text(1), "Video information not available");
        info.show();  // "Attribute" a fifth of the list, "Value" its whole width
        EXPECT_EQ(info.ListView1->header()->sectionSize(0), info.ListView1->width() / 5);
        EXPECT_EQ(info.ListView1->header()->sectionSize(1), info.ListView1->width());
        info.hide();
        // This edit must be discarded, because the callback rejects the dialog.
        info.txtURL->setText("ignored");
        return int(QDialog::Rejected);
    });
    frame->dialogs().showVideoInfo(doc);
    EXPECT_EQ(doc->zmfile()->VideoURL(), "http://v/clip.avi");
    onModal([](QDialog& d) {
        auto& info = static_cast<VideoInfoDialog&>(d);
        info.txtURL->clear();
        // Clicks the first push button among the dialog's children; together with the returned
        // Accepted, this is the path that stores the cleared URL.
        info.findChildren<QPushButton*>().front()->click();
        return int(QDialog::Accepted);
    });
    frame->dialogs().showVideoInfo(doc);
    EXPECT_EQ(doc->zmfile()->VideoURL(), "");
    // Storing the URL marks the document changed, even though the new value is empty.
    EXPECT_TRUE(doc->zmfile()->Changed());
}

// Each label has an ampersand access key and its control as buddy, so Alt with that key moves
// focus to the control. The dialog is shown and made active first, because key clicks only reach
// the active window.
TEST_F(Dialogs, TheVideoInformationLabelsAreAccessKeysOfTheirControls)
{
    frame->FileNewProc();
    DocumentWindow* doc = frame->OpenedForms().front();
    onModal([](QDialog& d) {
        auto& info = static_cast<VideoInfoDialog&>(d);
        // Each case holds the label, its buddy control, the raw text with the ampersand, the text
        // as drawn, and the access key.
        const struct {
            QLabel* label;
            QWidget* control;
            const char* text;
            const char* shown;
            Qt::Key key;
        } cases[] = {
            {info.lblInfo, info.ListView1, "&Infomation of the Video:", "Infomation of the Video:", Qt::Key_I},
            {info.lblURL, info.txtURL, "&URL of the Video:", "URL of the Video:", Qt::Key_U},
        };
        info.show();
        QApplication::setActiveWindow(&info);
        // Waits until the window system reports the dialog active, so that the Alt presses below
        // are delivered to it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&info));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(c.label->text(), c.text);
            EXPECT_EQ(c.label->buddy(), c.control);
            // The ampersand is not printed: the label takes the room of its text without it.
            const QLabel plain(QString::fromLatin1(c.shown));
            EXPECT_EQ(c.label->sizeHint().width(), plain.sizeHint().width());
        }
        // The order U, I, U makes each press move focus away from the other control, not leave it
        // where it already was.
        for (const auto& c : {cases[1], cases[0], cases[1]}) {
            QTest::keyClick(&info, c.key, Qt::AltModifier);
            EXPECT_TRUE(c.control->hasFocus()) << c.text;
        }
        info.hide();
        return int(QDialog::Rejected);
    });
    frame->dialogs().showVideoInfo(doc);
    // Exactly one modal dialog was shown, so the checks in the callback ran once.
    EXPECT_EQ(modalShown(), 1);
}

// The key store is the file named by ZELMARIN_KEYSTORE, with section names prefixed by the
// local-machine root. Here the MSINFO location points at an empty temporary folder, so the button
// finds no program and shows the unavailable message, and sysInfoPath finds nothing.
TEST_F(Dialogs, AboutShowsTheTitleAndSystemInformationNeedsAProgram)
{
    QTemporaryDir dir;
    const QString machine = KeyStore::sectionName(KeyStore::Root::LocalMachine, QString());
    zmtest::writeBytes(dir.filePath("keystore.ini"),
                       ("[" + machine + "SOFTWARE\\Microsoft\\Shared Tools Location]\nMSINFO=" + dir.path() + "\n").toUtf8());
    // ScopedEnv holds the variable for the rest of this test body, so the key store file above is
    // the one that is read.
    zmtest::ScopedEnv env("ZELMARIN_KEYSTORE", dir.filePath("keystore.ini"));
    onModal([](QDialog& d) {
        auto& about = static_cast<AboutDialog&>(d);
        EXPECT_EQ(about.windowTitle(), "About Corvane Zelmarin Maker");
        EXPECT_EQ(about.lblTitle->text(), kAppTitle);
        // ScriptedPrompts records each message shown while it lives, so the texts read after the
        // click come from this button alone.
        ScriptedPrompts prompts;
        about.cmdSysInfo->click();  // the folder holds no MSINFO32.EXE
        EXPECT_EQ(prompts.texts(), QStringList({"System Information Is Unavailable At This Time"}));
        return int(QDialog::Accepted);
    });
    frame->HelpAboutProc();
    EXPECT_EQ(modalShown(), 1);
    // With no program in the located folder, no path is found, which is why the click could only
    // report that the information is unavailable.
    EXPECT_FALSE(AboutDialog::sysInfoPath());
}

// The PATH value is started as a single program and never through a shell. With a shell command
// appended, starting fails, the unavailable message appears and the marker file is never made; a
// plain existing program starts with no message.
TEST(About, TheSystemInformationProgramStartsByItselfWithoutAShell)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("ran");
    const QString machine = KeyStore::sectionName(KeyStore::Root::LocalMachine, QString());
    struct Case {
        QString path;
        QStringList messages;
    } cases[] = {
        {"/bin/true; touch " + marker, {"System Information Is Unavailable At This Time"}},
        {"/bin/true", {}},
    };
    for (const Case& c : cases) {
        // Rewritten on each pass with this case's PATH under the second key form, before the
        // environment points at it.
        zmtest::writeBytes(dir.filePath("keystore.ini"), ("[" + machine + "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=" + c.path + "\n").toUtf8());
        zmtest::ScopedEnv env("ZELMARIN_KEYSTORE", dir.filePath("keystore.ini"));
        AboutDialog about;
        ScriptedPrompts prompts;
        about.StartSysInfo();
        EXPECT_EQ(prompts.texts(), c.messages) << c.path.toStdString();
    }
    // Had the first PATH gone through a shell, touch would have created this file.
    EXPECT_FALSE(QFile::exists(marker));
}

// startMaker runs the program's start-up on a content file through a single-instance guard. Its
// callback installs a showModal that counts dialogs, clicks Command2 on the test-page dialog and
// returns the dialog's result. After start-up, the file is open in one window, titled and in the
// recent list, and its test page holds a FileName parameter while the page's file URL is on the
// clipboard.
TEST(Maker, StartsChecksOpensAContentFileAndWritesItsTestPage)
{
    // Without every component registered the program cannot start, so the test is reported as
    // lacking a need.
    if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "a library of the program is not in this build";
    QTemporaryDir dir;
    const QString content = zmtest::writeContentFile(dir.filePath("tour.zmf"));
    // A name of its own, so this guard does not meet one held by another test.
    SingleInstance instance(QStringLiteral("zmMakerEndToEnd"));
    ScriptedPrompts prompts;
    int shown = 0;
    auto started = startMaker(content, instance, [&shown](FrameWindow& frame) {
        frame.showModal = [&shown](QDialog& d) {
            ++shown;
            // The click on Command2 settles the dialog's result, and the hook returns that result,
            // so the page is written along that button's path.
            static_cast<NewTestPage&>(d).Command2->click();
            return d.result();
        };
    });
    ASSERT_TRUE(started.frame);
    FrameWindow& frame = *started.frame;
    ASSERT_EQ(frame.OpenedForms().size(), 1);
    DocumentWindow* doc = frame.OpenedForms().front();
    EXPECT_EQ(doc->windowTitle(), "Corvane Zelmarin - " + content);
    EXPECT_EQ(frame.statusText(), "Ready");
    // The opened file is recorded at index 1 of the recent list.
    EXPECT_EQ(frame.RecentFiles.at(1), content);

    const QString page = dir.filePath("Test_tour.htm");
    frame.dialogs().showTestPage(content, true, page, doc);
    EXPECT_EQ(shown, 1);
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The parameter line ends in CRLF and embeds the content path as given.
    EXPECT_TRUE(written.readAll().contains(("<PARAM NAME=\"FileName\" VALUE=\"" + content + "\">\r\n").toUtf8()));
    // The page's location goes to the clipboard as a file URL built from its path.
    EXPECT_EQ(QApplication::clipboard()->text(), "file://" + page);
}

}  // namespace
