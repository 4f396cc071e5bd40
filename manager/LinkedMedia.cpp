/*
 * Shows what a clicked hotspot links to, in a sub-window placed over the video box: a second media
 * graph for linked video or audio, a picture, or a line of text. ContainerWindow calls close(),
 * then one show method, then setKind. A 100 ms timer closes pictures and text after their display
 * time and closes media on completion. relayout and dragTo move the sub-window when the box
 * changes or the user drags it. Action rectangles are scaled to the box through the manager's
 * stored video size.
 */
#include "manager/LinkedMedia.h"

#include "manager/ActionCursors.h"
#include "manager/ContainerWindow.h"
#include "manager/ContentNames.h"
#include "manager/ManagerLayout.h"
#include "manager/VideoBox.h"
#include "manager/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/net/DownloadFolder.h"
#include "platform/system/PathModel.h"
#include "platform/system/RegularFile.h"
#include "platform/ui/WindowHandles.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace zm::manager {

namespace {

constexpr std::int32_t kClipStyles = 0x06000000;
// Timer period. tick counts these periods, so a display time in milliseconds is compared against
// the tick count times 100.
constexpr int kTickMs = 100;
constexpr int kTextPoints = 12;
constexpr int kTextMargin = 5;

// Builds a whole ActionCursors set to take slot 4's picture. Slot 4 is always filled by the
// constructor, so the dereference holds.
QImage drawAudioIcon()
{
    // The loudspeaker of the sound action's pointer, as a 32 x 32 picture.
    return ActionCursors().cursor(4)->pixmap().toImage();
}

// The picture in a regular file, read from the descriptor its check opened; null otherwise.
QImage readPicture(const QString& path)
{
    const RegularFile file = RegularFile::open(path);
    QFile device;
    // QFile leaves the descriptor open for file to close. A file or device that does not open
    // gives a null image.
    if (!file.isOpen() || !device.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
    return QImageReader(&device).read();
}

}  // namespace

// --- SubWindowBox --------------------------------------------------------------------------------

SubWindowBox::SubWindowBox(QWidget* parent) : QWidget(parent)
{
    // Tracking delivers moves without a button held, which lets endHover end the hover over the
    // video as soon as the pointer enters.
    setMouseTracking(true);
    // The background is filled with the palette's Window color, which showText sets to purple and
    // close resets.
    setAutoFillBackground(true);
}

void SubWindowBox::setText(const QString& text)
{
    text_ = text;
    update();
}

void SubWindowBox::paintEvent(QPaintEvent*)
{
    // Empty text paints nothing over the background, so picture and video sub-windows show only
    // their content.
    if (text_.isEmpty()) return;
    QPainter p(this);
    p.setPen(QColor(255, 255, 255));
    p.setFont(font());
    // A baseline at the margin plus the ascent puts the top of the text at the margin, the same
    // margin showText adds around the text size.
    p.drawText(QPoint(kTextMargin, kTextMargin + fontMetrics().ascent()), text_);
}

// A press on the sub-window does nothing, and goes no further to the video beneath.
void SubWindowBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SubWindowBox::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

void SubWindowBox::mouseMoveEvent(QMouseEvent*) { emit mouseMoved(); }

void SubWindowBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Reports the button with the position inside the sub-window; dragTo acts only on code 2.
    emit released(mouseButtonOf(event->button()), event->position().x(), event->position().y());
}

// --- LinkedMedia ---------------------------------------------------------------------------------

LinkedMedia::LinkedMedia(ContainerWindow* container, QWidget* videoBox)
    : QObject(container), container_(container), videoBox_(videoBox), audioIcon_(drawAudioIcon())
{
    // The sub-window is a child of the video box, so it moves with the box into the host window,
    // and its geometry is in box pixels, as covers() expects.
    sub_ = new SubWindowBox(videoBox);
    sub_->hide();
    image_ = new QLabel(sub_);
    image_->setScaledContents(true);
    // Clicks pass through the label to the sub-window, so double-click and drag also work over a
    // picture.
    image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    image_->hide();
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &LinkedMedia::tick);
    // A double-click closes, a move ends the container's hover, and a release may drag.
    connect(sub_, &SubWindowBox::doubleClicked, this, &LinkedMedia::close);
    connect(sub_, &SubWindowBox::mouseMoved, container_, &ContainerWindow::endHover);
    connect(sub_, &SubWindowBox::released, this, &LinkedMedia::dragTo);
}

