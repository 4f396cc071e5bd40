// The main window's geometry (applied from the pure WindowLayout) and its tool bar's handler.

#include "interfaces/Zelmarin.h"
#include "player/shell/PlayerWindow.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

namespace zm::player {

// Window sizes in twips are pixels times the twips-per-pixel that load takes from the control
// site.
int PlayerWindow::twipsW() const { return width() * metrics_.tppX; }
int PlayerWindow::twipsH() const { return height() * metrics_.tppY; }
int PlayerWindow::stripHeight() const { return strip_->height() * metrics_.tppY; }
int PlayerWindow::statusHeight() const { return statusBar()->sizeHint().height() * metrics_.tppY; }

void PlayerWindow::setOuterSize(int widthTwips, int heightTwips)
{
    // inLayout_ is saved and restored rather than cleared, so a call made while fitWindowToControl
    // holds the flag leaves it set. While it is set, resizeEvent does not re-enter formResize.
    const bool was = inLayout_;
    inLayout_ = true;
    // Integer division truncates: at 15 twips per pixel, both 4500 and 4510 twips give 300 pixels.
    const QSize size(widthTwips / metrics_.tppX, heightTwips / metrics_.tppY);
    // A sizable window is only resized. A fixed one gets equal minimum and maximum sizes, so it
    // cannot be dragged to another size.
    if (windowSizable_) resize(size);
    else setFixedSize(size);
    inLayout_ = was;
}

void PlayerWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Only resizes this class did not make itself lay out again, and only once the control site
    // exists.
    if (!inLayout_ && site_) formResize();
}

void PlayerWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Minimizing after the first open reaches formResize, which pauses the media.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && !firstOpenPending_ && site_) formResize();
}

void PlayerWindow::formResize()
{
    // Until the first file has opened, the window only frames the logo.
    if (firstOpenPending_) {
        arrangeLogoWindow();
        return;
    }
    if (isMinimized()) {
        controlCall(ZelmarinDispId::MediaPause);
        return;
    }
    // A layout already in progress is not nested.
    if (inLayout_) return;
    // WindowLayout answers the whole layout in twips. When snapped, the window takes the answered
    // size; setOuterSize holds inLayout_ so that the resulting resizeEvent does not recurse.
    const ResizeResult r = WindowLayout::resize(metrics_, twipsW(), twipsH(), minWidth_, minHeight_, stripHeight(), statusHeight());
    if (r.snapped) setOuterSize(r.width, r.height);
    strip_->resize(r.stripWidth / metrics_.tppX, strip_->height());
    // The tool bar sits one pixel in from each side of the strip's sunken edge, hence two pixels
    // narrower.
    toolBar_->resize(strip_->width() - 2, toolBar_->height());
    // A negative control height is passed as zero.
    site_->setExtent(r.controlWidth, std::max(0, r.controlHeight));
    site_->move(r.controlLeft, site_->top());
}

void PlayerWindow::arrangeLogoWindow()
{
    if (isMinimized()) return;
    // The logo's size is converted to twips so that the layout works in one unit throughout.
    const LogoResult r = WindowLayout::arrangeLogo(metrics_, twipsW(), picLogo_->width() * metrics_.tppX, picLogo_->height() * metrics_.tppY,
                                                   stripHeight(), statusHeight());
    strip_->resize(r.stripWidth / metrics_.tppX, strip_->height());
    // The window leaves the maximized state before its size is set.
    if (isMaximized()) showNormal();
    setOuterSize(r.width, r.height);
    // The strip is widened again to the window's real pixel width, whatever size the window took.
    strip_->resize(width(), strip_->height());
    picLogo_->move(r.logoLeft / metrics_.tppX, strip_->height());
}

void PlayerWindow::restoreVideoSize()
{
    // OriginalSize makes the control take the video's own size and the window is fitted around it.
    // The mode then returns to CustomSize, which load and onOpenComplete also set.
    if (isMaximized() || isMinimized()) showNormal();
    controlPut(ZelmarinDispId::VideoWindowMode, Variant(std::int32_t(OriginalSize)));
    // The tool bar is repainted at once, before the fit below.
    toolBar_->repaint();
    fitWindowToControl();
    controlPut(ZelmarinDispId::VideoWindowMode, Variant(std::int32_t(CustomSize)));
}

