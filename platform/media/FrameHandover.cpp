#include "platform/media/FrameHandover.h"

#include "platform/media/MediaPipeline.h"
#include "platform/ui/FrameScale.h"

#include <QMetaObject>
#include <QThread>

#include <utility>

namespace zm {

void FrameHandover::setShownSize(QSize size)
{
    std::lock_guard lock(mutex_);
    shownSize_ = size;
}

QSize FrameHandover::scaledSize(QSize frame, QSize shown)
{
    if (frame.isEmpty() || shown.isEmpty() || frame == shown) return {};
    return shown;
}

QImage FrameHandover::atShownSize(const QImage& image, bool preroll)
{
    QSize size;
    {
        std::lock_guard lock(mutex_);
        // One that takes the place of a frame still on its way is scaled too: the copy it replaces
        // goes, and the window thread, which is behind, is spared the scaling.
        if (preroll || holding_) return {};
        size = scaledSize(image.size(), shownSize_);
    }
    if (!size.isValid()) return {};
    return FrameScale::nearest(image, size);
}

void FrameHandover::take(const QImage& image, const QImage& atSize, std::int64_t time)
{
    std::lock_guard lock(mutex_);
    lastImage_ = image;
    if (holding_) {
        held_ = image;
        heldTime_ = time;
    } else {
        present({image, atSize, time});
    }
}

// Under the lock, so frames keep their order.
void FrameHandover::present(Frame frame)
{
    if (queued_) {
        *queued_ = std::move(frame);  // the hand-over on its way takes this frame instead
        return;
    }
    queued_ = std::move(frame);
    ++presented_;
    QMetaObject::invokeMethod(&owner_, [this, queuedIn = generation_] { deliver(queuedIn); }, Qt::QueuedConnection);
}

void FrameHandover::deliver(std::uint64_t queuedIn)
{
    Frame frame;
    {
        std::lock_guard lock(mutex_);
        if (queuedIn != generation_ || !queued_) return;
        frame = std::move(*queued_);
        queued_.reset();
    }
    emit owner_.framePresented(frame.image, frame.time, frame.atSize);
}

void FrameHandover::hold()
{
    std::lock_guard lock(mutex_);
    holding_ = true;
    held_ = QImage();
    ++generation_;
    if (queued_) --presented_;  // it no longer arrives
    queued_.reset();
}

// Positionings run on the user-interface thread, so the frame is handed over at once, before the
// put returns: frames still on their way from before it are dropped in the event queue, and those
// of a graph that plays on queue behind it. A positioning that stays on the frame shown gives it
// again. The window scales these frames itself.
void FrameHandover::release(bool moved, std::int64_t shown)
{
    std::unique_lock lock(mutex_);
    holding_ = false;
    QImage image = std::exchange(held_, QImage());
    if (image.isNull() && moved && !lastImage_.isNull()) {
        image = lastImage_;
        heldTime_ = shown;
    }
    if (image.isNull()) return;
    if (QThread::currentThread() != owner_.thread()) return present({image, QImage(), heldTime_});
    ++presented_;
    const std::int64_t time = heldTime_;
    lock.unlock();
    emit owner_.framePresented(image, time, QImage());
}

void FrameHandover::reset()
{
    std::lock_guard lock(mutex_);
    holding_ = false;
    held_ = QImage();
}

}  // namespace zm
