#include "platform/media/BusWatch.h"

#include "platform/media/GstRef.h"
#include "platform/ui/MeasuringProbe.h"

namespace zm {

void BusWatch::watch(GstElement* pipeline)
{
    pipeline_ = pipeline;
    gst_bus_set_sync_handler(adoptRef(gst_element_get_bus(pipeline)).get(), &BusWatch::onBus, this, nullptr);
}

void BusWatch::stop()
{
    if (!pipeline_) return;
    gst_bus_set_sync_handler(adoptRef(gst_element_get_bus(pipeline_)).get(), nullptr, nullptr, nullptr);
    pipeline_ = nullptr;
}

GstBusSyncReply BusWatch::onBus(GstBus*, GstMessage* message, gpointer data)
{
    // A sync handler that drops a message owns it. A message kept alive keeps its source, and
    // so the pipeline with its bus (a socket pair) and every element in it.
    const GstRef<GstMessage> owned = adoptRef(message);
    auto* w = static_cast<BusWatch*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(w->pipeline_)) w->listener_.onPrerolled();
        break;
    case GST_MESSAGE_STEP_DONE: w->listener_.onStepped(); break;
    case GST_MESSAGE_EOS:
        MeasuringProbe::playEnded();
        w->events_.complete({EC_COMPLETE, S_OK, 0});
        break;
    case GST_MESSAGE_ERROR: {
        GstRef<GError> error;
        gst_message_parse_error(message, error.out(), nullptr);
        const QString text = QString::fromUtf8(error ? error->message : "media error");
        w->listener_.onError(text);
        w->events_.complete({EC_ERRORABORT, E_FAIL, 0});
        break;
    }
    default: break;
    }
    return GST_BUS_DROP;
}

}  // namespace zm
