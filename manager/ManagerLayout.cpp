/*
 * Pure arithmetic for the manager: rounding, scaling a point to the video's own pixels, media step
 * targets, linked-media selections, the check of the recorded video and sub-window rectangles.
 * Each function works only on its arguments and shares no state, so the functions can be called in
 * any order.
 */
#include "manager/ManagerLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace zm::manager {

// Under the default rounding mode nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
double roundHalfEven(double v) { return std::nearbyint(v); }

std::optional<std::int32_t> scaleToVideo(double v, std::int32_t shown, std::int32_t own)
{
    if (shown == 0 || own == 0) return std::nullopt;
    const double r = roundHalfEven(v / shown * own);
    if (!(r >= INT32_MIN && r <= INT32_MAX)) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<double> stepTarget(int stepType, double p, double d)
{
    // A step is one twentieth of the duration. With d=60000 and p=2000, type 2 goes to 0 because
    // s=3000 is not below p. With p=58000, type 3 goes to 60000, the duration itself.
    const double s = d / 20;
    switch (stepType) {
    case 1: return 0.0;
    case 2: return s < p ? roundHalfEven(p - s) : 0.0;
    case 3: return p + s < d ? roundHalfEven(p + s) : d;
    case 4: return d;
    default: return std::nullopt;
    }
}

Selection linkedSelection(std::int32_t start, std::int32_t end, double durationSeconds)
{
    const double wholeMs = roundHalfEven(durationSeconds * 1000);
    const auto whole = static_cast<std::int32_t>(std::clamp(wholeMs, 0.0, double(INT32_MAX)));
    if (start == -1 && end == -1) return {0, whole, false};
    if (start >= end || start < 0 || double(end) > durationSeconds * 1000) return {0, whole, true};
    return {start, end, false};
}

bool videoMatches(const RecordedVideo& r, const GraphVideo& g)
{
    // floor(x+0.5) rounds halves up, unlike roundHalfEven: 29.97 gives 30. Version 1 compares only
    // the rate, and versions other than 1 and 2 always match.
    const auto rate = static_cast<std::int64_t>(std::floor(double(r.frameRate) + 0.5));
    if (r.verMajor == 1) return rate == g.frameRate;
    if (r.verMajor != 2) return true;
    const auto duration = static_cast<std::int64_t>(std::floor(double(r.durationSeconds) * 1000 + 0.5));
    return duration == g.durationMs && rate == g.frameRate && r.height == g.height && r.width == g.width;
}

QRect subWindowRect(const QRect& a, QSize video)
{
    if (a.height() > 0 && a.width() > 0 && a.height() <= video.height() && a.width() <= video.width()) return a;
    const int halfW = int(roundHalfEven(video.width() / 2.0));
    const int halfH = int(roundHalfEven(video.height() / 2.0));
    return QRect(halfW, halfH, halfW, halfH);
}

QRectF scaledRect(const QRect& a, QSize client, QSize video)
{
    if (video.width() <= 0 || video.height() <= 0) return {};
    const double sx = double(client.width()) / video.width();
    const double sy = double(client.height()) / video.height();
    return QRectF(a.x() * sx, a.y() * sy, a.width() * sx, a.height() * sy);
}

double draggedEdge(double edge, double offset, double extent, double area)
{
    // Keeps the edge within 0 and area minus extent. Edge 500, offset 200, extent 100 and area 640
    // give 540.
    if (area - extent < edge + offset) return area - extent;
    if (edge + offset < 0) return 0;
    return edge + offset;
}

}  // namespace zm::manager
