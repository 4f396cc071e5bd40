#pragma once
// The audio renderer's GStreamer element "zmnetsound": an audio sink that takes integer PCM and,
// instead of playing it, hands it to the process's encoding job. Going to PLAYING opens the job
// (a failure fails the state change with an error message); the end of the stream and leaving
// PAUSED for READY close it, so the file is whole when the end-of-stream message comes. Samples
// are not synchronised to the clock: encoding runs as fast as they arrive. Registered
// in-process, never installed.

typedef struct _GstElement GstElement;

namespace zm::netsound {

class NetsoundElement {
public:
    // A new floating element; null when GStreamer cannot start.
    static GstElement* create();
};

}  // namespace zm::netsound
