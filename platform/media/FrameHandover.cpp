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
        // A window thread that is behind already has frames on their way: scaling this one too
        // would hold a further copy per frame queued, so that thread scales it when it comes.
        if (preroll || holding_ || !queued_.empty()) return {};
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
    if (queued_.size() >= kMostQueued) {
        queued_.back() = std::move(frame);  // the last hand-over on its way takes this frame instead
        return;
    }
    queued_.push_back(std::move(frame));
    ++presented_;
    ++pending_;
    QMetaObject::invokeMethod(&owner_, [this, queuedIn = generation_] { deliver(queuedIn); }, Qt::QueuedConnection);
}

void FrameHandover::deliver(std::uint64_t queuedIn)
{
    Frame frame;
    {
        std::lock_guard lock(mutex_);
        if (queuedIn != generation_ || queued_.empty()) return;
        --pending_;
        frame = std::move(queued_.front());
        queued_.pop_front();
    }
    emit owner_.framePresented(frame.image, frame.time, frame.atSize);
}

void FrameHandover::hold()
{
    std::lock_guard lock(mutex_);
    holding_ = true;
    held_ = QImage();
    ++generation_;
    presented_ -= pending_;
    pending_ = 0;
    queued_.clear();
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
