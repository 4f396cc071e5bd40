#pragma once
// The editing window: the authoring program's document window. It shows the document's video
// through its video display control, lets the author draw hotspots on the canvas over it through
// the hotspot editor, lists the objects and key frames, turns hotspots into key frames, tracks
// them, previews the content and saves the document.

#include "maker/editor/BusyGuard.h"
#include "maker/editor/EditorLayout.h"
#include "maker/editor/ObjectListView.h"
#include "maker/editor/RepaintWait.h"
#include "maker/editor/UndoList.h"
#include "maker/shell/DocumentWindow.h"
#include "platform/automation/Events.h"
#include "platform/system/Prompts.h"

#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

namespace zm::maker {

class FrameWindow;
class SliderDrag;
class VideoDisplay;
class cZelmarin;

// How press-and-hold measures and waits; tests put a fake clock in its place.
class HoldClock {
public:
    virtual ~HoldClock() = default;
    // Waits `ms` milliseconds, letting window events run, or until `stop` answers true.
    virtual void sleep(int ms, const std::function<bool()>& stop) = 0;
};

class EditingWindow : public DocumentWindow {
    Q_OBJECT
public:
    explicit EditingWindow(FrameWindow& frame);
    ~EditingWindow() override;
    // Makes the frame open every document in an editing window.
    static void install(FrameWindow& frame);
    // The window's own size: a window in the normal state opens at it.
    QSize sizeHint() const override { return {760, 460}; }

    // --- DocumentWindow -------------------------------------------------------------------------
    ComPtr<zmdata::_cZmFile> zmfile() override;
    bool FileRead(const QString& path) override;
    void setPromptSaveAs(bool ask) override { bPromptSaveAs = ask; }
    void setIsUntitled(bool untitled) override { IsUntitled = untitled; }
    void FileSaveProc() override;
    void FillObjectList() override;
    void OpenVideoProc(const QString& path) override;
    ComPtr<zeledit::I_cZelEdit> ZelEdit() override { return editor_; }
    QList<QMenu*> menus() override { return menus_; }
    RecentMenus* recentMenus() override { return recent_; }
    QWidget* videoPane() override;
    VideoFacts videoFacts() override;

    // --- Public state -----------------------------------------------------------------------------
    std::int32_t gVideoFrames = 0;
    std::int16_t gVideoFrameRate = 0;
    bool bPromptSaveAs = false;
    bool IsUntitled = false;
    bool IsRunMode = false;
    bool StepHeld = false;
    bool videoLoaded() const { return videoLoaded_; }
    RepaintWait& DeadMan() { return deadMan_; }
    UndoList& undoList() { return undo_; }
    // True while a command of the window runs (a close then waits for it).
    bool busy() const { return busy_.busy(); }

    // --- Document -------------------------------------------------------------------------------
    // Writes the document under `name` with the open video's facts; true when it was written.
    bool FileWrite(const QString& name);
    // Asks for a name and saves under it; true when the document was written.
    bool FileSaveAsProc();
    void FileCloseProc();
    void openRecentFile(int index);

    // --- Positioning ----------------------------------------------------------------------------
    std::int32_t GetFrame() const;
    // Seeks to `frame` (kept within the video) and waits for it; true when it was shown.
    bool SetFrame(std::int32_t& frame);
    void GotoFrame(std::int32_t& frame);
    void VideoRefreshProc();
    void VideoStepProc(int direction);
    void mn_Run_Click(int index);
    void typeFrame(const QString& text);  // the frame box's Enter
    void positionSliderMoved(int value);

    // --- Lists ----------------------------------------------------------------------------------
    void FillKeyFrameList(const QString& objName);
    void SelectItem(const QString& objName, std::int32_t frame);
    void DeleteSelectedKeyframes();
    QString selectedObjectName() const;

