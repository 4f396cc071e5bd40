/*
 * Answers the filter's control calls by forwarding them to an EffectsFilterState that it shares
 * with the element made in the constructor, so settings made here reach the frames that element
 * paints. Content comes as a packed block, a file path or a dispatch object; the last two go
 * through checkAndLoad, which reads the element's graph facts before loading. Start and length are
 * held in 100-nanosecond units under lock_, first from the profile, later through put_IPEffect.
 */
#include "pipeline/filter/EffectsFilter.h"

#include "pipeline/filter/ContentLoader.h"
#include "pipeline/filter/EffectsElement.h"
#include "pipeline/filter/TraceSwitch.h"
#include "platform/media/ElementFilter.h"
#include "platform/system/ProfileStrings.h"

#include <gst/gst.h>

#include <cmath>

namespace zm::pipeline {

namespace {

// Reads a time in seconds from the profile, cut to 59 characters, and scales its leading number by
// 1e7, so 2.0 seconds becomes 20000000.
std::int64_t profileTime(const char* key, const char* fallback)
{
    const QString text = ProfileStrings::read(QStringLiteral("Quartz"), QString::fromLatin1(key), QString::fromLatin1(fallback)).left(59);
    return static_cast<std::int64_t>(ProfileStrings::leadingNumber(text) * 1e7);
}

}  // namespace

EffectsFilter::EffectsFilter() : state_(std::make_shared<EffectsFilterState>())
{
    state_->engine.setTrace(TraceSwitch::fromSettings());
    start_ = profileTime("EffectStart", "2.0");
    length_ = profileTime("EffectLength", "5.0");
    FrameClock::reset();
    setElement(EffectsElement::create(state_), CLSID_ZmEffectsFilter);
}

EffectsFilter::~EffectsFilter() = default;

std::int32_t EffectsFilter::SetData(const std::uint8_t* block, std::size_t size)
{
    ContentLoader::loadPacked(block, size, state_->engine);
    state_->placeAtLastFrame();
    return 0;
}

std::int32_t EffectsFilter::SetDataFile(const QString& path)
{
    // An unchanged path returns success at once, whatever the earlier read of it gave.
    if (path == state_->contentName) return Init_Succeeded;
    state_->contentName = path;  // recorded first: the same path is not read again
    ComPtr<IDispatch> content;
    const ErrorReturnType read = ContentLoader::readFile(path, content);
    // The content is stored even when the read fails, replacing whatever was there.
    state_->content = content;
    if (read != Init_Succeeded) return read;
    return checkAndLoad();
}

std::int32_t EffectsFilter::SetDataDispatch(IDispatch* content)
{
    // With the name cleared, a later SetDataFile of the former path reads it again.
    state_->contentName.clear();
    state_->content = ComPtr<IDispatch>(content);
    if (!content) return Init_CantCreateInterface;
    return checkAndLoad();
}

std::int32_t EffectsFilter::checkAndLoad()
{
    // timeUnit is read and written through load and store, so a local copy is passed by reference
    // and stored back afterwards.
    float unit = state_->timeUnit;
    const GraphFacts facts = EffectsElement::factsOf(element());
    const ErrorReturnType result = ContentLoader::checkAndLoad(state_->content.get(), facts, state_->engine, unit);
    state_->timeUnit = unit;
    // The frame a preroll brought before the content answers hit tests without a new decode.
    state_->placeAtLastFrame();
    return result;
}

std::int32_t EffectsFilter::SetEffect(std::int32_t object, std::int32_t effect)
{
    // Only the low byte is kept: 0x105 becomes 5, EffectNegative.
    state_->engine.setEffect(object, static_cast<std::uint8_t>(effect & 0xFF));
    return 0;
}

std::int32_t EffectsFilter::EnableAllEffects(std::int32_t enable)
{
    state_->engine.setEnableAll(enable != 0);
    return 0;
}

std::int32_t EffectsFilter::RestoreDefaultEffectType(std::int32_t object)
{
    state_->engine.restoreDefaultEffectType(object);
    return 0;
}

std::int32_t EffectsFilter::GetBufferSize(std::int32_t* size)
{
    // The size stays zero until the first frame has gone through the element.
    if (size) *size = state_->keptSize();
    return 0;
}

std::int32_t EffectsFilter::CopyFrameBuffer(std::uint8_t* buffer)
{
    state_->copyKept(buffer);
    return 0;
}

std::int32_t EffectsFilter::SetFrameCallback(ZmFrameCallback callback, void* context)
{
    state_->setCallback(callback, context);
    return 0;
}

std::int32_t EffectsFilter::HitTest(std::int32_t x, std::int32_t y, std::int32_t* object)
{
    if (object) *object = state_->engine.hitTest(x, y);
    return 0;
}

HRESULT EffectsFilter::get_FrameCurrent(bool* current)
{
    if (!current) return E_POINTER;
    *current = state_->frameCurrent();
    return S_OK;
}

HRESULT EffectsFilter::get_IPEffect(std::int32_t* effectId, double* start, double* length, QString* contentName)
{
    std::lock_guard lock(lock_);
    if (!effectId || !start || !length || !contentName) return E_POINTER;
    *effectId = effectId_;
    *start = static_cast<double>(start_) * 1e-7;
    *length = static_cast<double>(length_) * 1e-7;
    *contentName = state_->contentName;
    return S_OK;
}

HRESULT EffectsFilter::put_IPEffect(std::int32_t effectId, double start, double length, const QString& contentName)
{
    {
        std::lock_guard lock(lock_);
        effectId_ = effectId;
        // Truncation goes toward zero: 1.23456789 seconds gives 12345678.
        start_ = static_cast<std::int64_t>(std::trunc(start * 1e7));
        length_ = static_cast<std::int64_t>(std::trunc(length * 1e7));
        // A zero length returns with the id and start already stored, and no content is loaded.
        if (length_ == 0) return E_POINTER;
    }
    // Reading a content file lets pending events run, which may call back in: not under the lock.
    SetDataFile(contentName);
    // Ids 1002 to 1010 map to effects 0 to 8, so 1005 gives 3, EffectDark; 1011 and any other id
    // restore the default effect types.
    if (effectId >= FirstEffectId && effectId < FileDefineId) SetEffect(-1, effectId - FirstEffectId);
    else RestoreDefaultEffectType(-1);
    return S_OK;
}

HRESULT EffectsFilter::GetPages(std::vector<Guid>* pages)
{
    if (!pages) return E_POINTER;
    *pages = {CLSID_ZmEffectsPropertyPage};
    return S_OK;
}

}  // namespace zm::pipeline
