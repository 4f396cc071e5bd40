// The streaming export dialog over a scripted export graph: its settings, its states, the End and
// Cancel questions, the merge tool's command and outcome, and the clean-up of every run.

#include "maker/shell/MakerTexts.h"
#include "maker/shell/MergeTool.h"
#include "maker/shell/cZelmarin.h"
#include "maker/shell/frmRM.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/MakerTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>

using namespace zm;
using namespace zm::maker;

namespace {

// What one run's graph was asked, and what it answers.
struct GraphScript {
    // Seconds returned by Duration(). With the default step of 250 ms, a running graph reaches
    // 2000 ms on its eighth position read. That is the "2 s of 2 s" that StatesOfARunAndItsMerge
    // expects.
    double duration = 2.0;
    // Returned by MakerRenderFile. Any nonzero value, such as the 3 in
    // AFailedGraphBuildTellsAndCleansUpAndTheSettingsAreRemembered, makes the dialog report that
    // the filters could not be loaded and end the run.
    std::int32_t renderResult = 0;
    // Milliseconds the encoder moves on at each position read.
    std::int32_t step = 250;
    // The position read after which the graph reports the end of its stream (0: never).
    int endOfStreamAfter = 0;
    // Called after every position read with the 1-based count of reads so far, after the position
    // has already moved. Tests use it to capture state or to queue button clicks at a chosen read.
    std::function<void(int read)> onPosition;
    // Runs inside the dialog's graph factory before each graph object is built. Tests use it to
    // capture the state at that moment, or to block the document copy.
    std::function<void()> onCreate;
    // Runs inside Stop after "Stop" is recorded. Tests use it to act just before the image map is
    // written.
    std::function<void()> onStop;

