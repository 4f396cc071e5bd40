#pragma once
// A filter made of one GStreamer element: the graph puts the element into its pipeline when it
// renders (a transform between the 24-bit BGR stage and the video sink, a sink as a further video
// or the audio renderer). Pins are the element's always pads and a free request output.

#include "platform/media/GstRef.h"
#include "platform/media/MediaInterfaces.h"

#include <vector>

namespace zm {

class ElementFilter : public ComObject<IBaseFilter, IElementFilter> {
public:
    // Takes a reference to the element (sinking a floating one).
    static ComPtr<IBaseFilter> create(GstElement* element, const Guid& classId = {});
    // The platform's stock filters by class identifier (CLSID_InfTee: a tee, which a graph uses
    // as the branch point of its video window and added video renderers); null for others.
    static ComPtr<IBaseFilter> createStock(const Guid& classId);
    ~ElementFilter() override;

    // IPersist / IMediaFilter: the graph drives the element's state; these answer E_NOTIMPL.
    HRESULT GetClassID(Guid* classId) override;
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;
    HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) override;
    HRESULT SetSyncSource(IUnknown* clock) override;
    HRESULT GetSyncSource(IUnknown** clock) override;
    // IBaseFilter
    HRESULT EnumPins(IEnumPins** pins) override;
    HRESULT FindPin(const QString& id, IPin** pin) override;
    HRESULT QueryFilterInfo(FilterInfo* info) override;
    HRESULT JoinFilterGraph(IFilterGraph* graph, const QString& name) override;
    HRESULT QueryVendorInfo(QString* info) override;
    // IElementFilter
    GstElement* element() override { return element_.get(); }

private:
    ElementFilter(GstElement* element, const Guid& classId);
    std::vector<ComPtr<IPin>> pins();

    GstRef<GstElement> element_;
    Guid classId_;
    IFilterGraph* graph_ = nullptr;  // not held: the graph holds its filters
    QString name_;
};

}  // namespace zm
