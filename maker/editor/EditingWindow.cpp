/*
 * A document window of the maker that edits one content document against one video: it holds a
 * VideoDisplay, a hotspot editor created through the class registry (possibly absent, so every use
 * checks it), an object list and a key-frame list. Opening a video ends in onOpenComplete, which
 * sets the frame count and rate, binds the drawing canvas and shows frame 1. Every seek goes
 * GotoFrame, then SetFrame (a seek waited on through deadMan_), then resetHotspots, which hands
 * the document's objects to the editor for the frame shown. Pane positions live in geometry_ in
 * twips and reach the widgets as pixels through applyGeometry. Commands that wait or show boxes
 * run under a BusyGuard on busy_, so closeEvent can keep a close until they return.
 */
#include "maker/editor/EditingWindow.h"

#include "maker/editor/FrameArithmetic.h"
#include "maker/editor/PlayControlLayout.h"
#include "maker/editor/SliderDrag.h"
#include "maker/editor/VideoDisplay.h"
#include "maker/shell/FrameWindow.h"
#include "maker/shell/MakerDialogs.h"
#include "maker/shell/MakerTexts.h"
#include "platform/system/PathText.h"
#include "maker/shell/PropertySheet.h"
#include "maker/shell/RecentMenus.h"
#include "maker/shell/TestPage.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Prompts.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidget>

#include <cmath>
#include <utility>

namespace zm::maker {

namespace {

// Waits with the event loop's own timers.
class RealHoldClock : public HoldClock {
public:
    // Hands the wait to a WaitLoop polled every 10 ms, passing `stop` so the wait can end as soon
    // as it answers true; stepButtonDown passes a check of buttonHeld_, so releasing the button
    // ends the hold early.
    void sleep(int ms, const std::function<bool()>& stop) override
    {
        WaitLoop loop;
        loop.setPollInterval(10);
        loop.wait(ms, stop);
    }
};

// Twips per screen pixel, rounded to a whole number; every layout here works in twips and divides
// by this value to get pixels.
int twipsX()
{
    return int(std::lround(Canvas::twipsPerPixel()));
}

// Each coordinate is divided separately with integer division, and the divisor is kept at least 1
// so a rounding to zero cannot divide by zero. With t = 15, QRect(150, 300, 1500, 735) becomes
// (10, 20, 100, 49).
QRect toPixels(const QRect& twips)
{
    const int t = std::max(twipsX(), 1);
    return {twips.left() / t, twips.top() / t, twips.width() / t, twips.height() / t};
}

}  // namespace

// Controls are built before the menus and the editor's events, because the steps below (enabling
// tool buttons, the speed slider, enablePlayControls) need the widgets and menu items to exist.
// Setting the speed slider to 3 here applies no rate: its handler returns while no video is
// loaded.
EditingWindow::EditingWindow(FrameWindow& frame)
    : frame_(frame), layout_(twipsX(), twipsX()), clock_(std::make_unique<RealHoldClock>())
{
    // The hotspot editor, created through the registry; a build without it still edits lists.
    editor_ = ClassRegistry::create<zeledit::I_cZelEdit>(QString::fromLatin1(zeledit::ProgId_cZelEdit));
    clearErrorInfo();
    buildControls();
    buildMenus();
    connectEditor();
    frame_.dialogs().propertySheet().SSTab1->setCurrentIndex(0);
    // Tool button 2 is always usable; buttons 3 to 5 need a video and are turned on by activate
    // once videoLoaded_ is set, or by onOpenComplete.
    frame_.toolButton(2)->setEnabled(true);
    for (int i = 3; i <= 5; ++i) frame_.toolButton(i)->setEnabled(false);
    if (editor_) editor_->setEditEnabled(false);
    sldPlaySpeed_->setValue(3);
    enablePlayControls(false);
    connect(&deadMan_, &RepaintWait::OnRedrawHots, this, &EditingWindow::onRedrawHots);
    // The frame's tool buttons serve whichever window is active, so activating this window's
    // sub-window sets them again from this window's video state.
    connect(frame_.mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && sub->widget() == this) activate();
    });
    resize(sizeHint());
}

// Makes this class the frame's document factory, so each new document window the frame creates is
// an EditingWindow built on that frame.
void EditingWindow::install(FrameWindow& frame)
{
    frame.setDocumentFactory([](FrameWindow& f) -> DocumentWindow* { return new EditingWindow(f); });
}

// Ends any seek wait and asks tracking to stop before the editor's event connection is dropped, so
// no wait or editor event reaches a window being destroyed; the menus in menus_ belong to this
// window and are deleted here.
EditingWindow::~EditingWindow()
{
    deadMan_.ComeBackToLive();
    trackStop_ = true;
    editorEvents_.disconnect();
    qDeleteAll(menus_);
}

