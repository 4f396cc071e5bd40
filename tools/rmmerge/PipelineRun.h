#pragma once
// What the merge and the cue reader share of GStreamer: owned references, element creation with a
// message, and playing a pipeline to its end with bounded waits.

#include "platform/media/GstRef.h"

#include <gst/gst.h>

#include <atomic>
#include <string>

namespace zm::rmmerge {

// A new element added to `bin`, or nullptr with `error` set when the factory is missing.
GstElement* addElement(GstBin* bin, const char* factory, std::string& error);

// Adds `sink` (unsynchronised) to `bin` behind the demuxer pad `pad` and starts it; a null sink
// becomes a fake one, so a stream nobody wants never stops its demuxer.
void attachSink(GstBin* bin, GstPad* pad, GstElement* sink = nullptr);

// Posts a failure of our own on the pipeline's bus; playToEnd ends with its text.
void postFailure(GstElement* element, const std::string& text);

// Plays `pipeline` until the end of the stream. Fails with `error` on an error message, on a
// failure posted by postFailure, when `cancelled` turns true, or when `progress` (counted by the
// caller as data flows) stands still for `stallSeconds`. Leaves the pipeline in the NULL state.
bool playToEnd(GstElement* pipeline, const std::atomic<unsigned long>& progress, std::string& error,
               const std::atomic<bool>* cancelled = nullptr, int stallSeconds = 30);

}  // namespace zm::rmmerge
