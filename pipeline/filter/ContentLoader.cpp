/*
 * Reads content documents for the hotspot engine. readFile makes a document and reads a file into
 * it. checkAndLoad compares the recorded frame rate, size and duration with what the graph
 * reports, sets the seconds per time step, and fills the engine through loadObjects, which walks
 * objects and key frames by dispatch identifier. loadPacked fills the engine from a packed block
 * instead; both build a fresh content inside engine.load and stop at the first failed read.
 */
#include "pipeline/filter/ContentLoader.h"

#include "pipeline/filter/PackedReader.h"
#include "platform/automation/ClassRegistry.h"

#include <cmath>

namespace zm::pipeline {

namespace {

// Each helper yields nothing when the property get or the conversion fails, so callers can tell an
// absent value from zero.
std::optional<Variant> read(IDispatch* obj, DispId id)
{
    Variant v;
    if (failed(getProperty(obj, id, v))) return std::nullopt;
    return v;
}

std::optional<std::int32_t> readLong(IDispatch* obj, DispId id)
{
    auto v = read(obj, id);
    std::int32_t out = 0;
    if (!v || failed(v->toLong(out))) return std::nullopt;
    return out;
}

std::optional<float> readSingle(IDispatch* obj, DispId id)
{
    auto v = read(obj, id);
    float out = 0;
    if (!v || failed(v->toSingle(out))) return std::nullopt;
    return out;
}

// Calls the indexed getter as a method with one argument; a failed call gives a null pointer.
ComPtr<IDispatch> item(IDispatch* obj, DispId id, Variant index)
{
    Args args{std::move(index)};
    Variant result;
    if (failed(invoke(obj, id, InvokeKind::Method, args, &result))) return {};
    return result.asObject();
}

bool readKeyFrame(IDispatch* key, KeyFrameRecord& out)
{
    auto frame = readLong(key, dispid::KeyFrame_Frame);
    auto position = readLong(key, dispid::KeyFrame_Position);
    auto x1 = readLong(key, dispid::KeyFrame_X1), y1 = readLong(key, dispid::KeyFrame_Y1);
    auto x2 = readLong(key, dispid::KeyFrame_X2), y2 = readLong(key, dispid::KeyFrame_Y2);
    auto offset = readLong(key, dispid::KeyFrame_Offset);
    auto ends = read(key, dispid::KeyFrame_IsEndFrame);
    // All eight properties must read; the corners and offset are then narrowed to 16 bits.
    if (!frame || !position || !x1 || !y1 || !x2 || !y2 || !offset || !ends) return false;
    out = {*frame,
           *position,
           ends->asBoolean(),
           static_cast<std::int16_t>(*x1),
           static_cast<std::int16_t>(*y1),
           static_cast<std::int16_t>(*x2),
           static_cast<std::int16_t>(*y2),
           static_cast<std::int16_t>(*offset)};
    return true;
}

bool readObject(IDispatch* object, std::int32_t number, std::int32_t timeFormat, EngineContent& content)
{
    auto keyCount = readLong(object, dispid::Object_KeyframeNum);
    auto effect = readLong(object, dispid::Object_Effect);
    auto kind = readLong(object, dispid::Object_Shape);
    // An object without key frames, or with an unreadable effect or shape kind, fails the whole
    // load.
    if (!keyCount || *keyCount <= 0 || !effect || !kind) return false;
    EffectRecord record{};
    // Only the low byte of the effect goes into the object's default record, at its first byte;
    // the other bytes stay zero.
    record[0] = static_cast<std::uint8_t>(*effect & 0xFF);
    content.defaults.push_back(record);
    EngineObject& target = content.objects.emplace_back();
    for (std::int32_t j = 1; j <= *keyCount; ++j) {
        auto shape = Shape::create(*kind);
        auto key = item(object, dispid::Object_GetKeyFrameByIndex, Variant(j));
        KeyFrameRecord values;
        if (!shape || !key || !readKeyFrame(key.get(), values)) return false;
        // Keys are fetched 1-based; only the last one is told it ends the object.
        shape->readKeyFrame(values, j == *keyCount, timeFormat);
        // A shape the key frame marked negative gets the object's number negated, e.g. object 3
        // becomes -3; any other gets 3.
        shape->object = shape->object < 0 ? -number : number;
        target.keys.push_back(std::move(shape));
    }
    return true;
}

}  // namespace

ErrorReturnType ContentLoader::checkVideo(IDispatch* content, const GraphFacts& facts)
{
    if (!facts.inGraph) return Init_NoGraphBuilder;
    if (!facts.hasBasicVideo) return Init_ErrorGetBasicVideo;
    ErrorReturnType result = Init_Succeeded;
    const float recordedRate = readSingle(content, dispid::ZmFile_VideoFrameRate).value_or(0);
    // Only a graph rate above the recorded one by more than 0.01 counts: avgTimePerFrame 0.04 s
    // gives 25 fps, which passes against a recorded 29.97.
    if (facts.avgTimePerFrame && *facts.avgTimePerFrame > 0) {
        const double rate = 1.0 / *facts.avgTimePerFrame;
        if (rate - recordedRate > 0.01) result = Init_ErrorFrameRate;
    }
    // A missing fact ends the checks with its own error; a size or duration mismatch found later
    // replaces a frame-rate error already in result.
    if (!facts.height) return Init_ErrorGetSourceSize;
    const auto recordedWidth = readLong(content, dispid::ZmFile_VideoWidth);
    const auto recordedHeight = readLong(content, dispid::ZmFile_VideoHeight);
    // An unreadable recorded size compares as absent and so differs from any size the graph gave.
    if (recordedWidth != facts.width || recordedHeight != facts.height) result = Init_ErrorSourceSize;
    if (!facts.hasPosition) return Init_ErrorGetMediaPosition;
    // A stream of unknown length (some network sources) has nothing to compare: its content
    // still loads.
    if (!facts.duration) return result;
    const float duration = static_cast<float>(*facts.duration);
    const float recordedDuration = readSingle(content, dispid::ZmFile_VideoDuration).value_or(0);
    // Durations in seconds must agree within a millisecond.
    if (std::fabs(static_cast<double>(duration) - recordedDuration) > 0.001) result = Init_ErrorSourceDuration;
    return result;
}

ErrorReturnType ContentLoader::checkAndLoad(IDispatch* content, const GraphFacts& facts, HotspotEngine& engine, float& timeUnit)
{
    if (!content) return Init_CantCreateInterface;
    ErrorReturnType result = Init_Succeeded;
    // A document below major version 2, or whose version cannot be read, skips the video checks
    // and reports Init_OldZmfFileVersion, but its objects still load.
    if (readLong(content, dispid::ZmFile_VerMajor).value_or(0) < 2) {
        result = Init_OldZmfFileVersion;
    } else {
        result = checkVideo(content, facts);
        // The three mismatch results still load; the error is returned after the load succeeds.
        if (result != Init_Succeeded && result != Init_ErrorFrameRate && result != Init_ErrorSourceSize && result != Init_ErrorSourceDuration)
            return result;
    }
    const std::int32_t timeFormat = readLong(content, dispid::ZmFile_TimeFormat).value_or(0);
    if (timeFormat == zmtfFrames) {
        float rate = readSingle(content, dispid::ZmFile_VideoFrameRate).value_or(0);
        // Format 1.0 stores no frame rate: its frames count in the video's own.
        if (!(rate > 0) && facts.avgTimePerFrame && *facts.avgTimePerFrame > 0) rate = static_cast<float>(1.0 / *facts.avgTimePerFrame);
        // For example, a rate of 25 gives 0.04 s per frame; with no rate from either source the
        // unit becomes 0.
        timeUnit = rate > 0 ? 1.0f / rate : 0.0f;
    } else if (timeFormat == zmtfTime) {
        timeUnit = 0.001f;
    } else {
        // An unknown time format returns before the load and leaves timeUnit as it was.
        return Init_TimeFormatError;
    }
    if (!loadObjects(content, engine)) return Init_SetDataError;
    return result;
}

bool ContentLoader::loadObjects(IDispatch* content, HotspotEngine& engine)
{
    return engine.load([&](EngineContent& fresh) {
        const std::int32_t count = readLong(content, dispid::ZmFile_ObjNum).value_or(0);
        // Unlike loadPacked, a document with no objects fails the load.
        if (count <= 0) return false;
        const std::int32_t timeFormat = readLong(content, dispid::ZmFile_TimeFormat).value_or(0);
        fresh.objects.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 1; i <= count; ++i) {
            auto object = item(content, dispid::ZmFile_GetObjectByIndex, Variant(static_cast<short>(i)));
            if (!object || !readObject(object.get(), i, timeFormat, fresh)) return false;
        }
        return true;
    });
}

