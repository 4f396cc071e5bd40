#pragma once
// The audio renderer object: owns its GStreamer element and answers the settings interface and
// its property page. It is itself the filter a graph holds: the media layer's element filter
// serves the IBaseFilter members, except the pins (its one input pin is "Audio") and Stop,
// which closes the encoding job, so a graph that stops finishes the file.

#include "interfaces/Netsound.h"
#include "platform/media/ElementFilterObject.h"
#include "platform/ui/PropertyPage.h"

namespace zm::netsound {

class NetsoundFilter : public ElementFilterObject<INetsoundSettings, ISpecifyPropertyPages> {
public:
    NetsoundFilter();

    // INetsoundSettings, over the process's settings
    HRESULT GetSettings(char* file, char* title, char* author, char* copyright, std::int32_t* perfectPlay, std::int32_t* selectiveRecord,
                        std::int32_t* audioCodec) override;
    HRESULT PutSettings(const char* file, const char* title, const char* author, const char* copyright, const std::int32_t* perfectPlay,
                        const std::int32_t* selectiveRecord, const std::int32_t* audioCodec) override;

    // ISpecifyPropertyPages
    HRESULT GetPages(std::vector<Guid>* pages) override;

    // IBaseFilter
    HRESULT Stop() override;
    HRESULT EnumPins(IEnumPins** pins) override;
    HRESULT FindPin(const QString& id, IPin** pin) override;

private:
    ComPtr<IPin> inputPin();
};

}  // namespace zm::netsound
