#pragma once
// Twips, the controls' own unit: 1440 to the inch, so 1440 / logical DPI to the pixel (15 at
// 96 DPI). Layout rules work in twips; the widgets convert once at the edge.

#include <QRect>

namespace zm::controls {

// Twips per pixel of the primary screen, read once per process.
double twipsPerPixel();

// A rectangle in twips (left, top, width, height).
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TwipsRect&) const = default;
};

int toPixels(double twips, double tpp);
double toTwips(int pixels, double tpp);
QRect toPixels(const TwipsRect& r, double tpp);

}  // namespace zm::controls
