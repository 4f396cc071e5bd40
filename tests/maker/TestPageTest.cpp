// The HTML test page: golden pages for both ways of embedding, a hostile path, the dialog's
// Create, Browse and failure.

#include "maker/shell/MakerTexts.h"
#include "maker/shell/TestPage.h"
#include "maker/shell/TestPageDialog.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/MakerTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zm;
using namespace zm::maker;

namespace {

// The ActiveX object's CLASSID line, shared by the golden pages below and ended with CRLF like
// every line of the page.
const QByteArray kClassId = "CLASSID=\"CLSID:6A1F3C52-8D4E-4B07-9E2A-51C7D08B3F64\">\r\n";

TEST(TestPage, ActiveXPageWithEveryDefault)
{
    TestPageOptions o;
    o.contentFile = "/work/a.zmf";
    o.control = {true, true, true, true, false};
    // A control PARAM is written only where the option differs from its default. With the first
    // four ticked and the fifth not, only FileName and VideoWindowMode appear.
    EXPECT_EQ(testPageBytes(o), "<HTML>\r\n<HEAD>\r\n<TITLE>Zelmarin ActiveX Test Page</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n"
                                "<OBJECT ID=\"Zelmarin1\" WIDTH=540 HEIGHT=400\r\n"
                                    + kClassId
                                    + "<PARAM NAME=\"FileName\" VALUE=\"/work/a.zmf\">\r\n"
                                      "<PARAM NAME=\"VideoWindowMode\" VALUE=\"0\">\r\n"
                                      "</OBJECT>\r\n\r\n</BODY>\r\n</HTML>\r\n");
}

TEST(TestPage, ActiveXPageWithEveryOptionUnticked)
{
    TestPageOptions o;
    o.contentFile = "/work/a.zmf";
    const QStringList lines = testPageLines(o);
    // When unticked, the four Show lines come out as 0 at indices 10 to 13. The fifth is unticked
    // by default, so it is left out and appears as -1 only once ticked.
    ASSERT_EQ(lines.size(), 19 - 1);  // lines 11 to 14 written, 15 not
    EXPECT_EQ(lines.mid(10, 4), QStringList({"<PARAM NAME=\"ShowControls\" VALUE=\"0\">", "<PARAM NAME=\"ShowDescription\" VALUE=\"0\">",
                                             "<PARAM NAME=\"ShowIndicator\" VALUE=\"0\">", "<PARAM NAME=\"ShowTracker\" VALUE=\"0\">"}));
    o.control[4] = true;
    EXPECT_TRUE(testPageLines(o).contains("<PARAM NAME=\"ShowPositionControls\" VALUE=\"-1\">"));
}

TEST(TestPage, PlugInPageWithOnlyLoopTicked)
{
    TestPageOptions o;
    o.activeX = false;
    o.contentFile = "/my videos/a.zmf";
    o.loop = true;
    o.width = 352;
    o.height = 288;
    // AutoRewind is written even when false, but AutoStart appears only when true.
    EXPECT_EQ(testPageBytes(o), "<HTML>\r\n<HEAD>\r\n<TITLE>Zelmarin Plug-in Test Page</TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n"
                                "<EMBED SRC=\"/my videos/a.zmf\" Width=352 HEIGHT=288 AutoRewind=False LoopPlay=True >\r\n"
                                "</EMBED>\r\n</BODY>\r\n</HTML>\r\n");
    o.autoStart = o.autoRewind = true;
    EXPECT_EQ(testPageLines(o)[6], "<EMBED SRC=\"/my videos/a.zmf\" Width=352 HEIGHT=288 AutoStart=True AutoRewind=True LoopPlay=True >");
}

TEST(TestPage, AHostilePathStaysOneAttributeValue)
{
    TestPageOptions o;
    o.contentFile = "/t/a\" onload=\"x()\"<b>&c.zmf";
    // The quote, the angle brackets and the ampersand become entities, in the PARAM value and in
    // the EMBED source alike.
    EXPECT_EQ(testPageLines(o)[8], "<PARAM NAME=\"FileName\" VALUE=\"/t/a&quot; onload=&quot;x()&quot;&lt;b&gt;&amp;c.zmf\">");
    o.activeX = false;
    EXPECT_TRUE(testPageLines(o)[6].startsWith("<EMBED SRC=\"/t/a&quot; onload=&quot;x()&quot;&lt;b&gt;&amp;c.zmf\" Width="));
}

TEST(TestPage, ProposedNamesBesideTheContentFile)
{
    // The proposed name keeps the folder with either separator, puts Test_ before the base name
    // and ends in .htm, and a bare name gets no folder.
    EXPECT_EQ(proposedTestPage("C:\\Clips\\Demo.zmf"), "C:\\Clips\\Test_Demo.htm");
    EXPECT_EQ(proposedTestPage("/clips/x.zmf"), "/clips/Test_x.htm");
    EXPECT_EQ(proposedTestPage("Untitled1.zmf"), "Test_Untitled1.htm");
    EXPECT_EQ(proposedTestPage("/c/ab"), "/c/Test_htm");
}

class Dialog : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, which is removed with the fixture.
    QTemporaryDir dir;
};

