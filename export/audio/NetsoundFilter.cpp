/*
 * Implements the renderer object over its GStreamer element. The settings calls forward to the
 * process-wide NetsoundSettings, so every renderer reads and writes the same set. Pins are built
 * fresh on each request, as an ElementPin over the element's "sink" pad.
 */
#include "export/audio/NetsoundFilter.h"

#include "export/audio/EncodingJob.h"
#include "export/audio/NetsoundElement.h"
#include "export/audio/NetsoundSettings.h"
#include "platform/media/ElementPin.h"
#include "platform/media/GstRef.h"

#include <gst/gst.h>

namespace zm::netsound {

NetsoundFilter::NetsoundFilter()
{
    // The element is null when GStreamer cannot start, and the library's factory then returns no
    // object.
    setElement(NetsoundElement::create(), CLSID_NetsoundRenderer);
}

// The base filter's Stop is not called here; the graph gets close's result, which is S_OK when no
// job is open.
HRESULT NetsoundFilter::Stop()
{
    // The element stays paused in a stopped graph: the job closes here, its last bytes encoded.
    return EncodingJob::process().close();
}

HRESULT NetsoundFilter::GetSettings(char* file, char* title, char* author, char* copyright, std::int32_t* perfectPlay,
                                    std::int32_t* selectiveRecord, std::int32_t* audioCodec)
{
    return NetsoundSettings::process().get(file, title, author, copyright, perfectPlay, selectiveRecord, audioCodec);
}

HRESULT NetsoundFilter::PutSettings(const char* file, const char* title, const char* author, const char* copyright,
                                    const std::int32_t* perfectPlay, const std::int32_t* selectiveRecord, const std::int32_t* audioCodec)
{
    return NetsoundSettings::process().put(file, title, author, copyright, perfectPlay, selectiveRecord, audioCodec);
}

HRESULT NetsoundFilter::GetPages(std::vector<Guid>* pages)
{
    if (!pages) return E_POINTER;
    *pages = {CLSID_NetsoundPropertyPage};
    return S_OK;
}

ComPtr<IPin> NetsoundFilter::inputPin()
{
    // gst_element_get_static_pad returns a new reference, which adoptRef takes and releases at the
    // end of the call.
    const GstRef<GstPad> pad = adoptRef(gst_element_get_static_pad(element(), "sink"));
    return ComPtr<IPin>(new ElementPin(this, element(), pad.get(), PINDIR_INPUT, QString::fromLatin1(kNetsoundPinName)));
}

HRESULT NetsoundFilter::EnumPins(IEnumPins** pins)
{
    if (!pins) return E_POINTER;
    *pins = ComPtr<IEnumPins>(new PinEnumerator({inputPin()})).detach();
    return S_OK;
}

HRESULT NetsoundFilter::FindPin(const QString& id, IPin** pin)
{
    if (!pin) return E_POINTER;
    *pin = nullptr;
    // The pin is set to null before the name check, so a caller never gets an unset pointer on
    // VFW_E_NOT_FOUND.
    if (id != QLatin1String(kNetsoundPinName)) return VFW_E_NOT_FOUND;
    *pin = inputPin().detach();
    return S_OK;
}

}  // namespace zm::netsound
