#pragma once
// Base of a library's filter object that answers interfaces of its own beside IBaseFilter and
// IElementFilter: the IBaseFilter members go to the media layer's ElementFilter over its element,
// so the object itself is the filter a graph holds.

#include "platform/media/ElementFilter.h"

namespace zm {

template <class... Interfaces>
class ElementFilterObject : public ComObject<Interfaces..., IBaseFilter, IElementFilter> {
public:
    // IPersist / IMediaFilter / IBaseFilter
    HRESULT GetClassID(Guid* classId) override { return inner_ ? inner_->GetClassID(classId) : E_UNEXPECTED; }
    HRESULT Stop() override { return inner_ ? inner_->Stop() : E_UNEXPECTED; }
    HRESULT Pause() override { return inner_ ? inner_->Pause() : E_UNEXPECTED; }
    HRESULT Run(REFERENCE_TIME start) override { return inner_ ? inner_->Run(start) : E_UNEXPECTED; }
    HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) override
    {
        return inner_ ? inner_->GetState(msTimeout, state) : E_UNEXPECTED;
    }
    HRESULT SetSyncSource(IUnknown* clock) override { return inner_ ? inner_->SetSyncSource(clock) : E_UNEXPECTED; }
    HRESULT GetSyncSource(IUnknown** clock) override { return inner_ ? inner_->GetSyncSource(clock) : E_UNEXPECTED; }
    HRESULT EnumPins(IEnumPins** pins) override { return inner_ ? inner_->EnumPins(pins) : E_UNEXPECTED; }
    HRESULT FindPin(const QString& id, IPin** pin) override { return inner_ ? inner_->FindPin(id, pin) : E_UNEXPECTED; }
    HRESULT QueryFilterInfo(FilterInfo* info) override { return inner_ ? inner_->QueryFilterInfo(info) : E_UNEXPECTED; }
    HRESULT JoinFilterGraph(IFilterGraph* graph, const QString& name) override
    {
        return inner_ ? inner_->JoinFilterGraph(graph, name) : E_UNEXPECTED;
    }
    HRESULT QueryVendorInfo(QString* info) override { return inner_ ? inner_->QueryVendorInfo(info) : E_UNEXPECTED; }
    // IElementFilter: null when the element could not be made
    GstElement* element() override { return element_; }

protected:
    // Takes a reference to the element (sinking a floating one); null leaves the object without.
    void setElement(GstElement* element, const Guid& classId)
    {
        inner_ = ElementFilter::create(element, classId);
        element_ = inner_ ? element : nullptr;
    }

private:
    ComPtr<IBaseFilter> inner_;  // holds the element for the object's life
    GstElement* element_ = nullptr;
};

}  // namespace zm
