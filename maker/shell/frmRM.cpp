/*
 * Runs one export from the dialog: InitForm loads the remembered settings and recent output files,
 * and Start saves a copy of the document into a fresh run folder, builds the export graph and
 * plays the video through it. StartReal polls the position until the end, or until End or Cancel
 * sets mFinished. Finish then writes the image map up to the position reached, merges sound,
 * picture and map into the output file, and ends in cleanUp. The flags Canceled and mFinished are
 * shared between the button handlers and the polling loops, which let window events run so the
 * buttons can act.
 */
#include "maker/shell/frmRM.h"

#include "interfaces/Netsound.h"
#include "maker/shell/DialogGeometry.h"
#include "maker/shell/ExportRunFolder.h"
#include "maker/shell/ImageMapWriter.h"
#include "maker/shell/MakerTexts.h"
#include "maker/shell/MergeTool.h"
#include "maker/shell/ServerExportGraph.h"
#include "maker/shell/cZelmarin.h"
#include "platform/system/Prompts.h"
#include "platform/system/Pump.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zm::maker {

namespace {

// Positions and sizes below are in twips; integer division by 15 turns them into pixels, so the
// dialog's 7608 by 5484 becomes 507 by 365.
constexpr int kTwipsPerPixel = 15;
// Between a caption and the control after it on its row.
constexpr int kCaptionGap = 4;
// A pass of the encoding loop lets events run this long before it reads the position again.
constexpr int kPollMs = 40;
// Four ticks of the system clock the run used to pause for.
constexpr int kFourTicksMs = 4 * 16;

QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

template <class W>
W* place(W* w, int left, int top, int width, int height)
{
    w->setGeometry(twips(left, top, width, height));
    return w;
}

// The default of 2000 by 192 twips is 133 by 12 pixels; the captions are fitted to their text
// afterwards.
QLabel* label(const QString& text, QWidget* parent, int left, int top, int width = 2000, int height = 192)
{
    return place(new QLabel(text, parent), left, top, width, height);
}

const QString kTwoLines = QStringLiteral("\r\n\r\n");

}  // namespace

const QStringList& frmRM::codecNames()
{
    // Built on the first call only and shared after it.
    static const QStringList names = [] {
        QStringList list;
        for (const char* name : AudioCodecNames) list << QString::fromLatin1(name);
        return list;
    }();
    return names;
}

float frmRM::frameRateAt(int v)
{
    const auto position = static_cast<std::int16_t>(v);
    // Three steps: positions 1 to 20 give 0.05 to 1 in steps of 0.05, 21 to 24 give 1.25 to 2 in
    // steps of 0.25, and 25 to 50 give 2.5 to 15 in steps of 0.5; 50 gives (50 - 24) / 2 + 2 = 15,
    // the value the slider's right label shows.
    if (position <= 20) return float(position) / 20.0f;
    if (position <= 24) return float(position - 20) / 4.0f + 1.0f;
    return float(position - 24) / 2.0f + 2.0f;
}

frmRM::frmRM(QWidget* parent) : QDialog(parent)
{
    // Form_Initialize
    mRecentReal.setKey(kSettingsKey);
    // The recent-file list needs its key and sub key before InitForm reads it.
    mRecentReal.setSubKey(QStringLiteral("RecentReal"));
    buildControls();
    // Form_Load
    unsetCursor();
}

frmRM::~frmRM()
{
    // A dialog destroyed during a run still lets its graph go.
    if (graph_) graph_->release();
}

