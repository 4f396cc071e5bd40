#pragma once
// Dialog-unit layout: a rectangle in dialog units becomes pixels through the dialog font's base
// units (average character width, character height): x by width / 4, y by height / 8.

#include <QRect>

namespace zm::pipeline {

struct DialogUnits {
    int baseX = 6;   // average character width in pixels
    int baseY = 13;  // character height in pixels

    QRect toPixels(const QRect& dlu) const
    {
        auto px = [](int v, int base, int per) { return (v * base + per / 2) / per; };
        const int left = px(dlu.x(), baseX, 4), top = px(dlu.y(), baseY, 8);
        const int right = px(dlu.x() + dlu.width(), baseX, 4), bottom = px(dlu.y() + dlu.height(), baseY, 8);
        return QRect(left, top, right - left, bottom - top);
    }
};

}  // namespace zm::pipeline
