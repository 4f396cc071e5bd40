/*
 * Converts between twips and pixels using a twips-per-pixel factor read once from the primary
 * screen.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace zm::controls {

double twipsPerPixel()
{
    static const double value = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
        // Falls back to 96 DPI without a screen or with a zero DPI; 120 DPI gives 12 twips per
        // pixel.
        return 1440.0 / (dpi > 0 ? dpi : 96.0);
    }();
    return value;
}

int toPixels(double twips, double tpp) { return static_cast<int>(std::lround(twips / tpp)); }

double toTwips(int pixels, double tpp) { return pixels * tpp; }

QRect toPixels(const TwipsRect& r, double tpp)
{
    // Edges are rounded, not the width, so neighbouring rectangles stay flush.
    const int left = toPixels(r.left, tpp);
    const int top = toPixels(r.top, tpp);
    const int right = toPixels(r.left + r.width, tpp);
    const int bottom = toPixels(r.top + r.height, tpp);
    // At 15 twips per pixel, left 10 and width 10 round to edges 1 and 1, giving width 0; max
    // keeps any negative size at 0.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace zm::controls
