/*
 * Answers a graph's pin queries from the GStreamer pads an element filter holds. Linking is left
 * to the pipeline, so each query reads the pad's live state. Connecting, media types and streaming
 * calls answer E_NOTIMPL.
 */
#include "platform/media/ElementPin.h"

#include <gst/gst.h>

namespace zm {

ElementPin::ElementPin(IBaseFilter* filter, GstElement* element, GstPad* pad, PIN_DIRECTION direction, const QString& name)
    : filter_(filter), element_(addRef(element)), pad_(addRef(pad)),
      direction_(direction), name_(name)
{
}

HRESULT ElementPin::Connect(IPin*, const AM_MEDIA_TYPE*) { return E_NOTIMPL; }
HRESULT ElementPin::ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) { return E_NOTIMPL; }

// S_OK while the pad has a peer in the pipeline. S_FALSE when it has none or the pin has no pad,
// as a free request output has.
HRESULT ElementPin::Disconnect()
{
    // The graph links the pipeline when it renders and keeps it so: nothing is undone here.
    return pad_ && gst_pad_is_linked(pad_.get()) ? S_OK : S_FALSE;
}

HRESULT ElementPin::ConnectedTo(IPin** pin)
{
    if (!pin) return E_POINTER;
    *pin = nullptr;
    // gst_pad_get_peer returns a new reference or null, and adoptRef takes it over, so no unref is
    // written here.
    const GstRef<GstPad> peer = adoptRef(pad_ ? gst_pad_get_peer(pad_.get()) : nullptr);
    if (!peer) return VFW_E_NOT_CONNECTED;
    // A peer pad with no parent element is reported as not connected, the same as no peer at all.
    const GstRef<GstElement> owner = adoptRef(gst_pad_get_parent_element(peer.get()));
    if (owner) {
        // The pin made here has no filter (QueryPinInfo gives null) and is new on every call. Its
        // direction and name come from the peer pad, not from this pin.
        const PIN_DIRECTION dir = GST_PAD_DIRECTION(peer.get()) == GST_PAD_SRC ? PINDIR_OUTPUT : PINDIR_INPUT;
        *pin = ComPtr<IPin>(new ElementPin(nullptr, owner.get(), peer.get(), dir, QString::fromUtf8(GST_PAD_NAME(peer.get())))).detach();
    }
    return *pin ? S_OK : VFW_E_NOT_CONNECTED;
}

HRESULT ElementPin::ConnectionMediaType(AM_MEDIA_TYPE*) { return E_NOTIMPL; }

HRESULT ElementPin::QueryPinInfo(PinInfo* info)
{
    if (!info) return E_POINTER;
    // The filter is handed out with a reference of its own, which the caller releases;
    // FilterGraph::Render adopts it for that.
    info->filter = filter_.get();
    if (info->filter) info->filter->AddRef();
    info->direction = direction_;
    info->name = name_;
    return S_OK;
}

HRESULT ElementPin::QueryDirection(PIN_DIRECTION* direction)
{
    if (!direction) return E_POINTER;
    *direction = direction_;
    return S_OK;
}

HRESULT ElementPin::QueryId(QString* id)
{
    if (!id) return E_POINTER;
    *id = name_;
    return S_OK;
}

HRESULT ElementPin::QueryAccept(const AM_MEDIA_TYPE*) { return E_NOTIMPL; }
HRESULT ElementPin::EnumMediaTypes(IUnknown** types)
{
    // The out pointer is cleared, so a caller that ignores the failure never reads a stale
    // enumerator.
    if (types) *types = nullptr;
    return E_NOTIMPL;
}
HRESULT ElementPin::QueryInternalConnections(IPin**, std::uint32_t*) { return E_NOTIMPL; }
HRESULT ElementPin::EndOfStream() { return E_NOTIMPL; }
HRESULT ElementPin::BeginFlush() { return E_NOTIMPL; }
HRESULT ElementPin::EndFlush() { return E_NOTIMPL; }
HRESULT ElementPin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) { return E_NOTIMPL; }

}  // namespace zm