bool ContentLoader::loadPacked(const std::uint8_t* block, std::size_t size, HotspotEngine& engine)
{
    return engine.load([&](EngineContent& fresh) {
        PackedReader in(block, size);
        std::int32_t count = 0;
        // A zero count passes this lambda with no objects.
        if (!in.readInt32(count) || count < 0) return false;
        for (std::int32_t i = 1; i <= count; ++i) {
            std::int32_t keyCount = 0, kind = 0;
            EffectRecord record{};
            // Each object's header is its key count, a whole default effect record and its shape
            // kind, in that order.
            if (!in.readInt32(keyCount) || keyCount < 0 || !in.readBytes(record.data(), record.size()) || !in.readInt32(kind)) return false;
            fresh.defaults.push_back(record);
            EngineObject& object = fresh.objects.emplace_back();
            for (std::int32_t j = 0; j < keyCount; ++j) {
                auto shape = Shape::create(kind);
                if (!shape || !shape->readPacked(in)) return false;
                // Here a shape marked positive gets i and any other, zero included, gets -i.
                shape->object = shape->object > 0 ? i : -i;
                object.keys.push_back(std::move(shape));
            }
        }
        return true;
    });
}

ErrorReturnType ContentLoader::readFile(const QString& path, ComPtr<IDispatch>& content)
{
    content = ClassRegistry::create<IDispatch>(QStringLiteral("zmData.cZmFile"));
    if (!content) return Init_CantCreateInterface;
    if (failed(putProperty(content.get(), dispid::ZmFile_FileName, Variant(path)))) return Init_CantRead;
    Args none;
    Variant ok;
    // A failed Read call and a Read that returns false both give Init_CantRead.
    if (failed(invoke(content.get(), dispid::ZmFile_Read, InvokeKind::Method, none, &ok)) || !ok.asBoolean()) return Init_CantRead;
    return Init_Succeeded;
}

}  // namespace zm::pipeline