LinkedMedia::~LinkedMedia()
{
    // Stops a running linked graph so it does not play on after this object is gone.
    stopLinkedMedia();
}

void LinkedMedia::raiseError(std::int16_t code)
{
    if (manager_) manager_->raiseManagerError(code);
}

QRect LinkedMedia::scaled(const QRect& actionRect) const
{
    const QSize video = manager_ ? manager_->storedVideoSize() : QSize();
    const QSize client = videoBox_ ? videoBox_->size() : QSize();
    return scaledRect(actionRect, client, video).toRect();
}

// The geometry is in box pixels because the box is sub_'s parent; these are the same pixels that
// insideVideo passes.
bool LinkedMedia::covers(QPoint p) const { return sub_ && sub_->isVisible() && sub_->geometry().contains(p); }

void LinkedMedia::hideSubWindow()
{
    if (!sub_) return;
    sub_->hide();
    sub_->lower();
}

bool LinkedMedia::startLinked(const QString& link, std::int32_t& start, std::int32_t& end, bool video)
{
    // Interfaces are queried from a new graph only when none is held. stopLinkedMedia and the
    // failure path below release them, so a link after a close starts with a fresh graph.
    if (!subControl_) {
        auto graph = ClassRegistry::create<IZelFilGraph>(QString::fromLatin1(ProgID_ZelFilGraph));
        subControl_ = graph.query<IZelMediaControl>();
        subEvent_ = graph.query<IMediaEvent>();
        subPosition_ = graph.query<IMediaPosition>();
        if (video) subWindow_ = graph.query<IVideoWindow>();
    }
    if (videoBox_) videoBox_->setCursor(Qt::WaitCursor);
    // Starts as the media-file error, so a missing control also counts as a failure.
    std::int32_t result = Init_ErrorMediaFile;
    if (subControl_) subControl_->RenderFile(renderName(link), &result);
    if (videoBox_) videoBox_->unsetCursor();
    // On failure every interface is dropped and the sub-window is hidden; for audio the
    // loudspeaker picture goes too.
    if (!subControl_ || result != Init_Succeeded) {
        raiseError(video ? ManError::LinkedVideo : ManError::LinkedAudio);
        subControl_.reset();
        subEvent_.reset();
        subPosition_.reset();
        subWindow_.reset();
        hideSubWindow();
        if (!video && image_) image_->hide();
        return false;
    }
    if (video && subWindow_ && sub_) {
        // The linked video draws into the sub-window, which becomes its owner and message drain,
        // at 0, 0 with the sub-window's size. Visible -1 shows it, and stopLinkedMedia hides it
        // with 0.
        const int handle = WindowHandles::registerWidget(sub_);
        subWindow_->put_WindowStyle(kClipStyles);
        subWindow_->put_Left(0);
        subWindow_->put_Top(0);
        subWindow_->put_Height(sub_->height());
        subWindow_->put_Width(sub_->width());
        subWindow_->put_Owner(handle);
        subWindow_->put_MessageDrain(handle);
        subWindow_->put_Visible(-1);
    }
    // stopLinkedMedia acts only when this flag is set.
    running_ = true;
    double duration = 0;
    if (subPosition_) subPosition_->get_Duration(&duration);
    // linkedSelection fits start and end to the duration. A refused selection is reported, but
    // playback still starts with the fitted range, which is also handed back to the caller.
    const Selection s = linkedSelection(start, end, duration);
    if (s.refused) raiseError(video ? ManError::VideoSelection : ManError::AudioSelection);
    start = s.start;
    end = s.end;
    if (subPosition_) {
        // Selections are in milliseconds and the position interface in seconds, so 2500 becomes
        // 2.5.
        subPosition_->put_CurrentPosition(start / 1000.0);
        subPosition_->put_StopTime(end / 1000.0);
    }
    if (subControl_) subControl_->Run();
    // From here the timer polls the graph for completion; see tick.
    timer_.start();
    return true;
}

