#pragma once
// The video renderer's GStreamer element "zmrmvideosink": a sink that takes I420 frames in step
// with the clock and hands them, timed by their running time, to an encoder pipeline of its own
// (frame-rate conversion, VP8, Matroska, the output file). The encoder starts when the element
// starts and the file is finished at the end of the stream, or when the element stops without
// one, or when finish() is called. Registered in-process, never installed.

#include <QByteArray>

#include <cstdint>

typedef struct _GstElement GstElement;

namespace zm::rmvideo {

struct EncoderSettings {
    QByteArray file;  // the output file, in the file system's encoding
    QByteArray title, author, copyright;  // UTF-8, written as the file's tags when not empty
    std::int32_t perfectPlay = 1;
    std::int32_t recordable = 0;
    float frameRate = 7.5f;
    std::int32_t speedVsQuality = 100;
};

class RmVideoSink {
public:
    // A new floating element; null when GStreamer cannot start.
    static GstElement* create();
    // False, changing nothing, while the element encodes (from its start to its stop).
    static bool setSettings(GstElement* element, const EncoderSettings& settings);
    static EncoderSettings settings(GstElement* element);
    // Finishes the file now, as a stop does (frames that come later are not encoded); false when
    // it could not be written whole (the element's error is posted too).
    static bool finish(GstElement* element);
    // The running time taken in so far: the end of the last frame handed to the encoder (ns).
    static std::int64_t position(GstElement* element);
};

}  // namespace zm::rmvideo