void PlayerWindow::fitWindowToControl()
{
    if (isMinimized()) showNormal();
    // A maximized window cannot take the control's size, so it is laid out as it stands instead.
    if (isMaximized()) {
        formResize();
        return;
    }
    const int controlWidth = int(std::lround(site_->width()));
    const int controlHeight = int(std::lround(site_->height()));
    FitResult r = WindowLayout::fitToControl(metrics_, controlWidth, controlHeight, minWidth_, stripHeight(), statusHeight());
    // inLayout_ stays set for the whole sequence, so the moves and the resize below do not trigger
    // formResize.
    inLayout_ = true;
    site_->move(site_->left(), r.controlTop);
    // A non-negative panel width means the control's panel is wider than the video. The control is
    // told that width, and the left edge is recomputed from the control's width after the put.
    if (r.controlPanelWidth >= 0) {
        controlPut(ZelmarinDispId::ControlPanelWidth, Variant(std::int32_t(r.controlPanelWidth)));
        // The control widens itself to a panel wider than it: centred as it is now.
        r.controlLeft = WindowLayout::centredLeft(metrics_, r.width, int(std::lround(site_->width())));
    }
    setOuterSize(r.width, r.height);
    strip_->resize(r.stripWidth / metrics_.tppX, strip_->height());
    site_->move(r.controlLeft, r.controlTop);
    inLayout_ = false;
}

void PlayerWindow::setFrameHint(Qt::WindowType hint, bool on)
{
    const Qt::WindowFlags flags = on ? windowFlags() | hint : windowFlags() & ~hint;
    // Unchanged flags return early, with no native update.
    if (flags == windowFlags()) return;
    QWindow* native = windowHandle();
    // Before a native window exists, setWindowFlags is used directly.
    if (!native) {
        setWindowFlags(flags);
        return;
    }
    // Changed in place: a window hidden and shown again (what setWindowFlags does) is placed anew
    // where Qt last knew it, which before the window manager's answer has arrived (a first start
    // busy building GStreamer's registry) is the screen's top left corner with the frame above it.
    overrideWindowFlags(flags);
    // overrideWindowFlags records the flags on the widget without hiding it; setFlags hands them
    // to the platform window.
    native->setFlags(flags);
}

void PlayerWindow::makeWindowFixed()
{
    // The flag makes the next setOuterSize fix the size. The status bar is disabled as well.
    windowSizable_ = false;
    setFrameHint(Qt::WindowMaximizeButtonHint, false);
    statusBar()->setEnabled(false);
}

void PlayerWindow::makeWindowSizable()
{
    windowSizable_ = true;
    // Clears the equal minimum and maximum that setFixedSize left behind.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFrameHint(Qt::WindowMaximizeButtonHint, true);
    statusBar()->setEnabled(true);
}

void PlayerWindow::applyTopmost(bool on)
{
    // In place, so the window is neither activated nor moved.
    setFrameHint(Qt::WindowStaysOnTopHint, on);
    awOnTopItem_->setChecked(on);
}

void PlayerWindow::toolBarClick(const QString& key)
{
    // Only the AwOnTop and PauseOnClick branches use the looked-up action.
    QAction* button = toolItems_.value(key);
    if (key == QLatin1String("OpenFile")) {
        // Before the first file opens there is nothing playing to pause.
        if (!firstOpenPending_) controlCall(ZelmarinDispId::MediaPause);
        openFileCommand();
    } else if (key == QLatin1String("PlayBack") || key == QLatin1String("PlayForward") || key == QLatin1String("PlayRoot")) {
        if (key == QLatin1String("PlayRoot")) {
            Args none;
            Variant ignored;
            // Called with a result variant that is then ignored.
            invoke(control(), ZelmarinDispId::GotoRootZmf, InvokeKind::Method, none, &ignored);
        } else {
            controlCall(key == QLatin1String("PlayBack") ? ZelmarinDispId::BackPlay : ZelmarinDispId::ForwardPlay);
        }
        // After the move, the history buttons are refreshed from the control. Root follows Back,
        // since both need an earlier entry.
        const bool back = controlGet(ZelmarinDispId::CanBackPlay).asBoolean();
        toolItems_.value(QStringLiteral("PlayBack"))->setEnabled(back);
        toolItems_.value(QStringLiteral("PlayRoot"))->setEnabled(back);
        // Back and Forward refit the window to the control; Root does not.
        if (key != QLatin1String("PlayRoot")) fitWindowToControl();
        toolItems_.value(QStringLiteral("PlayForward"))->setEnabled(controlGet(ZelmarinDispId::CanForwardPlay).asBoolean());
    } else if (key == QLatin1String("Restore")) {
        restoreVideoSize();
    } else if (key == QLatin1String("AwOnTop")) {
        applyTopmost(button->isChecked());
    } else if (key == QLatin1String("PauseOnClick")) {
        controlPut(ZelmarinDispId::PauseOnClick, Variant(button->isChecked()));
        // optionsSync_ copies PauseOnClick and BookInsert into the options window's check boxes 6
        // and 7.
        if (optionsSync_) optionsSync_();
    } else if (key == QLatin1String("BookInsert")) {
        if (optionsSync_) optionsSync_();
    }
}

}  // namespace zm::player
