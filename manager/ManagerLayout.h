#pragma once
// The manager's arithmetic as pure functions: rounding, the scaled hit-test point, the media
// step, the selection of linked media, the video check and the sub-window rectangles. Tables
// in the tests hold every number.

#include <QRect>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <optional>

namespace zm::manager {

// Nearest whole number, halves to even.
double roundHalfEven(double v);

// A point of the video as shown in pixels of the video's own size: v / shown * own, rounded
// halves to even. Nothing when either size is 0 (no object can be under the point).
std::optional<std::int32_t> scaleToVideo(double v, std::int32_t shown, std::int32_t own);

// The position a media step moves to (milliseconds), or nothing for an unknown step type.
std::optional<double> stepTarget(int stepType, double positionMs, double durationMs);

// The selection a linked medium plays: start and end in milliseconds, and whether the given
// ones were refused (then the whole medium, 0 to the duration rounded).
struct Selection {
    std::int32_t start = 0;
    std::int32_t end = 0;
    bool refused = false;
};
Selection linkedSelection(std::int32_t start, std::int32_t end, double durationSeconds);

// Whether the video in the graph matches what the content file recorded.
struct RecordedVideo {
    int verMajor = 0;
    float frameRate = 0;
    float durationSeconds = 0;
    int width = 0;
    int height = 0;
};
struct GraphVideo {
    std::int32_t frameRate = 0;
    std::int32_t durationMs = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
bool videoMatches(const RecordedVideo& recorded, const GraphVideo& graph);

// An action's sub-window rectangle in video pixels, or the lower right quarter of the video
// when it is empty or larger than the video.
QRect subWindowRect(const QRect& action, QSize video);

// The action's rectangle scaled from the video's own size to the shown client size; an empty
// rectangle when the video's size is unknown.
QRectF scaledRect(const QRect& action, QSize client, QSize video);

// A sub-window edge after a right-button release at offset `offset` from its corner.
double draggedEdge(double edge, double offset, double extent, double area);

}  // namespace zm::manager