TEST_F(Dialog, CreateWritesThePageAndPutsItsAddressOnTheClipboard)
{
    const QString page = dir.filePath("with space/Test_a.htm");
    QDir().mkpath(dir.filePath("with space"));
    // The arguments are the content path, ActiveX chosen, the proposed page path and the video
    // size. The ActiveX choice starts with Option1 set and Frame1 shown.
    NewTestPage dialog("/c/a.zmf", true, page, QSize(352, 288));
    EXPECT_TRUE(dialog.Check[0]->isChecked() && dialog.Check[3]->isChecked() && !dialog.Check[4]->isChecked());
    EXPECT_TRUE(dialog.Option1->isChecked());
    EXPECT_FALSE(dialog.Frame1->isHidden());
    EXPECT_TRUE(dialog.Frame2->isHidden());
    dialog.Option2->click();
    EXPECT_TRUE(dialog.Frame1->isHidden());
    // Ticking Check[7] turns LoopPlay to True in the written EMBED line.
    dialog.Check[7]->setChecked(true);
    ScriptedPrompts prompts;
    EXPECT_TRUE(dialog.Command2_Click());
    QFile written(page);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<EMBED SRC=\"/c/a.zmf\" Width=352 HEIGHT=288 AutoRewind=False LoopPlay=True >\r\n"));
    EXPECT_EQ(QApplication::clipboard()->text(), "file://" + page);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "Test homepage is created successfully.\r\nThe file name you specified is copied to the clipboard.");
    EXPECT_EQ(prompts.shown()[0].style, vbInformation);
    EXPECT_EQ(prompts.shown()[0].title, "Test HomePage Created");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(Dialog, AFolderThatDoesNotExistIsAFileErrorWithNothingOnTheClipboard)
{
    QApplication::clipboard()->setText("before");
    // With false, every check box starts unticked, and the page's folder is never made, so the
    // write fails.
    NewTestPage dialog("/c/a.zmf", false, dir.filePath("missing/Test_a.htm"), QSize(1, 1));
    for (QCheckBox* c : dialog.Check) EXPECT_FALSE(c->isChecked());
    ScriptedPrompts prompts;
    EXPECT_FALSE(dialog.Command2_Click());
    EXPECT_EQ(prompts.texts(), QStringList({"File Error."}));
    EXPECT_EQ(prompts.shown()[0].title, kAppTitle);
    // A failed write returns false and leaves the clipboard as it was.
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST_F(Dialog, RelativePagePathsBecomeAbsoluteAddresses)
{
    EXPECT_EQ(testPageUrl("/abs/p.htm"), "file:///abs/p.htm");
    EXPECT_EQ(testPageUrl("rel/p.htm"), "file://" + QDir::current().absoluteFilePath("rel/p.htm"));
}

TEST_F(Dialog, BrowseCancelledKeepsThePagePath)
{
    NewTestPage dialog("/c/a.zmf", false, "/keep/Test_a.htm", QSize());
    ScriptedPrompts prompts;
    // A null answer plays a cancelled file dialog, so the path field keeps its text. The dialog
    // opens on that path with the Home Page filter.
    prompts.answerFile(std::nullopt);
    dialog.Command1->click();
    EXPECT_EQ(dialog.FNameText->text(), "/keep/Test_a.htm");
    ASSERT_EQ(prompts.dialogs().size(), 1u);
    EXPECT_EQ(prompts.dialogs()[0].filter, "Home Page(*.htm)|*.htm");
    EXPECT_EQ(prompts.dialogs()[0].fileName, "/keep/Test_a.htm");
    prompts.answerFile("/new/page.htm");
    dialog.Command1->click();
    EXPECT_EQ(dialog.FNameText->text(), "/new/page.htm");
}

}  // namespace