void frmRM::buildControls()
{
    setWindowTitle(QStringLiteral("Creating RealVideo..."));
    setFixedSize(7608 / kTwipsPerPixel, 5484 / kTwipsPerPixel);

    Picture1 = place(new QLabel(this), 360, 180, 3372, 2532);
    Picture1->setAutoFillBackground(true);
    QPalette grey = Picture1->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    Picture1->setPalette(grey);
    Label1 = label(QStringLiteral("Label1"), this, 360, 2820, 3372);
    ProgressBar1 = place(new QProgressBar(this), 360, 3060, 3372, 252);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto* frame2 = place(new QGroupBox(QStringLiteral("Information"), this), 240, 3600, 3612, 1512);
    QLabel* label6 = label(QStringLiteral("Title"), frame2, 240, 300, 700);
    TxtTitle = place(new QLineEdit(frame2), 1020, 252, 2292, 288);
    QLabel* label10 = label(QStringLiteral("Author"), frame2, 240, 660, 700);
    TxtAuthor = place(new QLineEdit(frame2), 1020, 612, 2292, 288);
    QLabel* label11 = label(QStringLiteral("Copyright"), frame2, 240, 1020, 760);
    TxtCopyright = place(new QLineEdit(frame2), 1020, 960, 2292, 312);

    auto* frame1 = place(new QGroupBox(QStringLiteral("Settings"), this), 4020, 60, 3252, 4152);
    QLabel* label2 = label(QStringLiteral("Frame Rate (frames/sec) :"), frame1, 240, 420, 2100);
    LabelRate = label(QString(), frame1, 2400, 420, 700);
    SliderRate = place(new QSlider(Qt::Horizontal, frame1), 240, 660, 2652, 252);
    SliderRate->setRange(1, 50);
    QLabel* label3 = label(QStringLiteral("0.05"), frame1, 240, 960, 500);
    QLabel* label4 = label(QStringLiteral("15"), frame1, 2700, 960, 300);
    QLabel* label9 = label(QStringLiteral("Image Quality"), frame1, 240, 1260, 1800);
    LabelQuality = label(QStringLiteral("100%"), frame1, 2220, 1260, 700);
    SliderQuality = place(new QSlider(Qt::Horizontal, frame1), 240, 1500, 2652, 252);
    SliderQuality->setRange(1, 100);
    QLabel* label5 = label(QStringLiteral("Fastest Encoding / Highest Quality"), frame1, 300, 1800, 2472);
    QLabel* label8 = label(QStringLiteral("Audio Codec"), frame1, 240, 2280);
    Combo1 = place(new QComboBox(frame1), 240, 2520, 2772, 288);
    QLabel* label7 = label(QStringLiteral("Save As File"), frame1, 240, 3120);
    Combo2 = place(new QComboBox(frame1), 240, 3360, 2412, 288);
    CommandBrowse = place(new QPushButton(QStringLiteral("..."), frame1), 2700, 3360, 312, 288);

    // The etched separator above the buttons: two pixel rows, the shadow over the highlight.
    auto* line1 = place(new QFrame(this), 4020, 4560, 3240, 30);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);

    // End and Start share one place; Start, made later, lies over End until a run hides it.
    CommandEnd = place(new QPushButton(QStringLiteral("&End"), this), 4380, 4740, 1332, 372);
    CommandStart = place(new QPushButton(QStringLiteral("&Start"), this), 4380, 4740, 1332, 372);
    CommandCancel = place(new QPushButton(QStringLiteral("&Cancel"), this), 5700, 4740, 1332, 372);

    // Our font is wider than the design's: each caption takes the width of its text, what follows
    // it on its row starts clear of it, and the settings frame (with the dialog) grows to hold them.
    for (QLabel* caption : {label2, label3, label4, label5, label6, label7, label8, label9, label10, label11})
        caption->setGeometry(fitCaption(caption->geometry(), caption->sizeHint().width()));
    for (auto [caption, box] : {std::pair{label6, TxtTitle}, std::pair{label10, TxtAuthor}, std::pair{label11, TxtCopyright}})
        box->setGeometry(clearOf(box->geometry(), caption->geometry(), kCaptionGap, true));
    for (auto [caption, value, widest] : {std::tuple{label2, LabelRate, QStringLiteral("15.00")}, std::tuple{label9, LabelQuality, QStringLiteral("100%")}}) {
        value->setGeometry(fitCaption(value->geometry(), value->fontMetrics().horizontalAdvance(widest) + 2 * value->margin()));
        value->setGeometry(clearOf(value->geometry(), caption->geometry(), kCaptionGap, false));
    }
    int contentRight = 0;
    for (const QWidget* w : frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) contentRight = std::max(contentRight, w->geometry().right() + 1);
    // grow is what grownWidth adds to the settings frame's width for children reaching
    // contentRight, with a margin of 240 twips (16 pixels); the separator, the buttons and the
    // dialog's width move by the same amount.
    const int grow = grownWidth(frame1->width(), contentRight, 240 / kTwipsPerPixel) - frame1->width();
    frame1->resize(frame1->width() + grow, frame1->height());
    line1->resize(line1->width() + grow, line1->height());
    for (QPushButton* b : {CommandEnd, CommandStart, CommandCancel}) b->move(b->x() + grow, b->y());
    // With no button auto-default, Enter in a text box presses none of them.
    for (QPushButton* b : {CommandStart, CommandEnd, CommandCancel, CommandBrowse}) b->setAutoDefault(false);

    connect(SliderRate, &QSlider::valueChanged, this, [this] { LabelRate->setText(QString::number(GetFrameRate(), 'f', 2)); });
    connect(SliderQuality, &QSlider::valueChanged, this, [this](int v) { LabelQuality->setText(QString::number(v) + QLatin1Char('%')); });
    connect(CommandStart, &QPushButton::clicked, this, &frmRM::CommandStart_Click);
    connect(CommandEnd, &QPushButton::clicked, this, &frmRM::CommandEnd_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &frmRM::CommandCancel_Click);
    connect(CommandBrowse, &QPushButton::clicked, this, &frmRM::CommandBrowse_Click);
    // Set after the connections, so the value labels are filled by valueChanged.
    SliderRate->setValue(50);
    SliderQuality->setValue(100);
    setFixedSize(width() + grow, height());
}

