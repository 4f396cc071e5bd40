#include "platform/media/ElementFilter.h"

#include <gst/gst.h>

namespace zm {

ComPtr<IBaseFilter> ElementFilter::create(GstElement* element, const Guid& classId)
{
    if (!element) return {};
    return ComPtr<IBaseFilter>(new ElementFilter(element, classId));
}

ElementFilter::ElementFilter(GstElement* element, const Guid& classId)
    : element_(GST_ELEMENT(gst_object_ref_sink(element))), classId_(classId)
{
}

ElementFilter::~ElementFilter()
{
    gst_element_set_state(element_, GST_STATE_NULL);
    gst_object_unref(element_);
}

HRESULT ElementFilter::GetClassID(Guid* classId)
{
    if (!classId) return E_POINTER;
    *classId = classId_;
    return S_OK;
}

HRESULT ElementFilter::Stop() { return E_NOTIMPL; }
HRESULT ElementFilter::Pause() { return E_NOTIMPL; }
HRESULT ElementFilter::Run(REFERENCE_TIME) { return E_NOTIMPL; }
HRESULT ElementFilter::GetState(std::int32_t, OAFilterState*) { return E_NOTIMPL; }
HRESULT ElementFilter::SetSyncSource(IUnknown*) { return E_NOTIMPL; }
HRESULT ElementFilter::GetSyncSource(IUnknown**) { return E_NOTIMPL; }
HRESULT ElementFilter::EnumPins(IEnumPins** pins)
{
    if (pins) *pins = nullptr;
    return E_NOTIMPL;
}
HRESULT ElementFilter::FindPin(const QString&, IPin** pin)
{
    if (pin) *pin = nullptr;
    return E_NOTIMPL;
}

HRESULT ElementFilter::QueryFilterInfo(FilterInfo* info)
{
    if (!info) return E_POINTER;
    info->name = name_;
    info->graph = graph_;
    if (graph_) graph_->AddRef();
    return S_OK;
}

HRESULT ElementFilter::JoinFilterGraph(IFilterGraph* graph, const QString& name)
{
    graph_ = graph;
    name_ = graph ? name : QString();
    return S_OK;
}

HRESULT ElementFilter::QueryVendorInfo(QString* info)
{
    if (info) info->clear();
    return E_NOTIMPL;
}

}  // namespace zm
