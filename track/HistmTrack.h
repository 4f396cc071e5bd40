#pragma once
// The histogram tracker: takes the reference histogram of a hotspot once, then for each frame
// searches the windows of the hotspot's size around the last position for the closest one.

#include "interfaces/Tracer.h"
#include "track/HistogramSearch.h"

namespace zm::tracer {

class HistmTrack : public DispatchObject<HistmTrack, I_HistmTrack> {
public:
    HRESULT SetImageSource(std::int32_t source, I_clsLPRECT* imageRect) override;
    HRESULT SetHotSpot(I_clsLPRECT* rect) override;
    HRESULT SetRefHistogram(std::span<const std::int32_t> values) override;
    HRESULT SetTrackScale(std::int16_t x, std::int16_t y, std::int16_t dx, std::int16_t dy) override;
    HRESULT track(I_clsLPRECT* rect, bool* matched) override;
    HRESULT GetRefHistogram(std::span<std::int32_t> values) override;
    HRESULT DrawHotspot() override;

    static const DispatchTable<HistmTrack>& dispatchTable();
    static QString typeName() { return QStringLiteral("HistmTrack"); }

private:
    static HistRect edgesOf(I_clsLPRECT* rect);
    static void reportHistogramFailure();

    std::int32_t imageDC_ = 0;
    HistRect imageRect_;
    HistRect spotRect_;
    std::int16_t spotWidth_ = 0;
    std::int16_t spotHeight_ = 0;
    HistBins refHistogram_{};
    TrackScale scale_;
    std::int32_t bestDistance_ = 0;
    HistRect bestRect_;
    SearchMemory memory_;  // reused by every search of this tracker
};

}  // namespace zm::tracer