    // Names of the graph methods in the order the dialog called them. Only the recording methods
    // add to it; Duration, put_CurrentPosition, GetState and Positon do not.
    QStringList calls;
    // Copied from put_Settings, so the tests can read the frame rate, codec, texts and the audio
    // and video work paths the dialog chose.
    ExportSettings settings;
    QString contentFile;
    // Checked when the path is handed over. It proves the dialog saved its copy of the document
    // before giving the graph that copy's path.
    bool contentFileExisted = false;
    // Milliseconds reached by the encoder. It advances only while running is true, by step at each
    // read.
    std::int32_t position = 0;
    // Counts every Positon call, paused or not. EndOfStreamEndsARunWhosePositionStaysBehind relies
    // on this when it expects a fourth read after the pause.
    int reads = 0;
    // Set by Run and cleared by Pause. Stop leaves it unchanged.
    bool running = false;
};

// Implements ExportGraph by recording calls into a GraphScript and answering from it. It holds
// only a reference, so the script must outlive every graph the factory makes.
class ScriptedGraph : public ExportGraph {
public:
    explicit ScriptedGraph(GraphScript& s) : s_(s) {}
    HRESULT put_Settings(const ExportSettings& settings) override
    {
        s_.calls << "Settings";
        s_.settings = settings;
        return S_OK;
    }
    HRESULT put_ZelmarinFilename(const QString& path) override
    {
        s_.calls << "ZelmarinFilename";
        s_.contentFile = path;
        // Checked at call time, not later, so a copy written after this call would not count.
        s_.contentFileExisted = QFile::exists(path);
        return S_OK;
    }
    // The comma operator records the call, then returns the scripted result.
    std::int32_t MakerRenderFile(const QString&) override { return s_.calls << "MakerRenderFile", s_.renderResult; }
    void showIn(QWidget*) override { s_.calls << "showIn"; }
    double Duration() override { return s_.duration; }
    HRESULT put_CurrentPosition(double) override { return S_OK; }
    // Run records the call and starts position movement. Pause below records it and freezes the
    // position.
    HRESULT Run() override { return s_.calls << "Run", s_.running = true, S_OK; }
    HRESULT Pause() override { return s_.calls << "Pause", s_.running = false, S_OK; }
    // Records and calls the hook but leaves running as it was. The dialog is expected to pause
    // before it stops.
    HRESULT Stop() override
    {
        s_.calls << "Stop";
        if (s_.onStop) s_.onStop();
        return S_OK;
    }
    void GetState(std::int32_t) override {}
    // Advance, count, call the hook, then return. For example, with step 250 while running, reads
    // 1 to 8 return 250, 500, and so on up to 2000.
    std::int32_t Positon() override
    {
        if (s_.running) s_.position += s_.step;
        ++s_.reads;
        if (s_.onPosition) s_.onPosition(s_.reads);
        return s_.position;
    }
    // Zero turns end-of-stream off. Otherwise it stays true from the endOfStreamAfter-th read
    // onward, so reads 3 and later report the end when endOfStreamAfter is 3.
    bool ended() override { return s_.endOfStreamAfter > 0 && s_.reads >= s_.endOfStreamAfter; }
    // Recorded so a test could see the graph was let go. It frees nothing itself.
    void release() override { s_.calls << "release"; }

private:
    // A reference, not a copy: assigning a fresh GraphScript to the fixture's script also resets
    // what live graphs see.
    GraphScript& s_;
};

// The dialog's state as the state table names its columns.
struct DialogState {
    // Uses isVisibleTo(&dialog) rather than isVisible, because the dialog is never shown on screen
    // in these tests.
    bool startShown;
    bool endEnabled;
    bool cancelEnabled;
    QString status;
    // The defaulted comparison compares all four fields, so EXPECT_EQ on DialogState compares the
    // whole state.
    bool operator==(const DialogState&) const = default;
};

// Found by GoogleTest through argument-dependent lookup, so a failing state comparison prints the
// four fields readably instead of as raw bytes.
void PrintTo(const DialogState& s, std::ostream* os)
{
    *os << "{start " << s.startShown << ", end " << s.endEnabled << ", cancel " << s.cancelEnabled << ", \"" << s.status.toStdString() << "\"}";
}

class ExportDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the stored settings so recent outputs and remembered texts from earlier tests do
        // not leak into this one.
        const auto [organisation, application] = RecentFile::organisationAndApplication(kSettingsKey);
        QSettings(QSettings::IniFormat, QSettings::UserScope, organisation, application).clear();
        // Removes the runs folder so that leftRuns reports only folders left by this test.
        QDir(frmRM::runsFolder()).removeRecursively();
        program = dir.filePath("program");
        // Creates an empty plug-in file where the merge tool looks for it. The "plug-in missing"
        // case deletes it and expects the dialog to refuse to merge.
        QDir().mkpath(MergeTool::pluginFolder(program));
        QFile plugin(MergeTool::pluginFolder(program) + "/rmscan.so");
        ASSERT_TRUE(plugin.open(QIODevice::WriteOnly));
        // By default the merge copies the image map into the output, so tests can read it.
        mergeTool("cp \"$3\" \"$6\"\nexit 0\n");
        // Builds a small saved document: one linked object with two key frames, a 10 fps 320 by
        // 240 video and a file name, all marked unchanged.
        document = zmtest::newDocument();
        auto car = zmtest::addObject(*document, "Car");
        car->Action()->SetActionID(zmdata::actlinkToHTML);
        car->Action()->SetLink("http://example.com/");
        ComPtr<zmdata::_cKeyFrame> k;
        car->AddKeyFrame(1, 10, 10, 50, 40, false, k);
        car->AddKeyFrame(30, 30, 10, 70, 40, false, k);
        document->SetVideoFrameRate(10);
        document->SetVideoWidth(320);
        document->SetVideoHeight(240);
        document->SetDesignTimeVideo("/videos/clip.avi");
        document->SetFileName(dir.filePath("doc.zmf"));
        // Marked unchanged, so that a failed run is seen to mark the document changed.
        document->SetChanged(false);
        dialog.setProgramFolder(program);
        // Each run gets a new ScriptedGraph over the same script. The onCreate hook runs first,
        // after the run folder exists, so a hook can place files there.
        dialog.setGraphFactory([this] {
            if (script.onCreate) script.onCreate();
            return std::make_unique<ScriptedGraph>(script);
        });
        // The folder name is over 49 characters, so the merge arguments can be checked to arrive
        // as whole paths.
        output = dir.filePath("out/a long folder name that is well over forty-nine characters/clip.mkv");
        QDir().mkpath(QFileInfo(output).path());
    }

    // The merge tool as a shell script with `body`; it records its arguments.
    void mergeTool(const QString& body)
    {
        QFile tool(MergeTool::program(program));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Truncates any earlier body. The tool first writes each argument on its own line into
        // merge-args.txt beside itself, then runs body.
        tool.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/merge-args.txt\"\n" + body).toUtf8());
        // Owner execute permission is needed for the dialog to start the script as a program.
        tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QStringList mergeArguments() const
    {
        QFile f(program + "/merge-args.txt");
        // A missing file means the merge tool never ran during this case, so the result is an
        // empty list.
        if (!f.open(QIODevice::ReadOnly)) return {};
        // SkipEmptyParts drops the empty piece after the last newline, so six arguments give six
        // entries.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    DialogState state() const
    {
        // Read in the order of the state table's columns: Start shown, End enabled, Cancel
        // enabled, then the status text.
        return {dialog.CommandStart->isVisibleTo(&dialog), dialog.CommandEnd->isEnabled(), dialog.CommandCancel->isEnabled(), dialog.Label1->text()};
    }

    // Opens the dialog with an output file chosen by Browse.
    void openWithOutput()
    {
        // Browse is answered by the scripted file prompt. Clearing the prompts afterwards makes
        // later assertions count only what the run itself showed.
        dialog.InitForm(document, model);
        prompts.answerFile(output);
        dialog.CommandBrowse_Click();
        prompts.clear();
    }

    // Runs folders left behind.
    QStringList leftRuns() const { return QDir(frmRM::runsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    // Removed with its contents when the fixture ends, taking the program folder, the output and
    // the document copy with it.
    QTemporaryDir dir;
    QString program;
    QString output;
    ScriptedPrompts prompts;
    ComPtr<zmdata::_cZmFile> document;
    std::shared_ptr<cZelmarin> model = std::make_shared<cZelmarin>();
    GraphScript script;
    // Declared last, so it is destroyed first, before the script its graph factory refers to.
    frmRM dialog;
};

TEST_F(ExportDialog, FirstOpeningAndTheOutputList)
{
    dialog.InitForm(document, model);
    // InitForm marks the dialog busy even before Start. ExportCommandTest relies on this to keep
    // the menu command disabled while the dialog is open.
    EXPECT_TRUE(dialog.IsBusy);
    EXPECT_EQ(dialog.windowTitle(), "Creating RealVideo...");
    EXPECT_EQ(dialog.TxtTitle->text(), "");
    EXPECT_EQ(dialog.Combo1->count(), 13);
    EXPECT_EQ(dialog.Combo1->currentText(), "6.5 Kbps voice");
    EXPECT_EQ(dialog.Combo1->itemText(12), "15.2 Kbps voice");
    EXPECT_EQ(dialog.Combo2->count(), 0);
    EXPECT_EQ(dialog.LabelRate->text(), "15.00");
    EXPECT_EQ(dialog.LabelQuality->text(), "100%");
    // Start is shown but disabled because no output is stored yet; Cancel is enabled.
    EXPECT_EQ(state(), (DialogState{true, false, true, ""}));
    EXPECT_FALSE(dialog.CommandStart->isEnabled());

    // Cancelled: nothing changes.
    dialog.CommandBrowse_Click();
    // A cancelled Browse still shows exactly one save prompt, with this title and filter, and adds
    // nothing to the list.
    ASSERT_EQ(prompts.dialogs().size(), 1u);
    EXPECT_EQ(prompts.dialogs()[0].title, "Save RealVideo File As");
    EXPECT_EQ(prompts.dialogs()[0].filter, "RealVideo File (*.mkv)|*.mkv");
    EXPECT_EQ(dialog.Combo2->count(), 0);
    EXPECT_FALSE(dialog.CommandStart->isEnabled());

    // Six choices, the second chosen again: listed twice, stored once; five kept.
    for (const char* name : {"/o/1.mkv", "/o/2.mkv", "/o/1.mkv", "/o/3.mkv", "/o/4.mkv", "/o/5.mkv"}) {
        prompts.answerFile(QString(name));
        dialog.CommandBrowse_Click();
    }
    EXPECT_TRUE(dialog.CommandStart->isEnabled());
    QStringList listed;
    for (int i = 0; i < dialog.Combo2->count(); ++i) listed << dialog.Combo2->itemText(i);
    // Most recent first. Trace: after /o/1 and /o/2 the list is 2, 1. Choosing /o/1 again moves it
    // to the front (1, 2). Then 3, 4 and 5 are put in front, giving 5, 4, 3, 1, 2.
    EXPECT_EQ(listed, (QStringList{"/o/5.mkv", "/o/4.mkv", "/o/3.mkv", "/o/1.mkv", "/o/2.mkv"}));
    // The last save prompt opened on /o/4, the current output before /o/5 was chosen.
    EXPECT_EQ(prompts.dialogs().back().fileName, "/o/4.mkv");
    RecentFile stored;
    stored.setKey(kSettingsKey);
    stored.setSubKey("RecentReal");
    // Reads the same RecentReal subkey under kSettingsKey that the dialog writes. This shows the
    // order above is also what is stored.
    stored.ReadFromRegister();
    EXPECT_EQ(stored.entries(), (QStringList{"/o/5.mkv", "/o/4.mkv", "/o/3.mkv", "/o/1.mkv", "/o/2.mkv"}));

    // The next opening lists the stored outputs and may start at once.
    dialog.InitForm(document, model);
    // A reopened dialog lists the stored outputs with the newest one selected. Start is enabled
    // without a Browse.
    EXPECT_EQ(dialog.Combo2->count(), 5);
    EXPECT_EQ(dialog.Combo2->currentText(), "/o/5.mkv");
    EXPECT_TRUE(dialog.CommandStart->isEnabled());
}

TEST(ExportDialogScale, FrameRateAndQualityLabels)
{
    struct Case {
        int v;
        const char* shown;
    } cases[] = {{50, "15.00"}, {25, "2.50"}, {24, "2.00"}, {21, "1.25"}, {20, "1.00"}, {2, "0.10"}, {1, "0.05"}};
    frmRM dialog;
    for (const Case& c : cases) {
        dialog.SliderRate->setValue(c.v);
        EXPECT_EQ(dialog.LabelRate->text(), c.shown) << c.v;
    }
    // frameRateAt is the number behind the label: slider value 1 gives 0.05, the same as the
    // "0.05" shown.
    EXPECT_FLOAT_EQ(frmRM::frameRateAt(1), 0.05f);
    dialog.SliderQuality->setValue(1);
    EXPECT_EQ(dialog.LabelQuality->text(), "1%");
}

TEST(ExportDialogLayout, TheSeparatorAboveTheButtonsIsEtched)
{
    // A shadow row at 4 560 twips and a highlight row at 4 572, across 4 020 to 7 260.
    frmRM dialog;
    // grab renders the dialog into an image without showing it on screen.
    const QImage image = dialog.grab().toImage();
    const QRgb shadow = dialog.palette().color(QPalette::Dark).rgb();
    const QRgb highlight = dialog.palette().color(QPalette::Light).rgb();
    // If the two palette colours were equal, the pixel checks below could not tell the rows apart.
    ASSERT_NE(shadow, highlight);
    // Twips divided by 15 give pixels. The three columns are 2 pixels inside the left end, the
    // middle and 2 pixels inside the right end.
    for (int x : {4020 / 15 + 2, 5640 / 15, 7260 / 15 - 2}) {
        EXPECT_EQ(image.pixel(x, 4560 / 15), shadow) << x;
        // Trace: 4560/15 is 304 and 4572/15 is 304 in integer division, so the highlight is
        // checked one row lower, at 305.
        EXPECT_EQ(image.pixel(x, 4572 / 15 + 1), highlight) << x;
    }
}

TEST_F(ExportDialog, CancelBeforeStartAsksNothingAndLeavesNoFiles)
{
    openWithOutput();
    // Cancel before Start: no question, no graph calls and no run folder.
    dialog.CommandCancel_Click();
    EXPECT_FALSE(dialog.IsBusy);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_TRUE(script.calls.isEmpty());
    EXPECT_TRUE(leftRuns().isEmpty());
}

TEST_F(ExportDialog, AFailedGraphBuildTellsAndCleansUpAndTheSettingsAreRemembered)
{
    openWithOutput();
    dialog.TxtTitle->setText("T");
    dialog.TxtAuthor->setText("A");
    dialog.TxtCopyright->setText("C");
    dialog.Combo1->setCurrentIndex(7);
    dialog.SliderRate->setValue(30);
    dialog.SliderQuality->setValue(40);
    // A nonzero render result ends the run right after MakerRenderFile.
    script.renderResult = 3;
    dialog.CommandStart_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"Can not load RealMedia Filters."});
    EXPECT_EQ(prompts.shown()[0].style, vbOKOnly | vbCritical);
    EXPECT_EQ(prompts.shown()[0].title, kAppTitle);
    EXPECT_FALSE(dialog.IsBusy);
    EXPECT_TRUE(leftRuns().isEmpty());
    // The graph had the settings, the output paths last, and the saved copy of the document.
    EXPECT_EQ(script.calls.mid(0, 3), (QStringList{"Settings", "ZelmarinFilename", "MakerRenderFile"}));
    EXPECT_FLOAT_EQ(script.settings.frameRate, 2.5f);  // half the shown 5.00
    EXPECT_EQ(script.settings.speedVsQuality, 40);
    EXPECT_EQ(script.settings.audioCodec, 7);
    EXPECT_EQ(script.settings.title, "T");
    EXPECT_TRUE(script.contentFileExisted);
    // All work files are in the run folder, which lies outside the program folder.
    EXPECT_TRUE(script.contentFile.endsWith("/$$tmp.zmf"));
    EXPECT_TRUE(script.settings.audioPath.endsWith("/$$a.rm"));
    EXPECT_TRUE(script.settings.videoPath.endsWith("/$$v.rm"));
    EXPECT_FALSE(script.contentFile.startsWith(program));
    // The document keeps its name and counts as changed.
    EXPECT_EQ(document->FileName(), dir.filePath("doc.zmf"));
    // Saving the copy renamed nothing, but it leaves the document counted as changed.
    EXPECT_TRUE(document->Changed());

    // The next opening shows the texts and codec again, the sliders afresh.
    dialog.InitForm(document, model);
    EXPECT_EQ(dialog.TxtTitle->text(), "T");
    EXPECT_EQ(dialog.TxtAuthor->text(), "A");
    EXPECT_EQ(dialog.TxtCopyright->text(), "C");
    EXPECT_EQ(dialog.Combo1->currentIndex(), 7);
    EXPECT_EQ(dialog.SliderRate->value(), 50);
    EXPECT_EQ(dialog.SliderQuality->value(), 100);
}