    // --- Hotspot and object commands -------------------------------------------------------------
    void ZelEdit_Hotspotselected(int button, zeledit::I_cHotSpot* hotSpot);
    void ZelEdit_HotSpotMoved(zeledit::I_cHotSpot* hotSpot);
    void addOutlineToObject(const QString& objName);  // hotspot menu "Add to '...'"
    void linkOutlineTo(const QString& target);        // hotspot sub-menu: a listed object
    QString linkOutlineToNewObject();                 // hotspot sub-menu: "New Object ..."
    void HotSpotDeleteProc();
    void markSelectedKeyFrame(bool endFrame);
    QString NewObjectProc();
    void DeleteObjectProc();
    // Renames an object under the window's name rules; false (reported) when refused.
    bool renameObject(const QString& oldName, const QString& typed);
    void RefineKeyFrames(const QString& objName, int tolerance);
    void editObjectProperties(const QString& objName);
    void createTestPage();
    // "Create RealVideo...": the export dialog for this document and its per-frame model.
    void FileExportStreamProc();
    QAction* exportItem() const { return fileExport_; }

    // --- Tracking -------------------------------------------------------------------------------
    // Tracks the selected linked hotspot forward until `lastFrame` (0: the video's end) or Stop.
    void TrackProc(std::int32_t lastFrame = 0);
    void stopTracking() { trackStop_ = true; }
    bool isTracking() const { return tracking_; }

    // --- Press and hold -------------------------------------------------------------------------
    void setHoldClock(std::unique_ptr<HoldClock> clock);
    void stepButtonDown(int index);
    void stepButtonUp(int index);

    // Controls, for the frame and tests.
    VideoDisplay* ActiveMovie1() const { return video_; }
    QTreeWidget* lvwObject() const { return lvwObject_; }
    QTreeWidget* lvwKeyFrame() const { return lvwKeyFrame_; }
    QLabel* lblKeyFrame() const { return lblKeyFrame_; }
    QSlider* sldVideoPosition() const { return sldVideoPosition_; }
    const SliderDrag& sliderDrag() const { return *sliderDrag_; }
    QSlider* sldPlaySpeed() const { return sldPlaySpeed_; }
    QLineEdit* txtFrame() const { return txtFrame_; }
    QPushButton* btnPlay(int i) const { return btnPlay_[i]; }
    QPushButton* btnTracer() const { return btnTracer_; }
    QMenu* menu(const QString& title) const;
    QMenu* hotspotMenu() const { return hotspotMenu_; }
    QMenu* videoMenu() const { return videoMenu_; }
    QMenu* objectMenu() const { return objectMenu_; }
    QMenu* keyFrameMenu() const { return keyFrameMenu_; }
    // Menus are prepared, then shown through this (tests look at them instead).
    std::function<void(QMenu&)> popup;
    const EditorGeometry& geometryModel() const { return geometry_; }
    // The main splitter dropped at x (twips of the window): the panes are laid out again.
    void MainSizeControls(int x);
    // The splitters' grips and their drag bars (shown only while dragging).
    QWidget* ImgMainSplit() const { return ImgMainSplit_; }
    QWidget* PicMainSplit() const { return PicMainSplit_; }
    QWidget* imgSplitter() const { return imgSplitter_; }
    QWidget* picSplitter() const { return picSplitter_; }
    // True while either splitter is being dragged.
    bool SplitterDragging = false;

signals:
    // Tracking progress: an outline was found in `frame`; while the run goes on it is shown over
    // the frame after it.
    void trackProgress(std::int32_t frame);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildPopups();
    void connectEditor();
    void bindCanvas();
    void applyGeometry();
    // Places the play-control panes' contents by their captions' sizes and sizes the panes.
    void layPlayControls();
    void setChanged() { zmfile()->SetChanged(true); }
    // The window's message boxes and pop-up menus count as its commands: a close that comes while
    // one is open waits for it. (The member hides the free msgBox inside the window.)
    int msgBox(const QString& text, int style = vbOKOnly, const QString& title = {});
    void showPopup(QMenu& menu);
    // The key-frame list's caption while it shows the key frames of `objName`.
    static QString keyFramesCaption(const QString& objName) { return QStringLiteral("Key Frames of \"") + objName + QLatin1Char('"'); }
    // The window became the frame's active one: the shape tools follow whether it has a video.
    void activate();
    void onOpenComplete();
    void onOpenError(std::int16_t code, const QString& description);
    void onStateChange(std::int32_t oldState, std::int32_t newState);
    void onRedrawHots();
    void resetHotspots(std::int32_t frame);
    void setEditorPen(bool running);
    void recordVideoFacts();
    void enablePlayControls(bool on);
    void keyFrameContextMenu(const QPoint& at);
    void objectContextMenu(const QPoint& at);
    void hotspotPopup(zeledit::I_cHotSpot* hotSpot);
    void videoPopup();
    void canvasMouse(int kind, int button, int shift, double x, double y);
    void canvasDoubleClick();
    // A splitter grip's mouse: press shows the bar over the grip, a move drags the bar only,
    // release lays the panes out at the bar. `x` is relative to the grip, in twips.
    void splitterDown(bool main);
    void splitterMove(bool main, int x);
    void splitterUp(bool main);
    bool splitterMouse(QObject* watched, QEvent* event);

