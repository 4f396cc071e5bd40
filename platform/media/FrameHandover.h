#pragma once
// Hands the video sink's frames to the user-interface thread, one on its way at a time, and holds
// them back while a positioning is under way. A played frame comes scaled to the size it is shown
// at as well, made on the sink's thread, so that thread only paints it.
//
// Threads: atShownSize() and take() on the video sink's streaming thread (frames in stream
// order); hold(), release(), reset() and the delivery of each frame on the user-interface
// thread; setShownSize() and presented() on any thread. `mutex_` guards every field but
// `presented_` (atomic, changed under it). The pipeline calls take() under its own frame lock, so
// a frame is counted and handed in as one step, and atShownSize() before it, outside that lock;
// nothing here takes another lock while holding `mutex_`.

#include <QImage>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace zm {

class MediaPipeline;

class FrameHandover {
public:
    explicit FrameHandover(MediaPipeline& owner) : owner_(owner) {}

    // The size frames are shown at (the video window's).
    void setShownSize(QSize size);
    // The frame scaled to the size shown, as the window scales it (FrameScale), or null: when it
    // has that size already, is prerolled (the open waits for it, and the window's thread reuses
    // the heap blocks of earlier frames) or comes while a positioning holds frames back.
    QImage atShownSize(const QImage& image, bool preroll);
    // The size a frame of `frame` pixels is scaled to when shown at `shown`, or an invalid size
    // when it is shown as it is (pure).
    static QSize scaledSize(QSize frame, QSize shown);

    // A new frame from the sink (`atSize` from atShownSize): kept back during a positioning, else
    // handed over.
    void take(const QImage& image, const QImage& atSize, std::int64_t time);
    // A positioning starts: its intermediate frames are not shown, nor are those still on their
    // way to the user-interface thread from before it (they no longer count as presented).
    void hold();
    // The positioning is over: its last frame is shown, once (`shown`: the sink's last stream time).
    void release(bool moved, std::int64_t shown);
    // A new stream: nothing is held.
    void reset();
    // Frames handed over so far, less those a positioning dropped before they arrived.
    std::uint64_t presented() const { return presented_; }

private:
    struct Frame {
        QImage image;
        QImage atSize;  // the image at the size shown, or null: the window scales it
        std::int64_t time = -1;
    };

    void present(Frame frame);
    void deliver(std::uint64_t queuedIn);

    MediaPipeline& owner_;
    std::mutex mutex_;
    QSize shownSize_;
    bool holding_ = false;  // a positioning is under way: keep its frames back
    QImage held_;
    std::int64_t heldTime_ = -1;
    QImage lastImage_;  // the frame shown now, given again when a positioning stays on it
    std::atomic<std::uint64_t> presented_{0};
    // Each positioning starts a new generation: frames of an older one still waiting in the event
    // queue are dropped there, as nothing from before a positioning may be shown after it.
    std::uint64_t generation_ = 0;
    // The frame on its way to the user-interface thread. One that comes while it is still on its
    // way takes its place: a user-interface thread that is behind gets the newest frame. Each
    // frame on its way holds a buffer of the converter's pool, which keeps every buffer it made
    // until the graph ends, so a backlog while a page opens would cost each embed frames for good.
    std::optional<Frame> queued_;
};

}  // namespace zm
