#pragma once
// Whether the web server behind a graph's source answers byte ranges. GStreamer's HTTP source
// asks for a range at every seek and fails the whole stream when the server sends the whole
// resource instead, so a graph whose server does not say it serves ranges is not seekable: a
// position put is then refused and the stream plays on.

#include <gst/gst.h>

#include <atomic>

namespace zm {

class HttpRangeWatch {
public:
    // Watches the HTTP source the decode bin creates for its address; other sources are left alone.
    void attach(GstElement* uriDecodeBin);
    // True once the server's response headers were seen without "Accept-Ranges: bytes".
    bool refused() const { return refused_.load(); }
    void reset() { refused_ = false; }

    // Whether response headers (one field a header, as the HTTP source reports them) promise ranges.
    static bool acceptsByteRanges(const GstStructure* responseHeaders);

private:
    static bool namesBytes(const GValue* value);
    static void onSourceSetup(GstElement* bin, GstElement* source, gpointer self);
    static GstPadProbeReturn onEvent(GstPad* pad, GstPadProbeInfo* info, gpointer self);

    std::atomic<bool> refused_{false};
};

}  // namespace zm
