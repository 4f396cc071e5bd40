/*
 * Presents a GStreamer element as a filter-graph filter. The filter holds one reference to the
 * element. pins() builds pin objects from the element's pad templates, and EnumPins and FindPin
 * work on a list rebuilt on each call. The state and clock methods return E_NOTIMPL.
 * JoinFilterGraph only records the graph and name that QueryFilterInfo reports.
 */
#include "platform/media/ElementFilter.h"

#include "platform/media/ElementPin.h"
#include "platform/media/ElementType.h"

#include <gst/gst.h>

namespace zm {

ComPtr<IBaseFilter> ElementFilter::create(GstElement* element, const Guid& classId)
{
    // A null element gives an empty pointer, so a failed element factory call passes straight
    // through as failure.
    if (!element) return {};
    return ComPtr<IBaseFilter>(new ElementFilter(element, classId));
}

ComPtr<IBaseFilter> ElementFilter::createStock(const Guid& classId)
{
    // The tee is the only stock filter: any other class id gives an empty pointer, as does a
    // GStreamer that cannot start.
    if (classId != CLSID_InfTee) return {};
    if (!ElementType::startGStreamer()) return {};
    return create(gst_element_factory_make("tee", nullptr), classId);
}

// gst_object_ref_sink takes over the floating reference of a newly made element, or adds one to an
// already sunk element; element_ then owns exactly that reference.
ElementFilter::ElementFilter(GstElement* element, const Guid& classId)
    : element_(adoptRef(GST_ELEMENT(gst_object_ref_sink(element)))), classId_(classId)
{
}

ElementFilter::~ElementFilter()
{
    // An element still inside a bin belongs to that pipeline's state: changing it from here, while
    // the pipeline streams through it, can wait for its streaming thread forever.
    if (!GST_OBJECT_PARENT(element_.get())) gst_element_set_state(element_.get(), GST_STATE_NULL);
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
std::vector<ComPtr<IPin>> ElementFilter::pins()
{
    // Inputs first, then outputs, as filters list them: the always pads, and one free output
    // of an element that makes outputs on request.
    std::vector<ComPtr<IPin>> pins;
    for (const GstPadDirection dir : {GST_PAD_SINK, GST_PAD_SRC}) {
        const PIN_DIRECTION pinDir = dir == GST_PAD_SRC ? PINDIR_OUTPUT : PINDIR_INPUT;
        for (const GList* t = gst_element_class_get_pad_template_list(GST_ELEMENT_GET_CLASS(element_.get())); t; t = t->next) {
            auto* templ = static_cast<GstPadTemplate*>(t->data);
            if (GST_PAD_TEMPLATE_DIRECTION(templ) != dir) continue;
            const QString name = QString::fromUtf8(GST_PAD_TEMPLATE_NAME_TEMPLATE(templ));
            GstRef<GstPad> pad;
            // A request template gives a pin with a null pad, one per template. Templates that are
            // neither always nor request are skipped.
            if (GST_PAD_TEMPLATE_PRESENCE(templ) == GST_PAD_ALWAYS)
                pad = adoptRef(gst_element_get_static_pad(element_.get(), GST_PAD_TEMPLATE_NAME_TEMPLATE(templ)));
            else if (GST_PAD_TEMPLATE_PRESENCE(templ) != GST_PAD_REQUEST)
                continue;
            // Each call makes new pin objects, so two calls never return the same pin pointers.
            pins.push_back(ComPtr<IPin>(new ElementPin(this, element_.get(), pad.get(), pinDir, name)));
        }
    }
    return pins;
}

HRESULT ElementFilter::EnumPins(IEnumPins** pins)
{
    if (!pins) return E_POINTER;
    *pins = ComPtr<IEnumPins>(new PinEnumerator(this->pins())).detach();
    return S_OK;
}

HRESULT ElementFilter::FindPin(const QString& id, IPin** pin)
{
    if (!pin) return E_POINTER;
    *pin = nullptr;
    // The first pin whose id matches is handed to the caller. The rest of the rebuilt list is
    // released when the loop ends.
    for (auto& p : pins()) {
        QString name;
        p->QueryId(&name);
        if (name == id) {
            *pin = p.detach();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT ElementFilter::QueryFilterInfo(FilterInfo* info)
{
    if (!info) return E_POINTER;
    info->name = name_;
    info->graph = graph_;
    // The caller receives a counted reference to the graph and must release it. JoinFilterGraph
    // itself takes none.
    if (graph_) graph_->AddRef();
    return S_OK;
}

HRESULT ElementFilter::JoinFilterGraph(IFilterGraph* graph, const QString& name)
{
    graph_ = graph;
    // Leaving the graph (null) also clears the name, so QueryFilterInfo then reports neither.
    name_ = graph ? name : QString();
    return S_OK;
}

HRESULT ElementFilter::QueryVendorInfo(QString* info)
{
    // The string is still cleared, so a caller that ignores the failure reads an empty name rather
    // than stale text.
    if (info) info->clear();
    return E_NOTIMPL;
}

}  // namespace zm
