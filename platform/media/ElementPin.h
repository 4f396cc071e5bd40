#pragma once
// A pin of an element filter: one of its element's always pads, or the free output of an element
// that makes outputs on request (a tee always offers one). The graph links pads itself when it
// renders, so connecting and disconnecting here only answer what the pipeline holds.

#include "platform/media/GstRef.h"
#include "platform/media/MediaInterfaces.h"
#include "platform/media/SnapshotEnumerator.h"

#include <vector>

namespace zm {

class ElementPin : public ComObject<IPin> {
public:
    // `pad` is referenced when given; a pin without a pad is a free request output.
    ElementPin(IBaseFilter* filter, GstElement* element, GstPad* pad, PIN_DIRECTION direction, const QString& name);

    HRESULT Connect(IPin* receive, const AM_MEDIA_TYPE* type) override;
    HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    HRESULT Disconnect() override;
    HRESULT ConnectedTo(IPin** pin) override;
    HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT QueryPinInfo(PinInfo* info) override;
    HRESULT QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT QueryId(QString* id) override;
    HRESULT QueryAccept(const AM_MEDIA_TYPE* type) override;
    HRESULT EnumMediaTypes(IUnknown** types) override;
    HRESULT QueryInternalConnections(IPin** pins, std::uint32_t* count) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    ComPtr<IBaseFilter> filter_;  // null for the peer of a pad outside every filter
    GstRef<GstElement> element_;
    GstRef<GstPad> pad_;
    PIN_DIRECTION direction_;
    QString name_;
};

using PinEnumerator = SnapshotEnumerator<IEnumPins, IPin>;

}  // namespace zm
