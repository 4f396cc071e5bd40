#pragma once
// How a content-file reader stopped, and the step macro its readers share.

namespace zmdata {

enum class ReadEnd {
    Complete,   // read to its end
    Truncated,  // a read ran past the end of the file
    Fault,      // a failure the document reports as its coded read error
};

}  // namespace zmdata

// Runs one reading step; when it did not complete, the calling step ends the same way.
#define ZM_READ_STEP(step)                                    \
    do {                                                      \
        const ::zmdata::ReadEnd end_ = (step);                \
        if (end_ != ::zmdata::ReadEnd::Complete) return end_; \
    } while (0)