void LinkedMedia::showVideo(const QString& link, std::int32_t start, std::int32_t end, const QRect& actionRect)
{
    if (!sub_) return;
    actionRect_ = actionRect;
    sub_->show();
    sub_->raise();
    // The sub-window is placed before startLinked, which sizes the linked video to it.
    sub_->setGeometry(scaled(actionRect));
    startLinked(link, start, end, true);
}

void LinkedMedia::showAudio(const QString& link, std::int32_t start, std::int32_t end)
{
    if (!sub_ || !image_) return;
    sub_->show();
    sub_->raise();
    // Scaling is off while the icon sets the label's size, then back on so that later pictures
    // fill the label.
    image_->setScaledContents(false);
    image_->setPixmap(QPixmap::fromImage(audioIcon_));
    image_->setGeometry(0, 0, audioIcon_.width(), audioIcon_.height());
    image_->show();
    const QSize client = videoBox_ ? videoBox_->size() : QSize();
    // Places the icon in the bottom-right corner: a 640 x 480 box and a 32 x 32 icon give 608,
    // 448.
    sub_->setGeometry(client.width() - image_->width(), client.height() - image_->height(), image_->width(), image_->height());
    image_->setScaledContents(true);
    startLinked(link, start, end, false);
}

void LinkedMedia::showPicture(const QString& link, std::int32_t displayTime, const QRect& actionRect)
{
    if (!sub_ || !image_) return;
    actionRect_ = actionRect;
    sub_->show();
    sub_->raise();
    image_->move(0, 0);
    image_->show();
    sub_->setGeometry(scaled(actionRect));
    image_->resize(sub_->size());

    // Download is reported for an empty link or a failed transfer, and LinkedPicture for a bad
    // name, a failed write, or a file that does not read as a picture.
    std::int16_t error = 0;
    QString local;
    const bool downloaded = isDownloadName(link);
    if (link.isEmpty()) {
        error = ManError::Download;
    } else if (downloaded) {
        const net::TransferResult got = net::DownloadFolder::download(link);
        local = got.localPath;
        if (!got.ok())
            error = got.status == net::TransferStatus::BadName || got.status == net::TransferStatus::WriteFailed ? ManError::LinkedPicture
                                                                                                                 : ManError::Download;
    } else {
        // A name PathModel does not find leaves local empty, and reading it then fails as no
        // picture.
        local = PathModel::toLocal(link).value_or(QString());
    }
    // Only a regular file is read (a FIFO would hold the reader until a writer came), and the
    // one looked at: the picture is read from the descriptor opened for the look.
    const QImage picture = error ? QImage() : readPicture(local);
    if (!error && picture.isNull()) {
        error = ManError::LinkedPicture;
        // A download that is no picture is not kept under a name that later links could use.
        if (downloaded && !local.isEmpty()) QFile::remove(local);
    }
    if (error) {
        raiseError(error);
        if (image_) image_->hide();
        hideSubWindow();
        return;
    }
    image_->setPixmap(QPixmap::fromImage(picture));
    // In milliseconds; tick closes the picture once this much time has passed.
    displayTime_ = displayTime;
    timer_.start();
}

void LinkedMedia::showText(const QString& text, std::int32_t displayTime, const QRect& actionRect)
{
    if (!sub_) return;
    actionRect_ = actionRect;
    sub_->show();
    sub_->raise();
    QPalette palette = sub_->palette();
    palette.setColor(QPalette::Window, QColor(128, 0, 128));
    sub_->setPalette(palette);
    QFont font = sub_->font();
    font.setPointSize(kTextPoints);
    sub_->setFont(font);
    // The sub-window is the text's size plus a 5-pixel margin on each side: text of 80 x 18 gives
    // 90 x 28. Only the top-left corner follows the action rectangle.
    const QSize textSize = sub_->fontMetrics().size(0, text);
    const QRect at = scaled(actionRect);
    sub_->setGeometry(at.x(), at.y(), textSize.width() + 2 * kTextMargin, textSize.height() + 2 * kTextMargin);
    sub_->setText(text);
    displayTime_ = displayTime;
    timer_.start();
}

