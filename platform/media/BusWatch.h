#pragma once
// Watches a pipeline's bus: the pipeline's prerolls, steps and errors go to a listener, the end
// of the stream and errors to the media events.
//
// Threads: messages are handled synchronously on the thread that posts them (GStreamer's
// streaming threads, or the user-interface thread during a state change); watch() and stop() on
// the user-interface thread while the pipeline is at NULL. No lock: `pipeline_` changes only
// then, and the listener and the event queue guard their own state.

#include "platform/media/MediaEventQueue.h"

#include <QString>

#include <gst/gst.h>

namespace zm {

class BusWatch {
public:
    class Listener {
    public:
        virtual void onPrerolled() = 0;                 // the pipeline's ASYNC_DONE
        virtual void onStepped() = 0;                   // a step is done
        virtual void onError(const QString& text) = 0;  // before the error event is queued
    protected:
        ~Listener() = default;
    };

    BusWatch(Listener& listener, MediaEventQueue& events) : listener_(listener), events_(events) {}

    void watch(GstElement* pipeline);
    void stop();

private:
    static GstBusSyncReply onBus(GstBus*, GstMessage* message, gpointer data);

    Listener& listener_;
    MediaEventQueue& events_;
    GstElement* pipeline_ = nullptr;
};

}  // namespace zm