// Creates the widget tree: video pane with its background and display, play controls, play speed
// pane and object pane. Geometry comes later from geometry_ through applyGeometry, except the
// children of the two control panes, which layPlayControls places at the end.
void EditingWindow::buildControls()
{
    pnlVideo_ = new QWidget(this);
    picVideoBack_ = new QWidget(pnlVideo_);
    picVideoBack_->setAutoFillBackground(true);
    video_ = new VideoDisplay(picVideoBack_);
    // The display's error signal carries more than onOpenError uses: the source text and the out
    // flag are dropped.
    connect(video_, &VideoDisplay::OpenComplete, this, &EditingWindow::onOpenComplete);
    connect(video_, &VideoDisplay::Error, this,
            [this](std::int16_t code, const QString& description, const QString&, bool*) { onOpenError(code, description); });
    connect(video_, &VideoDisplay::StateChange, this, &EditingWindow::onStateChange);
    connect(video_, &VideoDisplay::PositionChange, this, [this] {
        // A seek that waits for its frame keeps the picture once the frame is shown.
        if (editor_ && !deadMan_.IsDead()) editor_->SavePicture();
    });

    pnlControl_ = new QWidget(pnlVideo_);
    const char* const captions[] = {"Play", "Back", "Step"};
    for (int i = 0; i < 3; ++i) {
        btnPlay_[i] = new QPushButton(QString::fromLatin1(captions[i]), pnlControl_);
        btnPlay_[i]->setToolTip(QString::fromLatin1(captions[i]));
        // Back and Step press-and-hold is handled in eventFilter; Play's events pass through it
        // untouched, because eventFilter only handles buttons 1 and 2.
        btnPlay_[i]->installEventFilter(this);
    }
    // One button toggles: while the video runs it sends command 2 (pause), otherwise 1 (run);
    // mn_Run_Click relabels it to match.
    connect(btnPlay_[0], &QPushButton::clicked, this,
            [this] { mn_Run_Click(video_->CurrentState() == VideoDisplay::Running ? 2 : 1); });
    sldVideoPosition_ = new QSlider(Qt::Horizontal, pnlControl_);
    sldVideoPosition_->setToolTip(QStringLiteral("Video Position Slider"));
    // A range of one frame until onOpenComplete knows the video's frame count.
    sldVideoPosition_->setRange(1, 1);
    sldVideoPosition_->installEventFilter(this);
    // SliderDrag reaches this window only through these callbacks: whether a preview runs, whether
    // the video is paused, whether a seek still waits for its frame, and the Pause (2) and Run (1)
    // commands.
    sliderDrag_ = new SliderDrag({.isRunMode = [this] { return IsRunMode; },
                                  .isPaused = [this] { return video_->CurrentState() == VideoDisplay::Paused; },
                                  .seekWaiting = [this] { return deadMan_.IsDead(); },
                                  .pause = [this] { mn_Run_Click(2); },
                                  .run = [this] { mn_Run_Click(1); }},
                                 this);
    // While the thumb is dragged, each value change seeks. Clicks in the groove and key steps
    // arrive through actionTriggered, which Qt emits before the new value is set, so that seek is
    // queued and reads the value once it has changed.
    connect(sldVideoPosition_, &QSlider::valueChanged, this, [this](int v) {
        if (sldVideoPosition_->isSliderDown()) positionSliderMoved(v);
    });
    connect(sldVideoPosition_, &QSlider::actionTriggered, this, [this] {
        QMetaObject::invokeMethod(this, [this] { positionSliderMoved(sldVideoPosition_->value()); }, Qt::QueuedConnection);
    });

    pnlPlaySpeed_ = new QWidget(pnlVideo_);
    lblPlaySpeed_ = new QLabel(QStringLiteral("Play Speed:"), pnlPlaySpeed_);
    sldPlaySpeed_ = new QSlider(Qt::Horizontal, pnlPlaySpeed_);
    sldPlaySpeed_->setToolTip(QStringLiteral("Play Back Speed Slider"));
    sldPlaySpeed_->setRange(1, 5);
    Label3_ = new QLabel(QStringLiteral("Slow"), pnlPlaySpeed_);
    Label2_ = new QLabel(QStringLiteral("Fast"), pnlPlaySpeed_);
    connect(sldPlaySpeed_, &QSlider::valueChanged, this, [this](int v) {
        // Slider positions 1 to 5 index this table; the middle position, 3, is normal speed 1.0,
        // and 5 plays at double speed.
        static constexpr double rates[] = {0.25, 0.5, 1.0, 1.5, 2.0};
        if (!videoLoaded_) return;
        if (v >= 1 && v <= 5) video_->setRate(rates[v - 1]);
        // A paused video is sought again to the frame it shows, so the picture and hotspots are
        // drawn anew after the rate change.
        if (video_->CurrentState() == VideoDisplay::Paused) {
            std::int32_t f = GetFrame();
            GotoFrame(f);
        }
    });
    btnTracer_ = new QPushButton(QStringLiteral("Track"), pnlPlaySpeed_);
    btnTracer_->setEnabled(false);
    // One button starts tracking and, while tracking runs, stops it.
    connect(btnTracer_, &QPushButton::clicked, this, [this] {
        if (tracking_) stopTracking();
        else TrackProc();
    });
    RefreshCommand_ = new QPushButton(QStringLiteral("Refresh"), pnlPlaySpeed_);
    RefreshCommand_->setToolTip(QStringLiteral("Refresh Video Window"));
    connect(RefreshCommand_, &QPushButton::clicked, this, &EditingWindow::VideoRefreshProc);
    Label1_ = new QLabel(QStringLiteral("Go to Frame:"), pnlPlaySpeed_);
    txtFrame_ = new QLineEdit(pnlPlaySpeed_);
    txtFrame_->setToolTip(QStringLiteral("Current Video Position"));
    txtFrame_->installEventFilter(this);

    pnlObject_ = new QWidget(this);
    lblObject_ = new QLabel(QStringLiteral("All Objects:"), pnlObject_);
    lvwObject_ = new ObjectListView(pnlObject_);
    lvwObject_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Action"), QStringLiteral("Shape"), QStringLiteral("Effect")});
    lvwObject_->setRootIsDecorated(false);
    lvwObject_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwObject_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvwObject_, &QTreeWidget::customContextMenuRequested, this, &EditingWindow::objectContextMenu);
    // Double-click opens the properties of the object named in the row's first column.
    connect(lvwObject_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { editObjectProperties(item->text(0)); });
    // A single click shows the key frames of the object, selects the same object in the editor and
    // names the object in the key-frame caption.
    connect(lvwObject_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString name = item->text(0);
        FillKeyFrameList(name);
        if (editor_) editor_->SelectObjectByName(name);
        lblKeyFrame_->setText(keyFramesCaption(name));
    });
    // A header click sorts the rows by that column, the other way each time; the document keeps its order.
    connect(lvwObject_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The property starts out false, so the first click on a header sorts descending and
        // stores true, and the next click sorts ascending again.
        const bool descending = lvwObject_->property("zmSortDescending").toBool();
        const Qt::SortOrder order = descending ? Qt::AscendingOrder : Qt::DescendingOrder;
        lvwObject_->setProperty("zmSortDescending", order == Qt::DescendingOrder);
        lvwObject_->sortItems(column, order);
    });
    lblKeyFrame_ = new QLabel(QStringLiteral("Key Frames "), pnlObject_);
    lvwKeyFrame_ = new QTreeWidget(pnlObject_);
    lvwKeyFrame_->setHeaderLabels({QStringLiteral("Frame#")});
    lvwKeyFrame_->setRootIsDecorated(false);
    lvwKeyFrame_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwKeyFrame_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvwKeyFrame_, &QTreeWidget::customContextMenuRequested, this, &EditingWindow::keyFrameContextMenu);
    // A press on a key frame seeks to the frame number in its text unless the video is running,
    // then selects in the editor the hotspot of the object selected in the object list.
    connect(lvwKeyFrame_, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) {
        if (!videoLoaded_) return;
        std::int32_t f = item->text(0).toInt();
        if (video_->CurrentState() != VideoDisplay::Running) GotoFrame(f);
        if (editor_) editor_->setSelectedItem(editor_->GetHotspotIndex(selectedObjectName(), QString()));
    });

    // The splitters: an invisible grip each, and a bar that follows the mouse while dragging.
    const auto grip = [this](QWidget* parent) {
        auto* g = new QWidget(parent);
        g->setCursor(Qt::SplitHCursor);
        g->installEventFilter(this);
        return g;
    };
    // The bar is hidden until a press on its grip shows it; it marks where the splitter will go
    // while the mouse moves.
    const auto bar = [](QWidget* parent) {
        auto* b = new QWidget(parent);
        b->setAutoFillBackground(true);
        b->setBackgroundRole(QPalette::Dark);
        b->hide();
        return b;
    };
    ImgMainSplit_ = grip(this);
    PicMainSplit_ = bar(this);
    imgSplitter_ = grip(pnlObject_);
    picSplitter_ = bar(pnlObject_);
    layPlayControls();
}