void frmRM::showEvent(QShowEvent* e)
{
    // Centred over the frame window at every opening, by its inner area: a dialog shown again
    // where the window manager had put it crept down by its title bar each time.
    if (const QWidget* owner = parentWidget(); owner && owner->screen())
        setGeometry(QRect(centredOver(owner->geometry(), size(), owner->screen()->availableGeometry()), size()));
    QDialog::showEvent(e);
}

float frmRM::GetFrameRate() const
{
    return frameRateAt(SliderRate->value());
}

QString frmRM::programFolder() const
{
    return programFolder_.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder_;
}

QString frmRM::runsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Zelmarin/export");
}

QString frmRM::runFolder() const
{
    return run_ ? run_->path() : QString();
}

QString frmRM::tempPath(const char* name) const
{
    return run_ ? run_->filePath(QLatin1String(name)) : QString();
}

// --- Settings ------------------------------------------------------------------------------------

void frmRM::InitForm(ComPtr<zmdata::_cZmFile> file, std::shared_ptr<cZelmarin> model)
{
    mZmFile = std::move(file);
    mModel = std::move(model);
    CommandStart->setEnabled(false);
    CommandCancel->setEnabled(true);
    CommandStart->show();
    Label1->clear();
    // IsBusy stays true from here until the dialog unloads.
    IsBusy = true;
    // A dialog the last run left disabled is ready for settings again.
    setSettingsEnabled(true);
    CommandEnd->setEnabled(false);
    ProgressBar1->setValue(0);
    SliderRate->setValue(50);
    SliderQuality->setValue(100);
    LabelRate->setText(QString::number(GetFrameRate(), 'f', 2));
    LabelQuality->setText(QString::number(SliderQuality->value()) + QLatin1Char('%'));
    TxtAuthor->setText(mAuthor);
    TxtTitle->setText(mTitle);
    TxtCopyright->setText(mCopyright);
    Combo1->clear();
    Combo1->addItems(codecNames());
    // The codec stays at -1 until a first Start, so the first entry is shown until then.
    Combo1->setCurrentIndex(mAudioCodec < 0 ? 0 : mAudioCodec);
    Combo2->clear();
    // Start is enabled only when the recent list gives an output file; otherwise Browse enables
    // it.
    mRecentReal.ReadFromRegister();
    if (mRecentReal.Count() > 0) {
        Combo2->addItems(mRecentReal.entries());
        Combo2->setCurrentIndex(0);
        CommandStart->setEnabled(true);
    }
}

