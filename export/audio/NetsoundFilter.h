#pragma once
// The audio renderer object: owns its GStreamer element and answers the settings interface and
// its property page. It is itself the filter a graph holds: the media layer's element filter
// serves the IBaseFilter members, except the pins: its one input pin is "Audio".

#include "interfaces/Netsound.h"
#include "platform/media/MediaInterfaces.h"
#include "platform/ui/PropertyPage.h"

namespace zm::netsound {

class NetsoundFilter : public ComObject<INetsoundSettings, ISpecifyPropertyPages, IBaseFilter, IElementFilter> {
public:
    NetsoundFilter();
    ~NetsoundFilter() override;

    // INetsoundSettings, over the process's settings
    HRESULT GetSettings(char* file, char* title, char* author, char* copyright, std::int32_t* perfectPlay, std::int32_t* selectiveRecord,
                        std::int32_t* audioCodec) override;
    HRESULT PutSettings(const char* file, const char* title, const char* author, const char* copyright, const std::int32_t* perfectPlay,
                        const std::int32_t* selectiveRecord, const std::int32_t* audioCodec) override;

    // ISpecifyPropertyPages
    HRESULT GetPages(std::vector<Guid>* pages) override;

    // IBaseFilter
    HRESULT GetClassID(Guid* classId) override { return base_->GetClassID(classId); }
    HRESULT Stop() override { return base_->Stop(); }
    HRESULT Pause() override { return base_->Pause(); }
    HRESULT Run(REFERENCE_TIME start) override { return base_->Run(start); }
    HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) override { return base_->GetState(msTimeout, state); }
    HRESULT SetSyncSource(IUnknown* clock) override { return base_->SetSyncSource(clock); }
    HRESULT GetSyncSource(IUnknown** clock) override { return base_->GetSyncSource(clock); }
    HRESULT EnumPins(IEnumPins** pins) override;
    HRESULT FindPin(const QString& id, IPin** pin) override;
    HRESULT QueryFilterInfo(FilterInfo* info) override { return base_->QueryFilterInfo(info); }
    HRESULT JoinFilterGraph(IFilterGraph* graph, const QString& name) override { return base_->JoinFilterGraph(graph, name); }
    HRESULT QueryVendorInfo(QString* info) override { return base_->QueryVendorInfo(info); }

    // IElementFilter
    GstElement* element() override { return element_; }

private:
    ComPtr<IPin> inputPin();

    GstElement* element_ = nullptr;
    ComPtr<IBaseFilter> base_;  // the media layer's filter over element_
};

}  // namespace zm::netsound
