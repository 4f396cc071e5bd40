#pragma once
// Content loading into the hotspot engine: the checks of a content document against the video
// the graph plays, the time unit of its key frames, and reading its objects and key frames
// (through IDispatch by the content classes' fixed identifiers) or a packed block.

#include "interfaces/ZmFilter.h"
#include "pipeline/filter/HotspotEngine.h"

#include <optional>

namespace zm::pipeline {

// What the graph reports about the video; each absent value is a check that cannot be made.
struct GraphFacts {
    bool inGraph = false;
    bool hasBasicVideo = false;
    std::optional<double> avgTimePerFrame;  // seconds
    std::optional<std::int32_t> width;
    std::optional<std::int32_t> height;
    bool hasPosition = false;        // the graph answers position queries
    std::optional<double> duration;  // seconds; absent while the stream's length is unknown
};

// Dispatch identifiers of the content classes that the loads read.
namespace dispid {
constexpr DispId ZmFile_FileName = 0x68030001;
constexpr DispId ZmFile_Read = 0x60030019;
constexpr DispId ZmFile_VerMajor = 0x6803000C;
constexpr DispId ZmFile_VideoFrameRate = 0x68030007;
constexpr DispId ZmFile_VideoWidth = 0x68030008;
constexpr DispId ZmFile_VideoHeight = 0x68030009;
constexpr DispId ZmFile_VideoDuration = 0x6803000A;
constexpr DispId ZmFile_TimeFormat = 0x68030006;
constexpr DispId ZmFile_ObjNum = 0x68030002;
constexpr DispId ZmFile_GetObjectByIndex = 0x60030011;
constexpr DispId Object_KeyframeNum = 0x68030004;
constexpr DispId Object_Effect = 0x68030005;
constexpr DispId Object_Shape = 0x68030006;
constexpr DispId Object_GetKeyFrameByIndex = 0x6003000B;
constexpr DispId KeyFrame_Frame = 0x68030001;
constexpr DispId KeyFrame_X1 = 0x68030002;
constexpr DispId KeyFrame_Y1 = 0x68030003;
constexpr DispId KeyFrame_X2 = 0x68030004;
constexpr DispId KeyFrame_Y2 = 0x68030005;
constexpr DispId KeyFrame_IsEndFrame = 0x68030006;
constexpr DispId KeyFrame_Position = 0x68030007;
constexpr DispId KeyFrame_Offset = 0x68030009;
}  // namespace dispid

class ContentLoader {
public:
    // The checks and the load common to both content routes. `timeUnit` (seconds per time-index
    // step) changes only when the time format is known.
    static ErrorReturnType checkAndLoad(IDispatch* content, const GraphFacts& facts, HotspotEngine& engine, float& timeUnit);

    // The result of the video checks alone (steps before the time unit), for a format-2.0 document.
    static ErrorReturnType checkVideo(IDispatch* content, const GraphFacts& facts);

    static bool loadObjects(IDispatch* content, HotspotEngine& engine);
    static bool loadPacked(const std::uint8_t* block, std::size_t size, HotspotEngine& engine);

    // Reads a content file into a new document created by ProgID; Init_Succeeded or the failure.
    static ErrorReturnType readFile(const QString& path, ComPtr<IDispatch>& content);
};

}  // namespace zm::pipeline
