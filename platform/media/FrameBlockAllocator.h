#pragma once
// The memory our video sink asks its converter to write frames into: blocks of the FramePool
// (shared memory), so a frame shown at its own size reaches the display server from where the
// converter wrote it (see X11Presenter) instead of through a copy.

#include <gst/gst.h>

namespace zm {

class FrameBlockAllocator {
public:
    // The process's allocator (never freed: buffers may outlive every pipeline).
    static GstAllocator* instance();
    // A pad probe for the video sink's input: it answers the allocation query with the allocator,
    // so the element before the sink makes its buffer pool on it.
    static GstPadProbeReturn answerAllocation(GstPad* pad, GstPadProbeInfo* info, gpointer);
};

}  // namespace zm