// The connection is kept in editorEvents_ so the destructor can drop it; without an editor there
// are no hotspot events to hear.
void EditingWindow::connectEditor()
{
    if (!editor_) return;
    zeledit::ZelEditEventHandlers h;
    h.hotSpotSelected = [this](std::int16_t button, std::int16_t, zeledit::I_cHotSpot* spot) { ZelEdit_Hotspotselected(button, spot); };
    h.hotSpotMoved = [this](zeledit::I_cHotSpot* spot) { ZelEdit_HotSpotMoved(spot); };
    editorEvents_ = EventConnection(editor_.get(), zeledit::DIID___cZelEdit, zeledit::makeEventSink(std::move(h)).get());
}

// --- Layout ------------------------------------------------------------------------------------

void EditingWindow::resizeEvent(QResizeEvent*)
{
    // Laying the video out pauses it: while previewing, that is the whole Pause command, so the
    // preview never waits on a video that no longer plays.
    if (IsRunMode) QMetaObject::invokeMethod(this, [this] { if (IsRunMode) mn_Run_Click(2); }, Qt::QueuedConnection);
    // Inside the MDI area it is the sub-window that gets minimized, so its state is the one read.
    const QWidget* sub = parentWidget() ? parentWidget() : this;
    if (!sub->isMinimized()) {
        const int t = std::max(twipsX(), 1);
        // The layout gets the window's size in twips (pixels times t) and the video's own size,
        // and fits the panes to both; a minimized window keeps its last layout.
        layout_.resize(geometry_, QSize(width() * t, height() * t), video_->videoSize());
    }
    applyGeometry();
    // The frame's next new window takes this one's state.
    frame_.DefaultWindowState = sub->isMinimized() ? 1 : sub->isMaximized() ? 2 : 0;
}

void EditingWindow::activate()
{
    for (int i = 3; i <= 5; ++i) frame_.toolButton(i)->setEnabled(videoLoaded_);
}

// `x` is the main splitter's new left edge in twips; the layout limits it and the bar is moved to
// the result.
void EditingWindow::MainSizeControls(int x)
{
    const int t = std::max(twipsX(), 1);
    geometry_.PicMainSplit.moveLeft(layout_.MainSizeControls(geometry_, x, width() * t, video_->videoSize()));
    applyGeometry();
}

void EditingWindow::splitterDown(bool main)
{
    const QRect& grip = main ? geometry_.ImgMainSplit : geometry_.imgSplitter;
    QRect& bar = main ? geometry_.PicMainSplit : geometry_.picSplitter;
    // The bar starts over its grip, the main one at half the grip's width, and 20 twips shorter
    // than the grip.
    bar = QRect(grip.left(), grip.top(), main ? grip.width() / 2 : grip.width(), grip.height() - 20);
    QWidget* w = main ? PicMainSplit_ : picSplitter_;
    w->setGeometry(toPixels(bar));
    w->raise();
    w->show();
    SplitterDragging = true;
}

void EditingWindow::splitterMove(bool main, int x)
{
    if (!SplitterDragging) return;
    const int t = std::max(twipsX(), 1);
    if (main) {
        // `x` is the mouse offset inside the grip in twips; adding the grip's left edge gives the
        // window coordinate, which the layout keeps within the window's width.
        geometry_.PicMainSplit.moveLeft(layout_.mainSplitterBar(x + geometry_.ImgMainSplit.left(), width() * t));
        PicMainSplit_->setGeometry(toPixels(geometry_.PicMainSplit));
    } else {
        geometry_.picSplitter.moveLeft(
            EditorLayout::listSplitterBar(x + geometry_.imgSplitter.left(), geometry_.pnlObject.width()));
        picSplitter_->setGeometry(toPixels(geometry_.picSplitter));
    }
}

void EditingWindow::splitterUp(bool main)
{
    // Releasing the main splitter resizes the panes around its bar; releasing the list splitter
    // divides the object pane between its two lists at its bar. Either way the bar is hidden and
    // the drag ends.
    if (main) {
        MainSizeControls(geometry_.PicMainSplit.left());
    } else {
        layout_.SizeControls(geometry_, geometry_.picSplitter.left());
        applyGeometry();
    }
    (main ? PicMainSplit_ : picSplitter_)->hide();
    SplitterDragging = false;
}

bool EditingWindow::splitterMouse(QObject* watched, QEvent* event)
{
    if (watched != ImgMainSplit_ && watched != imgSplitter_) return false;
    const bool main = watched == ImgMainSplit_;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        splitterDown(main);
        return true;
    case QEvent::MouseMove:
        // The mouse position in pixels is turned into twips: 12.4 pixels at 15 twips per pixel is
        // 186.
        splitterMove(main, int(std::lround(static_cast<QMouseEvent*>(event)->position().x() * std::max(twipsX(), 1))));
        return true;
    case QEvent::MouseButtonRelease:
        splitterUp(main);
        return true;
    default:
        return false;
    }
}

