#pragma once
// Hands the video sink's frames to the user-interface thread, at most kMostQueued on their way
// at once, and holds them back while a positioning is under way.
//
// Threads: take() on the video sink's streaming thread (frames in stream order); hold(),
// release(), reset() and the delivery of each frame on the user-interface thread; presented()
// on any thread. `mutex_` guards every field but `presented_` (atomic, changed under it). The
// pipeline calls take() under its own frame lock, so a frame is counted and handed in as one
// step; nothing here takes another lock while holding `mutex_`.

#include <QImage>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

namespace zm {

class MediaPipeline;

class FrameHandover {
public:
    explicit FrameHandover(MediaPipeline& owner) : owner_(owner) {}

    // A new frame from the sink: kept back during a positioning, else handed over.
    void take(const QImage& image, std::int64_t time);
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
    void present(const QImage& image, std::int64_t time);
    void deliver(std::uint64_t queuedIn);

    MediaPipeline& owner_;
    std::mutex mutex_;
    bool holding_ = false;  // a positioning is under way: keep its frames back
    QImage held_;
    std::int64_t heldTime_ = -1;
    QImage lastImage_;  // the frame shown now, given again when a positioning stays on it
    std::atomic<std::uint64_t> presented_{0};
    // Each positioning starts a new generation: frames of an older one still waiting in the event
    // queue are dropped there, as nothing from before a positioning may be shown after it.
    std::uint64_t generation_ = 0;
    int pending_ = 0;  // frames of this generation handed to the event queue, not yet delivered
    // The frames those hand-overs deliver, oldest first. A user-interface thread that falls
    // behind by more than kMostQueued frames gets the newest frame in place of the last one
    // queued, instead of a backlog that grows (each frame holding its buffer) while it stays behind.
    static constexpr std::size_t kMostQueued = 3;
    std::deque<std::pair<QImage, std::int64_t>> queued_;
};

}  // namespace zm
