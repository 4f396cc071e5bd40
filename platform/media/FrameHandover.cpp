#include "platform/media/FrameHandover.h"

#include "platform/media/BgrFrame.h"
#include "platform/media/MediaPipeline.h"

#include <QMetaObject>
#include <QThread>

namespace zm {

namespace {

// The frame as the video window takes it (BGRx as QImage::Format_RGB32). A padded copy is made
// here, on the user-interface thread: its block comes from that thread's heap, which the frames
// of earlier pipelines went back to, while a streaming thread's heap would fault it in afresh,
// page by page, at every open.
QImage shownImage(const QImage& frame)
{
    if (frame.format() != QImage::Format_BGR888) return frame;
    return rgb32FromBgr(frame.constBits(), frame.width(), frame.height(), frame.bytesPerLine());
}

}  // namespace

void FrameHandover::take(const QImage& image, std::int64_t time)
{
    std::lock_guard lock(mutex_);
    lastImage_ = image;
    if (holding_) {
        held_ = image;
        heldTime_ = time;
    } else {
        present(image, time);
    }
}

// Under the lock, so frames keep their order.
void FrameHandover::present(const QImage& image, std::int64_t time)
{
    if (queued_.size() >= kMostQueued) {
        queued_.back() = {image, time};  // the last hand-over on its way takes this frame instead
        return;
    }
    queued_.emplace_back(image, time);
    ++presented_;
    ++pending_;
    QMetaObject::invokeMethod(&owner_, [this, queuedIn = generation_] { deliver(queuedIn); }, Qt::QueuedConnection);
}

void FrameHandover::deliver(std::uint64_t queuedIn)
{
    std::pair<QImage, std::int64_t> frame;
    {
        std::lock_guard lock(mutex_);
        if (queuedIn != generation_ || queued_.empty()) return;
        --pending_;
        frame = std::move(queued_.front());
        queued_.pop_front();
    }
    emit owner_.framePresented(shownImage(frame.first), frame.second);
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
// of a graph that plays on queue behind it. A positioning that stays on the frame shown gives it again.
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
    if (QThread::currentThread() != owner_.thread()) return present(image, heldTime_);
    ++presented_;
    const std::int64_t time = heldTime_;
    lock.unlock();
    emit owner_.framePresented(shownImage(image), time);
}

void FrameHandover::reset()
{
    std::lock_guard lock(mutex_);
    holding_ = false;
    held_ = QImage();
}

}  // namespace zm