void EditingWindow::showEvent(QShowEvent*)
{
    // The property marks a sub-window already watched, so showing the window again does not
    // connect a second time.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->property("zmWatched").toBool()) {
        sub->setProperty("zmWatched", true);
        // Heard by the frame, which stops hearing before its windows go with it.
        connect(sub, &QMdiSubWindow::windowStateChanged, &frame_, [frame = &frame_](Qt::WindowStates, Qt::WindowStates now) {
            // The same coding as resizeEvent: 1 minimized, 2 maximized, 0 normal.
            frame->DefaultWindowState = (now & Qt::WindowMinimized) ? 1 : (now & Qt::WindowMaximized) ? 2 : 0;
        });
    }
    applyGeometry();
}

// geometry_ holds every pane in twips; each one is converted here and set on its widget.
void EditingWindow::applyGeometry()
{
    pnlVideo_->setGeometry(toPixels(geometry_.pnlVideo));
    picVideoBack_->setGeometry(toPixels(geometry_.picVideoBack));
    video_->setGeometry(toPixels(geometry_.videoArea));
    pnlControl_->setGeometry(toPixels(geometry_.pnlControl));
    pnlPlaySpeed_->setGeometry(toPixels(geometry_.pnlPlaySpeed));
    pnlObject_->setGeometry(toPixels(geometry_.pnlObject));
    lblObject_->setGeometry(toPixels(geometry_.lblObject));
    lvwObject_->setGeometry(toPixels(geometry_.lvwObject));
    lblKeyFrame_->setGeometry(toPixels(geometry_.lblKeyFrame));
    lvwKeyFrame_->setGeometry(toPixels(geometry_.lvwKeyFrame));
    // The grips lie over the panes' edges, the bars over everything.
    for (auto [w, r] : {std::pair{ImgMainSplit_, geometry_.ImgMainSplit}, std::pair{PicMainSplit_, geometry_.PicMainSplit},
                        std::pair{imgSplitter_, geometry_.imgSplitter}, std::pair{picSplitter_, geometry_.picSplitter}}) {
        w->setGeometry(toPixels(r));
        w->raise();
    }
    // Until a video is loaded the canvas keeps its scale. Afterwards, for a 352 by 288 video, the
    // canvas spans 0 to 352 across and 0 to 288 down at any displayed size.
    if (Canvas* c = video_->canvas(); c && videoLoaded_) {
        // The drawing surface measures in pixels of the video's own size at any displayed size.
        const QSize source = video_->videoSize();
        c->setScaleLeft(0);
        c->setScaleTop(0);
        c->setScaleWidth(source.width());
        c->setScaleHeight(source.height());
    }
}

// Each text is measured in its own widget's font, so the layout follows the fonts in use. The
// design sizes of the two panes, from a default EditorGeometry, bound the layout. The resulting
// pane sizes go back into geometry_ in twips: 200 pixels at 15 twips per pixel is 3000.
void EditingWindow::layPlayControls()
{
    const auto advance = [](const QWidget* w, const QString& text) { return w->fontMetrics().horizontalAdvance(text); };
    PlayControlTexts texts;
    for (std::size_t i = 0; i < btnPlay_.size(); ++i) texts.play[i] = advance(btnPlay_[i], btnPlay_[i]->text());
    texts.playSpeed = advance(lblPlaySpeed_, lblPlaySpeed_->text());
    texts.slow = advance(Label3_, Label3_->text());
    texts.fast = advance(Label2_, Label2_->text());
    texts.goToFrame = advance(Label1_, Label1_->text());
    texts.track = advance(btnTracer_, btnTracer_->text());
    texts.refresh = advance(RefreshCommand_, RefreshCommand_->text());
    texts.lineHeight = lblPlaySpeed_->fontMetrics().height();
    const EditorGeometry design;
    const QRect control = toPixels(design.pnlControl);
    const PlayControlGeometry g = zm::maker::layPlayControls(control.size(), toPixels(design.pnlPlaySpeed).height(), texts);
    for (std::size_t i = 0; i < btnPlay_.size(); ++i) btnPlay_[i]->setGeometry(g.btnPlay[i]);
    sldVideoPosition_->setGeometry(g.sldVideoPosition);
    for (auto [w, r] : {std::pair<QWidget*, QRect>{lblPlaySpeed_, g.lblPlaySpeed}, {sldPlaySpeed_, g.sldPlaySpeed}, {Label3_, g.Label3},
                        {Label2_, g.Label2}, {btnTracer_, g.btnTracer}, {Label1_, g.Label1}, {txtFrame_, g.txtFrame},
                        {RefreshCommand_, g.RefreshCommand}})
        w->setGeometry(r);
    // The panes' sizes in the window's model: the video pane's minimum width follows the play control pane's.
    const int t = std::max(twipsX(), 1);
    geometry_.pnlControl.setSize(g.pnlControl * t);
    geometry_.pnlPlaySpeed.setSize(g.pnlPlaySpeed * t);
}

QWidget* EditingWindow::videoPane()
{
    return video_;
}

// A snapshot of the open video for callers outside the window; frames and rate come from the
// values onOpenComplete worked out.
VideoFacts EditingWindow::videoFacts()
{
    VideoFacts f;
    f.currentState = video_->CurrentState();
    f.fileName = video_->FileName();
    f.duration = video_->Duration();
    f.width = video_->videoSize().width();
    f.height = video_->videoSize().height();
    f.frames = gVideoFrames;
    f.frameRate = gVideoFrameRate;
    return f;
}

// --- Document ----------------------------------------------------------------------------------

ComPtr<zmdata::_cZmFile> EditingWindow::zmfile()
{
    // Created on first use and then kept for the window's life, so every later caller gets the
    // same document.
    if (!file_) file_ = newContentDocument();
    return file_;
}

// The object list is filled only after a read that succeeded.
bool EditingWindow::FileRead(const QString& path)
{
    const auto file = zmfile();
    if (!file || !readContentFile(*file, path)) return false;
    FillObjectList();
    return true;
}