    FrameWindow& frame_;
    BusyGuard::Nesting busy_{this};
    ComPtr<zmdata::_cZmFile> file_;
    ComPtr<zeledit::I_cZelEdit> editor_;
    EventConnection editorEvents_;
    RepaintWait deadMan_;
    UndoList undo_;
    EditorLayout layout_;
    EditorGeometry geometry_;
    std::unique_ptr<HoldClock> clock_;

    // Controls.
    QWidget* pnlVideo_ = nullptr;
    QWidget* picVideoBack_ = nullptr;
    VideoDisplay* video_ = nullptr;
    QWidget* pnlControl_ = nullptr;
    QWidget* pnlPlaySpeed_ = nullptr;
    std::array<QPushButton*, 3> btnPlay_{};
    QSlider* sldVideoPosition_ = nullptr;
    SliderDrag* sliderDrag_ = nullptr;
    QSlider* sldPlaySpeed_ = nullptr;
    QPushButton* btnTracer_ = nullptr;
    QPushButton* RefreshCommand_ = nullptr;
    QLineEdit* txtFrame_ = nullptr;
    QLabel* lblPlaySpeed_ = nullptr;  // "Play Speed:"
    QLabel* Label1_ = nullptr;        // "Go to Frame:"
    QLabel* Label2_ = nullptr;        // "Fast"
    QLabel* Label3_ = nullptr;        // "Slow"
    QWidget* pnlObject_ = nullptr;
    QLabel* lblObject_ = nullptr;
    QLabel* lblKeyFrame_ = nullptr;
    ObjectListView* lvwObject_ = nullptr;
    QTreeWidget* lvwKeyFrame_ = nullptr;
    QWidget* ImgMainSplit_ = nullptr;
    QWidget* PicMainSplit_ = nullptr;
    QWidget* imgSplitter_ = nullptr;
    QWidget* picSplitter_ = nullptr;
    QPointer<QWidget> boundCanvas_;

    // Menus.
    QList<QMenu*> menus_;
    RecentMenus* recent_ = nullptr;
    std::array<QAction*, 5> runItems_{};
    QAction* fileExport_ = nullptr;
    QAction* testPage_ = nullptr;
    QAction* viewToolBar_ = nullptr;
    QAction* viewStatusBar_ = nullptr;
    QMenu* hotspotMenu_ = nullptr;
    QMenu* addToMenu_ = nullptr;
    QMenu* videoMenu_ = nullptr;
    QMenu* objectMenu_ = nullptr;
    QMenu* keyFrameMenu_ = nullptr;
    QAction* addToSomeone_ = nullptr;
    QAction* addToItem_ = nullptr;

    // State.
    bool videoLoaded_ = false;
    bool dialogChoice_ = false;
    std::int32_t videoFileLength_ = 0;
    float videoDuration_ = 0;
    bool firstTestPage_ = true;
    QString testPageFile_;
    std::shared_ptr<cZelmarin> frameModel_;  // made at the first export, kept for the window's life
    bool sliderGuard_ = false;
    bool redrawGuard_ = false;
    bool buttonHeld_ = false;
    bool tracking_ = false;
    bool trackStop_ = false;
    bool movedDuringDrag_ = false;
};

}  // namespace zm::maker