TEST_F(ExportDialog, AnUnsavedCopyOfTheDocumentEndsTheRun)
{
    openWithOutput();
    // Something in the way of the copy makes its save fail.
    script.onCreate = [this] { QDir().mkpath(dialog.runFolder() + "/$$tmp.zmf/x"); };
    dialog.CommandStart_Click();
    // The run ends before rendering, and the document's own error message is shown.
    EXPECT_FALSE(script.calls.contains("MakerRenderFile"));
    EXPECT_FALSE(dialog.IsBusy);
    EXPECT_TRUE(leftRuns().isEmpty());
    EXPECT_FALSE(prompts.texts().isEmpty());  // the document's own message
    EXPECT_EQ(document->FileName(), dir.filePath("doc.zmf"));
}

TEST_F(ExportDialog, StatesOfARunAndItsMerge)
{
    openWithOutput();
    std::vector<DialogState> seen;
    // Captures the state at four moments: graph creation, the first position read, inside Stop,
    // and the next event-loop turn after Stop, while the map is written and merged.
    script.onCreate = [&] { seen.push_back(state()); };
    script.onPosition = [&](int read) {
        if (read == 1) seen.push_back(state());
    };
    script.onStop = [&] {
        seen.push_back(state());
        QTimer::singleShot(0, &dialog, [&] { seen.push_back(state()); });
    };
    dialog.CommandStart_Click();
    // Exactly four captures, so no second first-read or second Stop happened.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (DialogState{false, false, false, "Preparing..."}));
    EXPECT_EQ(seen[1], (DialogState{false, true, true, "Creating RealVideo file..."}));
    EXPECT_EQ(seen[2], (DialogState{false, false, false, "Unloading..."}));
    EXPECT_EQ(seen[3], (DialogState{false, false, true, "Creating Zelmarin data for RealVideo..."}));
    EXPECT_FALSE(dialog.IsBusy);
    EXPECT_EQ(prompts.texts(), QStringList{"RealVideo File Created: " + output});
    EXPECT_EQ(prompts.shown()[0].style, vbOKOnly | vbInformation);
    // The merge had its arguments one by one, the long paths whole.
    const QStringList args = mergeArguments();
    // Six arguments, each a single element, so the long path with spaces was not split.
    ASSERT_EQ(args.size(), 6);
    EXPECT_EQ(args.mid(0, 2), (QStringList{"-f", "rmscan.so"}));
    EXPECT_TRUE(args[2].endsWith("/$$map.txt"));
    EXPECT_EQ(args[3], script.settings.audioPath);
    EXPECT_EQ(args[4], script.settings.videoPath);
    EXPECT_EQ(args[5], output);
    // The map ended where the encoder was: the run went to 2 s of 2 s.
    QFile out(output);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The map's first line starts with the duration the encoder reached.
    EXPECT_TRUE(out.readLine().startsWith("DURATION=0:0:0:2:0"));
    EXPECT_TRUE(leftRuns().isEmpty());
}

