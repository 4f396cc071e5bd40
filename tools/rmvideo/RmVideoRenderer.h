#pragma once
// The video renderer object: IRmVideoSettings over the "zmrmvideosink" element, which it also
// answers as a filter (IBaseFilter, IElementFilter) for a graph to render into.

#include "interfaces/RmVideo.h"
#include "platform/media/ElementFilterObject.h"

namespace zm::rmvideo {

class RmVideoRenderer : public ElementFilterObject<IRmVideoSettings> {
public:
    // Null when GStreamer cannot start.
    static ComPtr<IUnknown> create();

    // IMediaFilter: a stopping graph stops its filters; the file is finished then.
    HRESULT Stop() override;

    HRESULT GetPosition(std::int32_t* position) override;
    HRESULT GetSettings(char* file, std::int32_t fileBytes, char* title, char* author, char* copyright,
                        std::int32_t* perfectPlay, std::int32_t* recordable, float* frameRate,
                        std::int32_t* speedVsQuality) override;
    HRESULT PutSettings(const char* file, const char* title, const char* author, const char* copyright,
                        const std::int32_t* perfectPlay, const std::int32_t* recordable, const float* frameRate,
                        const std::int32_t* speedVsQuality) override;

private:
    explicit RmVideoRenderer(GstElement* element);
};

}  // namespace zm::rmvideo
