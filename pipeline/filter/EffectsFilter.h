#pragma once
// The effects filter object: owns its GStreamer element and answers the filter's control
// interfaces on the user-interface thread. It is itself the filter a graph holds, so a host that
// lists the graph's filters reaches its property pages and control interfaces.

#include "interfaces/ZmFilter.h"
#include "pipeline/filter/EffectsFilterState.h"
#include "platform/automation/FrameRedraw.h"
#include "platform/media/ElementFilterObject.h"

#include <memory>
#include <mutex>

namespace zm::pipeline {

class EffectsFilter : public ElementFilterObject<IZmFilter, IIPEffect, ISpecifyPropertyPages, IFrameRedraw> {
public:
    EffectsFilter();
    ~EffectsFilter() override;

    // IZmFilter
    std::int32_t SetData(const std::uint8_t* block, std::size_t size) override;
    std::int32_t SetDataFile(const QString& path) override;
    std::int32_t SetDataDispatch(IDispatch* content) override;
    std::int32_t SetEffect(std::int32_t object, std::int32_t effect) override;
    std::int32_t EnableAllEffects(std::int32_t enable) override;
    std::int32_t RestoreDefaultEffectType(std::int32_t object) override;
    std::int32_t GetBufferSize(std::int32_t* size) override;
    std::int32_t CopyFrameBuffer(std::uint8_t* buffer) override;
    std::int32_t SetFrameCallback(ZmFrameCallback callback, void* context) override;
    std::int32_t HitTest(std::int32_t x, std::int32_t y, std::int32_t* object) override;

    // IIPEffect
    HRESULT get_IPEffect(std::int32_t* effectId, double* start, double* length, QString* contentName) override;
    HRESULT put_IPEffect(std::int32_t effectId, double start, double length, const QString& contentName) override;

    // ISpecifyPropertyPages
    HRESULT GetPages(std::vector<Guid>* pages) override;

    // IFrameRedraw
    HRESULT get_FrameCurrent(bool* current) override;

    // IBaseFilter and IElementFilter: the media layer's element filter over our element.

    // Effect identifiers of the property page.
    static constexpr std::int32_t FirstEffectId = 1002;  // "No Effects"
    static constexpr std::int32_t FileDefineId = 1011;

private:
    std::int32_t checkAndLoad();

    std::shared_ptr<EffectsFilterState> state_;
    std::mutex lock_;  // guards the property values
    std::int32_t effectId_ = FileDefineId;
    std::int64_t start_ = 0;   // 100-nanosecond units
    std::int64_t length_ = 0;  // 100-nanosecond units
};

}  // namespace zm::pipeline