void EditingWindow::recordVideoFacts()
{
    const auto file = zmfile();
    // Duration, frame rate and size are written into the document as the video reports them.
    const double perFrame = video_->secondsPerFrame();
    const QSize size = video_->videoSize();
    file->SetVideoDuration(float(video_->Duration()));
    // The frame rate is written only when the display knows a frame's duration: 0.04 seconds per
    // frame gives 25.
    if (perFrame > 0) file->SetVideoFrameRate(float(1.0 / perFrame));
    // The size is clamped to the document's 16-bit fields: a width of 40000 is stored as 32767.
    file->SetVideoWidth(std::int16_t(std::clamp(size.width(), 0, 32767)));
    file->SetVideoHeight(std::int16_t(std::clamp(size.height(), 0, 32767)));
}

// The name is set before the video facts and the save, so the document saves under the new name.
// SaveChecked is used because Save returns 0 whatever happens.
bool EditingWindow::FileWrite(const QString& name)
{
    const auto file = zmfile();
    file->SetFileName(name);
    if (videoLoaded_) recordVideoFacts();
    // The content library reports a failed write itself; the result tells the caller.
    return succeeded(file->SaveChecked());
}

void EditingWindow::FileSaveProc()
{
    // A document without a name of its own, or one flagged to ask for a name, is saved through
    // Save As.
    if (IsUntitled || bPromptSaveAs) {
        FileSaveAsProc();
        return;
    }
    FileWrite(zmfile()->FileName());
}

bool EditingWindow::FileSaveAsProc()
{
    // The dialog runs an event loop of its own; the guard makes a close that arrives meanwhile
    // wait until this command returns.
    const BusyGuard busy(busy_);
    FileDialogRequest request;
    request.title = QStringLiteral("Save Zelmarin File As");
    request.filter = QStringLiteral("Zelmarin (*.zmf)|*.zmf");
    // A new name is the point of Save As: the file need not exist (the dialog asks before
    // replacing one).
    const auto chosen = Prompts::current().saveFile(request);
    if (!chosen || chosen->isEmpty()) return false;
    const bool written = FileWrite(*chosen);
    // A name that could not be written stays the document's untitled state.
    if (written) {
        IsUntitled = false;
        bPromptSaveAs = false;
    }
    // The caption, title and recent-file list take the chosen name whether or not the write
    // succeeded; only the untitled flags wait for a write that succeeded.
    frame_.setCaption(kFrameDesignCaption);
    setWindowTitle(kSavedAsCaptionPrefix + *chosen);
    frame_.RecentFiles.SetRecentFile(*chosen);
    frame_.UpdateRecentfileMenu();
    return written;
}

int EditingWindow::msgBox(const QString& text, int style, const QString& title)
{
    // Each box shown through this method counts as a running command, so a close that arrives
    // while it is open is kept until it returns.
    const BusyGuard busy(busy_);
    return zm::msgBox(text, style, title);
}

void EditingWindow::FileCloseProc()
{
    // Within the MDI area the sub-window is closed, which sends the close to closeEvent here.
    if (parentWidget()) parentWidget()->close();
    else close();
}

void EditingWindow::openRecentFile(int index)
{
    const QString path = frame_.RecentFiles.at(index);
    // The exact file, not a pattern a directory search would match.
    if (QFileInfo(path).isFile()) frame_.FileOpenProc(path);
    else msgBox(QLatin1Char('"') + path + QStringLiteral("\" doesn't exist."), vbCritical, kAppTitle);
}

void EditingWindow::closeEvent(QCloseEvent* e)
{
    // The close is ignored first, so each early return below keeps the window; only the last line
    // accepts it.
    e->ignore();
    // A close, of the window or of the program, while a command of the window runs beneath this
    // handler comes back once the outermost one has returned: deleting the window now would
    // leave that command running on a freed window.
    const auto replay = [this, program = frame_.closing()] {
        if (program) frame_.close();
        else FileCloseProc();
    };
    // A seek waiting for its frame, or tracking, runs a wait beneath this handler, which must end
    // before the window can go.
    const bool waiting = deadMan_.IsDead() || tracking_;
    // A close already kept will come back when the outermost command returns; this one adds
    // nothing.
    if (busy_.closeDeferred()) return;
    if (video_->CurrentState() == VideoDisplay::Running) {
        msgBox(QStringLiteral("You must first pause the video before you can exit."), vbInformation, QStringLiteral("Before Exit"));
        return;
    }
    // Beneath a box or a dialog the questions wait too: they are asked when the close comes back.
    if (!waiting && BusyGuard::defer(busy_, replay)) return;
    const auto file = zmfile();
    if (file && file->Changed()) {
        const int answer = msgBox(QStringLiteral("Save changes to '%1'?").arg(file->FileName()), vbYesNoCancel | vbExclamation, kAppTitle);
        if (answer == vbCancel) return;
        if (answer == vbYes) {
            FileSaveProc();
            // A save that failed or was cancelled keeps the window, so nothing is lost.
            if (file->Changed()) return;
        }
    }
    // With a wait beneath it, the user confirms first; the wait and the tracking are then stopped
    // and the close is kept for replay, so the window goes only after the wait has returned.
    if (waiting) {
        if (msgBox(QStringLiteral("DMan: Do you really want to quit?"), vbYesNo | vbInformation, kAppTitle) != vbYes) return;
        // The wait beneath this handler must end first: stop it and close once it has returned.
        deadMan_.ComeBackToLive();
        trackStop_ = true;
        BusyGuard::defer(busy_, replay);
        return;
    }
    // The video is stopped and its file released before the close is accepted.
    if (video_->CurrentState() != VideoDisplay::NoMedia) video_->Stop();
    video_->setFileName(QString());
    e->accept();
}

// --- Video -------------------------------------------------------------------------------------