void frmRM::CommandBrowse_Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save RealVideo File As");
    request.filter = QStringLiteral("RealVideo File (*.mkv)|*.mkv");
    request.filterIndex = 1;
    request.fileName = Combo2->currentText();
    const auto chosen = Prompts::current().saveFile(request);
    // A cancelled or empty choice leaves the list and Start as they were.
    if (!chosen || chosen->isEmpty()) return;
    Combo2->insertItem(0, *chosen);
    Combo2->setCurrentIndex(0);
    mRecentReal.SetRecentFile(*chosen);
    // The combo is kept to the recent list's limit by dropping its last entry.
    if (Combo2->count() > RecentFile::kMaxEntries) Combo2->removeItem(RecentFile::kMaxEntries);
    CommandStart->setEnabled(true);
}

void frmRM::setSettingsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{SliderQuality, SliderRate, CommandBrowse, TxtAuthor, TxtTitle, TxtCopyright, Combo1, Combo2})
        w->setEnabled(on);
}

void frmRM::status(const QString& text, Qt::Alignment alignment)
{
    Label1->setAlignment(alignment | Qt::AlignVCenter);
    Label1->setText(text);
    // repaint paints at once, before the work that follows gives the event loop a turn.
    Label1->repaint();
}

// --- The run -------------------------------------------------------------------------------------