TEST_F(ExportDialog, EndOfStreamEndsARunWhosePositionStaysBehind)
{
    openWithOutput();
    // A step of 0 keeps the position at 0, below the 2 s duration. Only the end-of-stream report
    // can end this run.
    script.step = 0;
    script.endOfStreamAfter = 3;
    dialog.CommandStart_Click();
    EXPECT_EQ(script.reads, 4);  // three in the loop, one after the pause
    EXPECT_EQ(prompts.texts(), QStringList{"RealVideo File Created: " + output});
}

TEST_F(ExportDialog, EndAndCancelQuestions)
{
    openWithOutput();
    // 60 s at 100 ms per read cannot finish by itself before End is pressed.
    script.step = 100;
    script.duration = 60;
    // End at the third read: No goes on, End again at the sixth: Yes ends there.
    script.onPosition = [&](int read) {
        // The click is queued rather than made inside Positon, so it is handled when the dialog
        // next processes events during its loop.
        if (read == 3 || read == 6) QTimer::singleShot(0, dialog.CommandEnd, &QPushButton::click);
    };
    // Answers are used in order: No for the first End question, Yes for the second.
    prompts.answer(vbNo);
    prompts.answer(vbYes);
    dialog.CommandStart_Click();
    const QString endQuestion =
        "If you stop creating RealVideo, the RealVideo file will end at the point.\r\n\r\nDo you really want to stop RealVideo creating process?";
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[0].text, endQuestion);
    EXPECT_EQ(prompts.shown()[0].style, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_EQ(prompts.shown()[0].title, kAppTitle);
    EXPECT_EQ(prompts.shown()[1].text, endQuestion);
    EXPECT_EQ(prompts.shown()[2].text, "RealVideo File Created: " + output);
    // After No the graph ran again; the map ends where the encoder stood after the pause.
    EXPECT_EQ(script.calls.count("Run"), 2);
    QFile out(output);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The duration line holds the encoder's final position after the pause, the same value the
    // script kept.
    EXPECT_EQ(out.readLine(), QByteArray("DURATION=0:0:0:0:") + QByteArray::number(script.position) + "\r\n");

    // Cancel confirmed during the encoding: its message, no merge, nothing left.
    QFile::remove(program + "/merge-args.txt");
    prompts.clear();
    // Replacing the script in place keeps the reference held by the factory valid. It also clears
    // the hooks and counters of the first scenario.
    script = GraphScript();
    script.duration = 60;
    script.onPosition = [&](int read) {
        if (read == 2) QTimer::singleShot(0, dialog.CommandCancel, &QPushButton::click);
    };
    prompts.answer(vbYes);
    // The first run ended the dialog's session, so it is opened again before the next Start.
    dialog.InitForm(document, model);
    dialog.CommandStart_Click();
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].text,
              "If you cancel creating RealVideo, the incomplete RealVideo file will be discarded.\r\n\r\nDo you really want to cancel "
              "RealVideo creating process?");
    EXPECT_EQ(prompts.shown()[1].text, "RealVideo Creating Process Canceled.");
    EXPECT_EQ(prompts.shown()[1].style, vbOKOnly | vbInformation);
    EXPECT_TRUE(mergeArguments().isEmpty());
    EXPECT_TRUE(leftRuns().isEmpty());
    EXPECT_FALSE(dialog.IsBusy);
}