void EditingWindow::OpenVideoProc(const QString& givenPath)
{
    // An empty path means the user picks the file; dialogChoice_ remembers that, because only a
    // picked file sets VideoURL and leads to the Video URL question in onOpenComplete.
    const BusyGuard busy(busy_);
    QString path = givenPath;
    dialogChoice_ = false;
    if (path.isEmpty()) {
        dialogChoice_ = true;
        QSettings settings;
        FileDialogRequest request;
        request.title = QStringLiteral("Open Video File");
        request.filter = QStringLiteral("Video (*.mpg;*.avi;*.mov;*.dat)|*.mpg;*.avi;*.mov;*.dat|All Files (*.*)|*.*");
        request.directory = settings.value(QStringLiteral("Video/Path")).toString();
        const auto chosen = Prompts::current().openFile(request);
        if (!chosen || chosen->isEmpty()) return;
        const qint64 length = QFileInfo(*chosen).size();
        // videoFileLength_ is 0 until a video has been opened. After that, a file of another size,
        // say 900000 bytes against 1048576, is asked about before it replaces the design-time
        // video.
        if (videoFileLength_ != 0 && videoFileLength_ != length) {
            const QString q = QStringLiteral("Warning: '") + *chosen + QStringLiteral("' is not consistent with the current content file.\r") +
                              QStringLiteral("If it is opened, it'll be set as the default design-time video.\rOpen it?");
            if (msgBox(q, vbYesNo | vbExclamation, kAppTitle) != vbYes) return;
        }
        // The directory is stored without a trailing slash: "/media/clips/" is stored as
        // "/media/clips".
        settings.setValue(QStringLiteral("Video/Path"), DirOfPath(*chosen).chopped(DirOfPath(*chosen).endsWith(QLatin1Char('/')) ? 1 : 0));
        path = *chosen;
    }
    // The design-time video is always the opened path; VideoURL changes only when the user picked
    // the file.
    zmfile()->SetDesignTimeVideo(path);
    if (dialogChoice_) zmfile()->SetVideoURL(path);
    if (editor_) editor_->Clear();
    // The wait cursor lasts until onOpenComplete or onOpenError removes it.
    setCursor(Qt::WaitCursor);
    video_->setFileName(path);
}

void EditingWindow::bindCanvas()
{
    // Opening a video may give the display a new canvas; comparing against boundCanvas_ connects
    // each canvas only once.
    Canvas* c = video_->canvas();
    if (!c || c == boundCanvas_) return;
    boundCanvas_ = c;
    connect(c, &Canvas::mouseDown, this, [this](int b, int s, double x, double y) { canvasMouse(0, b, s, x, y); });
    connect(c, &Canvas::mouseMove, this, [this](int b, int s, double x, double y) { canvasMouse(1, b, s, x, y); });
    connect(c, &Canvas::mouseUp, this, [this](int b, int s, double x, double y) { canvasMouse(2, b, s, x, y); });
    c->installEventFilter(this);
    // The editor draws on the canvas through its native handle.
    if (editor_) editor_->SetWindow(Variant(std::int32_t(c->handle())));
    deadMan_.HowToDie(c, 500);
}

void EditingWindow::onOpenComplete()
{
    const BusyGuard busy(busy_);
    unsetCursor();
    const double perFrame = video_->secondsPerFrame();
    // A file with no picture height or no frame duration is reported as no video, not opened.
    if (video_->videoSize().height() <= 0 || !(perFrame > 0)) {
        onOpenError(VideoDisplay::ErrorNoVideo, QString());
        return;
    }
    bindCanvas();
    videoLoaded_ = true;
    activate();
    // The file's size in bytes, held at INT32_MAX for larger files; OpenVideoProc compares the
    // next video against it.
    videoFileLength_ = std::int32_t(std::min<qint64>(QFileInfo(video_->FileName()).size(), INT32_MAX));
    // The count worked out from duration and frame time gives way to the media graph's own count
    // whenever the graph reports one above zero.
    gVideoFrames = FrameArithmetic::frameCount(video_->Duration(), perFrame);
    // The media layer counts the frames it can show; the last one is the last frame reachable.
    if (const auto graph = video_->FilterGraph().query<IMediaGraph>(); graph && graph->frameCount() > 0)
        gVideoFrames = std::int32_t(std::min<std::int64_t>(graph->frameCount(), INT32_MAX));
    videoDuration_ = float(video_->Duration());
    // The rate is rounded to the nearest whole number: 1 / 0.04 = 25 gives 25, and 29.97 frames
    // per second gives floor(30.47) = 30.
    gVideoFrameRate = std::int16_t(std::floor(1.0 / perFrame + 0.5));
    sldVideoPosition_->setRange(1, std::max(gVideoFrames, 1));
    recordVideoFacts();
    if (editor_) editor_->setEditEnabled(true);
    // A call with no event lays the panes out again now that the video's size is known; the
    // handler never reads its argument.
    resizeEvent(nullptr);
    std::int32_t first = 1;
    GotoFrame(first);
    enablePlayControls(true);
    // exchange clears the flag, so the question is asked once per picked file.
    if (std::exchange(dialogChoice_, false)) {
        const QString q = QStringLiteral("It is often the case that the Zelmarin Player refers to the associated video in a way different from the Maker. "
                                         "Since the Player uses Video URL to locate the video, Video URL must be set properly so that the Player can find the video.") +
                          QStringLiteral("\r\n\r\nVideo URL is not set now. Do you want to set the URL now?");
        if (msgBox(q, vbYesNo | vbInformation, QStringLiteral("Setting Video URL")) == vbYes) frame_.dialogs().showVideoInfo(this);
    }
}

void EditingWindow::onOpenError(std::int16_t code, const QString& description)
{
    unsetCursor();
    for (int i = 3; i <= 5; ++i) frame_.toolButton(i)->setEnabled(false);
    RefreshCommand_->setEnabled(false);
    // When the display holds no file name, the document's design-time video names the file in the
    // message.
    const QString name = video_->FileName().isEmpty() ? zmfile()->DesignTimeVideo() : video_->FileName();
    switch (code) {
    case VideoDisplay::ErrorMissingFile:
    case VideoDisplay::ErrorUndecodable:
        msgBox(QStringLiteral("Can't open the video \"") + zmfile()->DesignTimeVideo() + QStringLiteral("\".\r\nIt's either missing or corrupt"), vbCritical, kAppTitle);
        break;
    // A superseded open shows nothing.
    case VideoDisplay::ErrorSuperseded: break;
    case VideoDisplay::ErrorNoVideo:
        msgBox(QLatin1Char('"') + name + QStringLiteral("\" is not a valid video file,\ror its format is not supported in this version."), vbCritical, kAppTitle);
        break;
    default: msgBox(description, vbCritical, kAppTitle); break;
    }
    // A window that had a video keeps it working.
    if (videoLoaded_) RefreshCommand_->setEnabled(true);
}

