/*
 * Keeps a mutex-guarded deque of events and, apart from it, a completion code; one condition
 * variable wakes waiters from both post and complete. take pops the oldest event, while
 * waitForCompletion only reads the code. resetCompletion drops the code, and clear drops the code
 * and every event.
 */
#include "platform/media/MediaEventQueue.h"

#include <chrono>

namespace zm {

void MediaEventQueue::post(const Event& event)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(event);
    }
    // Notified after the lock is released, so a woken waiter can take it at once.
    changed_.notify_all();
}

void MediaEventQueue::complete(const Event& event)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(event);
        // Only the first completion since the last reset is kept; a later one is still queued as
        // an event.
        if (!completion_) completion_ = event.code;
    }
    changed_.notify_all();
}

std::optional<MediaEventQueue::Event> MediaEventQueue::take(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    // A negative time-out counts as 0, so only the queue as it stands is checked.
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0), [this] { return !queue_.empty(); });
    if (queue_.empty()) return std::nullopt;
    Event e = queue_.front();
    queue_.pop_front();
    return e;
}

std::optional<std::int32_t> MediaEventQueue::waitForCompletion(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0), [this] { return completion_.has_value(); });
    return completion_;
}

void MediaEventQueue::resetCompletion()
{
    std::lock_guard lock(mutex_);
    completion_.reset();
}

void MediaEventQueue::clear()
{
    std::lock_guard lock(mutex_);
    queue_.clear();
    completion_.reset();
}

std::size_t MediaEventQueue::size() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace zm