TEST_F(ExportDialog, CancelWhileTheMapIsWrittenEndsWithoutMessageOrMerge)
{
    openWithOutput();
    // Cancel is queued from Stop, so it is handled while the image map is being written.
    script.onStop = [&] { QTimer::singleShot(0, dialog.CommandCancel, &QPushButton::click); };
    prompts.answer(vbYes);
    dialog.CommandStart_Click();
    // Only the Cancel question is shown. No canceled or created message follows.
    EXPECT_EQ(prompts.shown().size(), 1u);  // the question only
    EXPECT_TRUE(mergeArguments().isEmpty());
    EXPECT_TRUE(leftRuns().isEmpty());
    // Nothing is merged, so the output file is never written.
    EXPECT_FALSE(QFile::exists(output));
}

// What the run writes on the standard error stream.
QStringList s_logged;
// Collects each message text and ignores its type and context. It is installed only around a run.
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    s_logged << text;
}

TEST_F(ExportDialog, FailuresAfterTheEncoding)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        int style;
        bool merged;
        QString logged;  // on the standard error stream: the box's text and why
    };
    const QString failedText = "Can not create RealVideo File: " + output;
    // Each case makes one step after the encoding fail. In the reason cases only one stderr line
    // reaches the log; the noise line before it does not.
    const Case cases[] = {
        {"plug-in missing", [&] { QFile::remove(MergeTool::pluginFolder(program) + "/rmscan.so"); }, "Can not find rmscan.dll", vbOKOnly, false, ""},
        {"merge fails with its reason",
         [&] { mergeTool("echo 'some library noise' >&2\necho 'rmmerge: cannot read the video file /v.rm' >&2\nexit 1\n"); },
         failedText, vbOKOnly | vbCritical, true, failedText + ": rmmerge: cannot read the video file /v.rm"},
        {"merge fails with another message", [&] { mergeTool("echo 'Error parsing DURATION line.' >&2\nexit 1\n"); }, failedText,
         vbOKOnly | vbCritical, true, failedText + ": Error parsing DURATION line."},
        {"merge fails silently", [&] { mergeTool("exit 2\n"); }, failedText, vbOKOnly | vbCritical, true,
         failedText + ": rmmerge ended with status 2"},
        {"merge writes nothing", [&] { mergeTool("exit 0\n"); }, failedText, vbOKOnly | vbCritical, true, failedText + ": rmmerge wrote no new file"},
        {"merge never ends",
         [&] {
             mergeTool("exec sleep 30\n");
             // exec replaces the shell with sleep, so stopping the tool stops the sleep. The 300
             // ms limit is reported as "0.3 s".
             dialog.setMergeTimeout(300);
         },
         failedText, vbOKOnly | vbCritical, true, failedText + ": rmmerge did not end within 0.3 s and was stopped"},
        {"map unwritable", [&] { script.onStop = [&] { QDir().mkpath(dialog.runFolder() + "/$$map.txt"); }; }, QString(), vbOKOnly, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset per case: the old argument record, the old output, the script and the prompts.
        QFile::remove(program + "/merge-args.txt");
        QFile::remove(output);
        script = GraphScript();
        prompts.clear();
        openWithOutput();
        // Arranged after opening, so a replaced tool or a removed plug-in affects only this run.
        c.arrange();
        s_logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        dialog.CommandStart_Click();
        // Restored at once, so messages from the assertions that follow are not collected.
        qInstallMessageHandler(previous);
        EXPECT_EQ(s_logged, c.logged.isEmpty() ? QStringList() : QStringList{c.logged});
        ASSERT_EQ(prompts.shown().size(), 1u);
        if (!c.message.isEmpty()) EXPECT_EQ(prompts.shown()[0].text, c.message);
        else EXPECT_FALSE(prompts.shown()[0].text.isEmpty());
        EXPECT_EQ(prompts.shown()[0].style, c.style);
        // The argument record exists exactly when the merge tool was started.
        EXPECT_EQ(!mergeArguments().isEmpty(), c.merged);
        EXPECT_TRUE(leftRuns().isEmpty());
        EXPECT_FALSE(dialog.IsBusy);
        // Restores the default tool and plug-in, which the arrange step may have replaced or
        // removed, before the next case.
        mergeTool("cp \"$3\" \"$6\"\nexit 0\n");
        QDir().mkpath(MergeTool::pluginFolder(program));
        QFile(MergeTool::pluginFolder(program) + "/rmscan.so").open(QIODevice::WriteOnly);
    }
}

}  // namespace