void EditingWindow::onStateChange(std::int32_t oldState, std::int32_t newState)
{
    // A video that stops by itself while running is taken through the Pause command, so the
    // buttons, pen and hotspots go back to the paused state.
    if (oldState == VideoDisplay::Running && newState == VideoDisplay::Stopped) mn_Run_Click(2);
}

void EditingWindow::enablePlayControls(bool on)
{
    pnlControl_->setEnabled(on);
    for (auto* b : btnPlay_) b->setEnabled(on);
    txtFrame_->setEnabled(on);
    RefreshCommand_->setEnabled(on);
    // Items 1 to 4 match mn_Run_Click's commands; items not created are skipped.
    for (int i = 1; i <= 4; ++i)
        if (runItems_[i]) runItems_[i]->setEnabled(on);
}

// --- Positioning -------------------------------------------------------------------------------

std::int32_t EditingWindow::GetFrame() const
{
    // 0 when no video is open; callers that need a real frame raise it to at least 1.
    if (video_->FileName().isEmpty()) return 0;
    return FrameArithmetic::frameAt(video_->CurrentPosition(), video_->secondsPerFrame());
}

bool EditingWindow::SetFrame(std::int32_t& frame)
{
    // The frame is clamped in place, so the caller learns which frame was asked for; the seek goes
    // to the start of that frame, and the result says whether that frame got shown.
    const BusyGuard busy(busy_);
    frame = FrameArithmetic::clamp(frame, gVideoFrames);
    const double perFrame = video_->secondsPerFrame();
    const float pos = FrameArithmetic::startOf(frame, perFrame);
    deadMan_.HowToDie(video_->canvas(), 500);
    const bool shown = deadMan_.YouAreDead(video_, pos);
    if (editor_) editor_->SavePicture();
    return shown;
}

void EditingWindow::resetHotspots(std::int32_t frame)
{
    if (!editor_) return;
    const auto objects = zmfile()->Objects();
    editor_->Reset(objects.get(), frame);
    editor_->Draw();
    // No outline is selected now, so no handle lies under the pointer: a handle's pointer left
    // from before would make the next press resize nothing instead of selecting.
    if (Canvas* c = video_->canvas(); c && c->mousePointer() != Canvas::PointerCross) c->setMousePointer(Canvas::PointerDefault);
}

// When the seek is not shown, `frame` is set to the frame on screen, so slider, text and hotspots
// agree with the picture. With no video open GetFrame is 0, and frame 1 is used.
void EditingWindow::GotoFrame(std::int32_t& frame)
{
    const bool shown = SetFrame(frame);
    // A refused or failed seek leaves the frame that is shown: its hotspots are the ones drawn.
    const std::int32_t drawn = shown ? frame : std::max(GetFrame(), 1);
    if (!shown) frame = drawn;
    resetHotspots(drawn);
    // Blocked so the slider does not seek again through positionSliderMoved.
    const QSignalBlocker block(sldVideoPosition_);
    sldVideoPosition_->setValue(drawn);
    txtFrame_->setText(QString::number(drawn));
}

// Seeks the frame already shown again and runs pending events so it is drawn, then marks the
// hotspot the editor has selected; a SelectedItem of 0 means none.
void EditingWindow::VideoRefreshProc()
{
    if (!videoLoaded_) return;
    const BusyGuard busy(busy_);
    std::int32_t f = GetFrame();
    GotoFrame(f);
    Pump::run();
    if (editor_ && editor_->SelectedItem() > 0) {
        Variant item;
        if (succeeded(editor_->HotSpots()->Item(Variant(std::int32_t(editor_->SelectedItem())), &item)))
            if (auto spot = item.asUnknown().query<zeledit::I_cHotSpot>()) spot->Mark();
    }
}

// Direction 1 steps back, any other value forward. Unlinked hotspots are removed from the editor
// before the step.
void EditingWindow::VideoStepProc(int direction)
{
    if (!videoLoaded_) return;
    const std::int32_t now = GetFrame();
    if (direction == 1) {
        if (now > 1) {
            if (editor_) editor_->RemoveUnlinkedHotspots();
            // A held Back step jumps twice the speed setting: at frame 50 with speed 3 it goes to
            // 44. From frame 4 that would be -2, so it stops at frame 1.
            std::int32_t target = StepHeld ? now - 2 * sldPlaySpeed_->value() : now - 1;
            if (target < 1) target = 1;
            GotoFrame(target);
        }
    } else {
        if (editor_) editor_->RemoveUnlinkedHotspots();
        // The forward step stops at the video's last frame.
        std::int32_t target = FrameArithmetic::clamp(std::int64_t(now) + 1, gVideoFrames);
        GotoFrame(target);
    }
    // After a step the dotted editing pen is back.
    setEditorPen(false);
}

void EditingWindow::setEditorPen(bool running)
{
    Canvas* c = video_->canvas();
    if (!c) return;
    // While running, outlines are drawn solid in white with an XOR pen; when paused, dotted with a
    // not-merge pen in the button text color.
    if (running) {
        c->setDrawMode(Canvas::DrawXorPen);
        c->setDrawStyle(Canvas::StyleSolid);
        c->setForeColor(Qt::white);
    } else {
        c->setDrawMode(Canvas::DrawNotMergePen);
        c->setDrawStyle(Canvas::StyleDot);
        c->setForeColor(palette().color(QPalette::ButtonText));
    }
}

void EditingWindow::typeFrame(const QString& text)
{
    std::int32_t f = FrameArithmetic::typedFrame(text, gVideoFrames);
    GotoFrame(f);
    // The box shows the frame that was actually reached and is selected, so the next typed number
    // replaces it.
    txtFrame_->setText(QString::number(GetFrame()));
    txtFrame_->selectAll();
}

void EditingWindow::positionSliderMoved(int value)
{
    // The guard stops a nested move: the seek can run events while it waits, and a slider value
    // changed meanwhile would start a second seek inside the first.
    if (sliderGuard_ || !videoLoaded_) return;
    sliderGuard_ = true;
    std::int32_t f = FrameArithmetic::clamp(value, gVideoFrames);
    GotoFrame(f);
    sliderGuard_ = false;
}

