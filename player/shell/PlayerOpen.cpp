// The open road of the main window, its recent lists and the handlers of the control's events.

#include "interfaces/Zelmarin.h"
#include "platform/system/PathText.h"
#include "platform/system/Prompts.h"
#include "platform/system/Pump.h"
#include "player/shell/OpenRoad.h"
#include "player/shell/PlayerTexts.h"
#include "player/shell/PlayerWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace zm::player {

void PlayerWindow::openContentFile(QString& name)
{
    // The wait cursor and the Loading status cover the FileName put below. The tool bar is
    // repainted so that it is drawn before that call.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setStatus(QString::fromLatin1(kLoading), true);
    toolBar_->repaint();
    // name is in/out: the caller gets back the absolute path, built against the program folder.
    name = OpenRoad::absoluteName(name, programFolder());
    // The reset lets onOpenComplete (1) or onError (2) record the first outcome of this open;
    // onGoToBookmark waits on that value.
    firstOutcome_ = 0;
    controlPut(ZelmarinDispId::FileName, Variant(name));
    setStatus(QString(), true);
    toolItems_.value(QStringLiteral("Restore"))->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void PlayerWindow::onOpenComplete()
{
    // The logo gives way to the control. The control stays hidden while layout and mode are set,
    // and is shown at the end.
    picLogo_->hide();
    site_->setVisible(false);
    // Only the file dialog and the recent-file items set pendingPath_, so command-line and
    // bookmark opens are not recorded.
    if (!pendingPath_.isEmpty()) {
        recentFiles_.SetRecentFile(pendingPath_);
        // The recent-directory list gets the file's folder.
        recentDirs_.SetRecentFile(DirOfPath(pendingPath_));
        rebuildRecentMenus();
    }
    pendingPath_.clear();
    // openWaitState_ is 0 while waiting, 1 after an open and 2 after an error.
    openWaitState_ = 1;
    // Only the first outcome after openContentFile counts; later events leave it as it is.
    if (firstOutcome_ == 0) firstOutcome_ = 1;
    // The window stays fixed around the logo until the first file opens.
    if (!windowSizable_) makeWindowSizable();
    if (isMinimized()) showNormal();
    // The first open sizes the window to the video's own size; later opens re-lay out the current
    // window.
    if (firstOpenPending_) {
        firstOpenPending_ = false;
        restoreVideoSize();
    } else {
        formResize();
    }
    updateHistoryButtons();
    controlPut(ZelmarinDispId::VideoWindowMode, Variant(std::int32_t(CustomSize)));
    site_->setVisible(true);
}

void PlayerWindow::onError()
{
    openWaitState_ = 2;
    if (firstOutcome_ == 0) firstOutcome_ = 2;
    // A failed open records nothing: a later unrelated OpenComplete must not take this path.
    pendingPath_.clear();
    updateHistoryButtons();
}

void PlayerWindow::updateHistoryButtons()
{
    const bool back = controlGet(ZelmarinDispId::CanBackPlay).asBoolean();
    toolItems_.value(QStringLiteral("PlayBack"))->setEnabled(back);
    toolItems_.value(QStringLiteral("PlayRoot"))->setEnabled(back);
    toolItems_.value(QStringLiteral("PlayForward"))->setEnabled(controlGet(ZelmarinDispId::CanForwardPlay).asBoolean());
}

void PlayerWindow::onHotSpotClicked(const QString& objName, const QString& objDescription, int actionType, const QString& actionLink)
{
    // A hot-spot click becomes a bookmark only when BookInsert is checked and the action links to
    // HTML. The adder's answer tells a new bookmark from a duplicate.
    if (!toolItems_.value(QStringLiteral("BookInsert"))->isChecked() || actionType != actLinkToHTML) return;
    bool added = false;
    if (addBookmark_) added = addBookmark_(controlGet(ZelmarinDispId::FileName).asString(), objName, objDescription, actionLink,
                                          controlGet(ZelmarinDispId::MediaPosition).asLong());
    setStatus(added ? QStringLiteral("Bookmark for %1 is added.").arg(objName) : QStringLiteral("Bookmark for %1 already exists.").arg(objName),
              false);
}

void PlayerWindow::onLinkToHtml(const QString& urlName)
{
    // With URL opening off there is no hand-off, and "off" is recorded as the last result.
    if (!openUrlOnClick) {
        lastHandOff_ = QStringLiteral("off");
        return;
    }
    // A maximized player is minimized before the hand-off.
    if (isMaximized()) showMinimized();
    lastHandOff_ = handoff_.handOff(urlName);
}

void PlayerWindow::onMouseOverHotSpot(const QString& actionLink) { setStatus(actionLink, true); }

void PlayerWindow::onMouseLeaveHotSpot() { setStatus(QString(), true); }

void PlayerWindow::onGoToBookmark(_cPlayBmkItem* mark)
{
    // A request that arrives while another bookmark's file is opening is not taken.
    if (!mark || waitingForBookmark_) return;
    // Pausing is skipped while the control reports it is unready.
    if (controlGet(ZelmarinDispId::MediaState).asLong() != zmocx_unready) controlCall(ZelmarinDispId::MediaPause);
    const std::int32_t position = mark->zmf_Position();
    // For the file already loaded, only the position changes and nothing is reopened.
    if (mark->zmf_Name() == controlGet(ZelmarinDispId::FileName).asString()) {
        controlPut(ZelmarinDispId::MediaPosition, Variant(position));
        return;
    }
    // waitingForBookmark_ turns away bookmark requests during the pumped wait below.
    waitingForBookmark_ = true;
    openWaitState_ = 0;
    QString name = mark->zmf_Name();
    openContentFile(name);
    WaitLoop wait;
    wait.setPollInterval(10);
    // Bounded: a control that never reports would otherwise hold the player here for ever.
    wait.wait(kBookmarkOpenTimeoutMs, [this] { return firstOutcome_ != 0; });
    waitingForBookmark_ = false;
    // The position is applied only when the open succeeded. After an error or a timeout,
    // firstOutcome_ is 2 or 0 and the mark is not followed.
    if (firstOutcome_ == 1) controlPut(ZelmarinDispId::MediaPosition, Variant(position));
}

void PlayerWindow::openFileCommand()
{
    FileDialogRequest request;
    request.title = QString::fromLatin1(kOpenTitle);
    request.filter = QString::fromLatin1(kOpenFilter);
    request.directory = dialogFolder_;
    const auto chosen = Prompts::current().openFile(request);
    repaint();
    dialogFolder_.clear();  // a recent folder applies to one showing only
    // A cancelled or empty choice clears the status and opens nothing.
    if (!chosen || chosen->isEmpty()) {
        setStatus(QString(), false);
        return;
    }
    // pendingPath_ keeps the chosen text for the recent lists, while name receives the absolute
    // form.
    pendingPath_ = *chosen;
    QString name = *chosen;
    openContentFile(name);
}

void PlayerWindow::openRecentFile(int index)
{
    // Recent indices are 1-based; any index outside 1..Count is ignored.
    if (index < 1 || index > recentFiles_.Count()) return;
    pendingPath_ = recentFiles_.at(index);
    openContentFile(pendingPath_);
    // openContentFile may have cleared it on a failure; the absolute name is what gets recorded.
}

void PlayerWindow::openRecentDir(int index)
{
    if (index < 1 || index > recentDirs_.Count()) return;
    // The chosen folder applies to the next dialog only, and openFileCommand clears it after
    // showing.
    dialogFolder_ = recentDirs_.at(index);
    openFileCommand();
}

}  // namespace zm::player
