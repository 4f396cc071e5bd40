#pragma once
// Makes MPEG-1/2 video decoders of a pipeline start at a key frame after every flush: the
// pictures before the first I-picture, and the B-pictures shown before it (which lean on the
// group before), are dropped ahead of the decoder. So the first picture out of a seek is the
// key frame itself, which the frame index can name; decoders would otherwise show damaged
// pictures or time the first one by its decoding time.

typedef struct _GstElement GstElement;

namespace zm {

class KeyFrameGate {
public:
    // Watches the pipeline for video decoders as its decoding bins add them.
    static void attach(GstElement* pipeline);
};

}  // namespace zm