// The guard keeps a redraw that arrives while one runs from starting another; the slider is
// blocked so setting it seeks nothing.
void EditingWindow::onRedrawHots()
{
    if (redrawGuard_) return;
    redrawGuard_ = true;
    const std::int32_t f = GetFrame();
    {
        const QSignalBlocker block(sldVideoPosition_);
        sldVideoPosition_->setValue(f);
    }
    resetHotspots(f);
    txtFrame_->setText(QString::number(GetFrame()));
    redrawGuard_ = false;
}

// Commands: 1 runs the preview, 2 pauses, 3 steps back, 4 steps forward. Before each one, tool
// buttons 5, 3 and 4 are unchecked and the editor's current shape is reset; without a video
// nothing else happens.
void EditingWindow::mn_Run_Click(int index)
{
    const BusyGuard busy(busy_);
    for (int i : {5, 3, 4}) frame_.toolButton(i)->setChecked(false);
    if (editor_) editor_->setCurShape(0);
    deadMan_.HowToDie(video_->canvas(), 300);
    if (!videoLoaded_) return;
    switch (index) {
    case 1: {
        // A run is refused while a seek still waits for its frame, and while one already runs.
        if (deadMan_.IsDead() || IsRunMode) return;
        if (editor_) editor_->RemoveUnlinkedHotspots();
        IsRunMode = true;
        btnTracer_->setEnabled(false);
        setEditorPen(true);
        btnPlay_[0]->setText(QStringLiteral("Pause"));
        btnPlay_[0]->setToolTip(QStringLiteral("Pause"));
        // During a held step the Back and Step buttons stay enabled.
        if (!StepHeld) {
            btnPlay_[1]->setEnabled(false);
            btnPlay_[2]->setEnabled(false);
        }
        deadMan_.ToggleTimeOut(false);
        // A run the display refuses goes through the Pause command, which restores the Play
        // caption and the buttons.
        if (failed(video_->Run())) {
            mn_Run_Click(2);
            return;
        }
        deadMan_.YouAreDead(nullptr, -1);
        break;
    }
    case 2: {
        if (Canvas* c = video_->canvas()) c->setDrawMode(Canvas::DrawNotMergePen);
        video_->Pause();
        // Events are run after the pause and before GetFrame reads the position.
        Pump::run();
        deadMan_.ToggleTimeOut(true);
        deadMan_.ComeBackToLive();
        IsRunMode = false;
        const std::int32_t f = GetFrame();
        {
            const QSignalBlocker block(sldVideoPosition_);
            sldVideoPosition_->setValue(f);
        }
        // The hotspots are set again for the frame the video stopped on.
        if (editor_) editor_->Reset(zmfile()->Objects().get(), f);
        setEditorPen(false);
        btnPlay_[0]->setText(QStringLiteral("Play"));
        btnPlay_[0]->setToolTip(QStringLiteral("Play"));
        btnPlay_[1]->setEnabled(true);
        btnPlay_[2]->setEnabled(true);
        break;
    }
    case 3: VideoStepProc(1); break;
    case 4: VideoStepProc(2); break;
    default: break;
    }
}

// --- Press and hold ----------------------------------------------------------------------------

void EditingWindow::setHoldClock(std::unique_ptr<HoldClock> clock)
{
    clock_ = std::move(clock);
}

// A press does one step. If the button is still held after 500 ms, the hold begins: Step plays the
// video until the release, while Back repeats back steps every 200 ms, each of twice the speed
// setting. A release within 500 ms leaves one single step.
void EditingWindow::stepButtonDown(int index)
{
    if (index != 1 && index != 2) return;
    const BusyGuard busy(busy_);
    buttonHeld_ = true;
    mn_Run_Click(index == 1 ? 3 : 4);
    // The wait runs events, so the release arrives through eventFilter and stepButtonUp while this
    // call still waits; the guard keeps a close from deleting the window meanwhile.
    clock_->sleep(500, [this] { return !buttonHeld_; });
    if (!buttonHeld_) return;
    StepHeld = true;
    if (index == 2) {
        mn_Run_Click(1);
        return;
    }
    while (buttonHeld_) {
        mn_Run_Click(3);
        clock_->sleep(200, [this] { return !buttonHeld_; });
    }
}

// Ending a hold pauses the video, whether Step had played it or Back had stepped; a plain click
// ends with buttonHeld_ cleared only.
void EditingWindow::stepButtonUp(int index)
{
    if (index != 1 && index != 2) return;
    buttonHeld_ = false;
    if (StepHeld) mn_Run_Click(2);
    StepHeld = false;
}

bool EditingWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Splitter grips come first; their mouse events are used up there.
    if (splitterMouse(watched, event)) return true;
    const auto type = event->type();
    // The handlers below read presses and releases only; other events are no QMouseEvent.
    const auto* me = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ? static_cast<QMouseEvent*>(event) : nullptr;
    for (int i = 1; i <= 2 && me; ++i) {
        if (watched != btnPlay_[i]) continue;
        if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton && btnPlay_[i]->isEnabled()) {
            btnPlay_[i]->setDown(true);
            stepButtonDown(i);
            return true;
        }
        if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            btnPlay_[i]->setDown(false);
            stepButtonUp(i);
            return true;
        }
    }
    // The slider's presses and releases go to SliderDrag but are not used up, so the slider still
    // handles them itself.
    if (watched == sldVideoPosition_ && me && me->button() == Qt::LeftButton) {
        if (type == QEvent::MouseButtonPress) sliderDrag_->press();
        else sliderDrag_->release();
    }
    if (watched == txtFrame_) {
        // On focus the box shows the current frame; selectAll is queued so it runs after the line
        // edit's own handling of the focus and the click.
        if (type == QEvent::FocusIn) {
            txtFrame_->setText(QString::number(GetFrame()));
            QMetaObject::invokeMethod(txtFrame_, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (type == QEvent::KeyPress) {
            const auto* ke = static_cast<QKeyEvent*>(event);
            // Return or Enter jumps to the typed frame and is used up, so the key goes nowhere
            // else.
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                typeFrame(txtFrame_->text());
                return true;
            }
        }
    }
    // A double-click on the bound canvas goes to canvasDoubleClick and goes no further.
    if (watched == boundCanvas_ && type == QEvent::MouseButtonDblClick) {
        canvasDoubleClick();
        return true;
    }
    return DocumentWindow::eventFilter(watched, event);
}

}  // namespace zm::maker