void LinkedMedia::tick()
{
    switch (kind_) {
    case zmdata::actLinkToImg:
    case zmdata::actLinkToText:
        ++ticks_;
        // Closes on the first tick past the display time: 1000 ms closes at tick 11, about 1.1 s
        // after showing.
        if (displayTime_ / 100.0 < ticks_) close();
        break;
    case zmdata::actLinkToVideo:
    case zmdata::actLinkToAudio: {
        std::int32_t code = 0;
        // Polls without waiting, using timeout 0; a non-zero event code ends the linked media.
        if (subEvent_ && succeeded(subEvent_->WaitForCompletion(0, &code)) && code != 0) close();
        break;
    }
    default: break;
    }
}

void LinkedMedia::stopLinkedMedia()
{
    // Without a running graph there is nothing to stop; the failure path has already released the
    // interfaces.
    if (!running_) return;
    if (subControl_) subControl_->Stop();
    subControl_.reset();
    subEvent_.reset();
    subPosition_.reset();
    if (subWindow_) {
        // Hides the video window and detaches it from the sub-window before the graph is released.
        subWindow_->put_Visible(0);
        subWindow_->put_Owner(0);
    }
    subWindow_.reset();
    running_ = false;
}

void LinkedMedia::close()
{
    switch (kind_) {
    // Kind 0 means nothing is shown, so close does nothing at all, not even hiding.
    case 0: return;
    case zmdata::actLinkToVideo: stopLinkedMedia(); break;
    case zmdata::actLinkToAudio:
        stopLinkedMedia();
        if (image_) {
            image_->clear();
            image_->hide();
        }
        break;
    case zmdata::actLinkToImg:
        ticks_ = 0;
        if (image_) {
            image_->clear();
            image_->hide();
        }
        break;
    case zmdata::actLinkToText:
        ticks_ = 0;
        if (sub_) {
            sub_->setText(QString());
            sub_->setPalette(QPalette());
        }
        break;
    default: break;
    }
    hideSubWindow();
    timer_.stop();
    // Back to 0, so a second close and any further tick do nothing.
    kind_ = 0;
}

void LinkedMedia::relayout()
{
    if (!sub_ || !videoBox_) return;
    // Without a main video there is no scale: the sub-window stays where it is.
    if (kind_ != zmdata::actLinkToAudio && (!manager_ || manager_->storedVideoSize().isEmpty())) return;
    switch (kind_) {
    case zmdata::actLinkToVideo:
        sub_->setGeometry(scaled(actionRect_));
        if (running_ && subWindow_) {
            subWindow_->put_Height(sub_->height());
            subWindow_->put_Width(sub_->width());
        }
        break;
    case zmdata::actLinkToAudio:
        // Audio keeps its icon in the bottom-right corner, which needs no video size.
        if (image_) sub_->move(videoBox_->width() - image_->width(), videoBox_->height() - image_->height());
        break;
    case zmdata::actLinkToImg:
        sub_->setGeometry(scaled(actionRect_));
        if (image_) image_->resize(sub_->size());
        break;
    // Text keeps its own size; only the corner follows the scaled rectangle.
    case zmdata::actLinkToText: sub_->move(scaled(actionRect_).topLeft()); break;
    default: break;
    }
}

void LinkedMedia::dragTo(int button, double x, double y)
{
    // Only a release of button 2 drags. x and y are inside the sub-window, and draggedEdge derives
    // each new edge from the old edge, that point and the two sizes.
    if (button != 2 || !sub_ || !videoBox_) return;
    const double left = draggedEdge(sub_->x(), x, sub_->width(), videoBox_->width());
    const double top = draggedEdge(sub_->y(), y, sub_->height(), videoBox_->height());
    sub_->move(int(left), int(top));
}

}  // namespace zm::manager