void frmRM::CommandStart_Click()
{
    status(QStringLiteral("Preparing..."), Qt::AlignHCenter);
    // Kept in members, these texts fill the boxes at the next InitForm.
    mAuthor = TxtAuthor->text();
    mTitle = TxtTitle->text();
    mCopyright = TxtCopyright->text();
    CommandStart->hide();
    setSettingsEnabled(false);
    CommandEnd->setEnabled(false);
    CommandCancel->setEnabled(false);

    QDir().mkpath(runsFolder());
    // The runs folder is limited to its owner's reading, writing and listing.
    QFile::setPermissions(runsFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Folders of runs that were killed go first: no living export holds them.
    run_ = std::make_unique<ExportRunFolder>(runsFolder());
    if (!run_->isValid()) {
        msgBox(run_->errorString(), vbOKOnly, kAppTitle);
        cleanUp();
        return;
    }
    graph_ = graphFactory_ ? graphFactory_() : std::make_unique<ServerExportGraph>();

    mAudioCodec = static_cast<std::int16_t>(std::max(Combo1->currentIndex(), 0));
    ExportSettings settings;
    // The graph gets half the shown rate: 15 on the label gives 7.5.
    settings.frameRate = GetFrameRate() / 2;
    settings.speedVsQuality = SliderQuality->value();
    settings.audioCodec = mAudioCodec;
    settings.author = mAuthor;
    settings.title = mTitle;
    settings.copyright = mCopyright;
    settings.audioPath = tempPath(kTempAudio);
    settings.videoPath = tempPath(kTempVideo);
    graph_->put_Settings(settings);

    // The effects filter reads the hotspots from a copy of the document. Setting the name marks
    // the document changed, so it counts as changed after every Start.
    const QString remembered = mZmFile->FileName();
    mZmFile->SetFileName(tempPath(kTempDocument));
    const HRESULT saved = mZmFile->SaveChecked();
    // The name is put back before the result is checked, so a failed save also leaves the document
    // its own name.
    mZmFile->SetFileName(remembered);
    if (failed(saved)) {
        // The document told what failed; without the copy the picture would lose its hotspots.
        cleanUp();
        return;
    }
    graph_->put_ZelmarinFilename(tempPath(kTempDocument));

    setCursor(Qt::WaitCursor);
    // A non-zero return from the render call means the graph could not be built.
    if (graph_->MakerRenderFile(mZmFile->DesignTimeVideo()) != 0) {
        msgBox(QStringLiteral("Can not load RealMedia Filters."), vbOKOnly | vbCritical, kAppTitle);
        unsetCursor();
        cleanUp();
        return;
    }
    graph_->showIn(Picture1);
    sOutput = Combo2->currentText();
    // Paused at the start; StartReal runs it.
    graph_->put_CurrentPosition(0);
    graph_->Pause();
    CommandCancel->setEnabled(true);
    status(QStringLiteral("Creating RealVideo file..."), Qt::AlignLeft);
    CommandEnd->setEnabled(true);
    StartReal();
}

void frmRM::StartReal()
{
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    const float duration = float(graph_->Duration());
    CommandEnd->setEnabled(true);
    mFinished = false;
    Canceled = false;
    graph_->Run();
    // Each pass waits up to 40 ms, returning early once End or Cancel sets mFinished, then turns
    // the position from milliseconds into seconds.
    while (!mFinished) {
        // This is where End and Cancel act.
        Wait(kPollMs, [this] { return mFinished; });
        if (mFinished) break;
        const float t = float(graph_->Positon()) / 1000.0f;
        // Rounded half up: at 12.3 s of 60 s, 20.5 becomes 21; a zero duration shows 100.
        const float percent = duration > 0 ? std::floor(t / duration * 100.0f + 0.5f) : 100.0f;
        // A slow frame rate may never bring the encoder's position near the end: the end of the
        // stream ends the encoding as well.
        if (duration - t < 0.1f || graph_->ended()) mFinished = true;
        ProgressBar1->setValue(int(std::clamp(percent, 0.0f, 100.0f)));
        graph_->GetState(100);
    }
    Finish();
}

void frmRM::Finish()
{
    setCursor(Qt::WaitCursor);
    CommandCancel->setEnabled(false);
    CommandEnd->setEnabled(false);
    status(QStringLiteral("Unloading..."), Qt::AlignHCenter);
    graph_->Pause();
    // The position reached, in milliseconds, bounds the image map, so a run stopped early with End
    // gets a map as long as its video.
    const std::int32_t endMs = graph_->Positon();
    graph_->Stop();
    graph_->release();
    graph_.reset();
    unsetCursor();

    if (Canceled) {
        msgBox(QStringLiteral("RealVideo Creating Process Canceled."), vbOKOnly | vbInformation, kAppTitle);
        cleanUp();
        return;
    }
    const QString folder = programFolder();
    // Checked before the map is written, since the merge needs the plug-in.
    if (!MergeTool::pluginInstalled(folder)) {
        msgBox(QStringLiteral("Can not find rmscan.dll"), vbOKOnly, kAppTitle);
        cleanUp();
        return;
    }
    status(QStringLiteral("Creating Zelmarin data for RealVideo..."), Qt::AlignLeft);
    CommandCancel->setEnabled(true);
    // Canceled was false to get here; from now on Cancel stops the map writing through the
    // callback.
    Canceled = false;
    ProgressBar1->setRange(0, 100);
    if (!mModel) mModel = std::make_shared<cZelmarin>();
    ImageMapWriter writer(*mZmFile, *mModel);
    // The callback moves the bar for non-negative values, lets events run so Cancel can be
    // pressed, and tells the writer to stop once Canceled is set.
    const auto outcome = writer.write(tempPath(kTempMap), 0, endMs, [this](int percent) {
        if (percent >= 0) ProgressBar1->setValue(percent);
        Pump::run();
        return Canceled;
    });
    if (outcome == ImageMapWriter::Outcome::Canceled) {
        cleanUp();
        return;
    }
    if (outcome == ImageMapWriter::Outcome::Failed) {
        // The first failure ends the map: a merge of a part of it would look whole.
        msgBox(writer.failure(), vbOKOnly, kAppTitle);
        cleanUp();
        return;
    }
    // The merge cannot be cancelled, so Cancel, and with it Escape and the window's close, do
    // nothing until it ends.
    CommandCancel->setEnabled(false);
    const QStringList arguments = MergeTool::arguments(tempPath(kTempMap), tempPath(kTempAudio), tempPath(kTempVideo), sOutput);
    // The merge is given up after mergeTimeoutMs_, 600000 ms unless set.
    const MergeTool::Outcome merged = MergeTool::run(folder, arguments, sOutput, mergeTimeoutMs_);
    if (merged.created) {
        msgBox(QStringLiteral("RealVideo File Created: ") + sOutput, vbOKOnly | vbInformation, kAppTitle);
    } else {
        const QString failure = QStringLiteral("Can not create RealVideo File: ") + sOutput;
        // The box keeps its text; why the merge failed goes to the standard error stream.
        qWarning("%s", qUtf8Printable(failure + QStringLiteral(": ") + merged.reason));
        msgBox(failure, vbOKOnly | vbCritical, kAppTitle);
    }
    cleanUp();
}

void frmRM::CommandEnd_Click()
{
    // Acts only while End is enabled, which is the encoding phase; a click that reaches here
    // afterwards does nothing.
    if (!graph_ || !CommandEnd->isEnabled()) return;
    graph_->Pause();
    Wait(kFourTicksMs);
    const QString question = QStringLiteral("If you stop creating RealVideo, the RealVideo file will end at the point.") + kTwoLines
                             + QStringLiteral("Do you really want to stop RealVideo creating process?");
    if (msgBox(question, vbYesNo | vbQuestion | vbDefaultButton2, kAppTitle) == vbYes) {
        // Canceled false with mFinished true makes Finish keep what was encoded so far.
        Canceled = false;
        mFinished = true;
    } else if (graph_) {
        graph_->Run();
    }
}

void frmRM::CommandCancel_Click()
{
    // Before a run Start is still visible, and Cancel closes the dialog.
    if (CommandStart->isVisibleTo(this)) {
        IsBusy = false;
        unload();
        return;
    }
    // During the map writing End is disabled and the graph is gone, so only the question is asked.
    const bool encoding = CommandEnd->isEnabled() && graph_;
    if (encoding) {
        graph_->Pause();
        Wait(kFourTicksMs);
    }
    const QString question = QStringLiteral("If you cancel creating RealVideo, the incomplete RealVideo file will be discarded.") + kTwoLines
                             + QStringLiteral("Do you really want to cancel RealVideo creating process?");
    if (msgBox(question, vbYesNo | vbQuestion | vbDefaultButton2, kAppTitle) == vbYes) {
        // mFinished ends the encoding loop, and Canceled makes Finish or the map writer's callback
        // stop without output.
        Canceled = true;
        mFinished = true;
    } else if (encoding && CommandEnd->isEnabled() && graph_) {
        graph_->Run();
        Wait(kFourTicksMs);
    }
}

void frmRM::reject()
{
    // Before Start this closes; during a run it asks, and only the run's own end closes.
    if (CommandStart->isVisibleTo(this)) {
        unload();
        return;
    }
    if (CommandCancel->isEnabled()) CommandCancel_Click();
}

void frmRM::Wait(int ms, const std::function<bool()>& until)
{
    WaitLoop wait;
    wait.setPollInterval(10);
    // With no condition, the wait lasts the full ms, polling every 10 ms.
    wait.wait(ms, until ? until : [] { return false; });
}

void frmRM::cleanUp()
{
    IsBusy = false;
    if (graph_) {
        // The graph, which was given paths in the run folder, is let go before the folder.
        graph_->release();
        graph_.reset();
    }
    unsetCursor();
    // Resetting run_ removes the run's folder with its temporary files.
    run_.reset();
    unload();
}

void frmRM::unload()
{
    IsBusy = false;
    // Every ending, a created file included, closes the dialog as Rejected.
    QDialog::done(QDialog::Rejected);
}

}  // namespace zm::maker
