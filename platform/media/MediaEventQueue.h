#pragma once
// The graph's media events: filled from GStreamer's threads (end of stream, errors), read on the
// user-interface thread with bounded waits. Completion is kept apart from the queue, as
// WaitForCompletion sees it whether or not GetEvent took the event.

#include "platform/media/MediaTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace zm {

class MediaEventQueue {
public:
    struct Event {
        std::int32_t code = 0;
        LONG_PTR param1 = 0;
        LONG_PTR param2 = 0;
    };

    void post(const Event& event);
    // Posts a completion code (EC_COMPLETE, EC_ERRORABORT, EC_USERABORT) and marks completion.
    void complete(const Event& event);
    // The next event, waiting at most timeoutMs (0: only look).
    std::optional<Event> take(int timeoutMs);
    // The completion code, waiting at most timeoutMs; nothing on time-out.
    std::optional<std::int32_t> waitForCompletion(int timeoutMs);
    // A new run or seek starts: completion is forgotten (queued events stay).
    void resetCompletion();
    void clear();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Event> queue_;
    std::optional<std::int32_t> completion_;
};

}  // namespace zm
