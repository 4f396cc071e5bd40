#pragma once
// Colours as the controls' properties carry them: 0x00BBGGRR, or 0x80000000 plus the index of a
// system colour, which follows the widget's palette.

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace zm::controls {

constexpr std::int32_t kSysButtonFace = static_cast<std::int32_t>(0x8000000Fu);
constexpr std::int32_t kSysButtonText = static_cast<std::int32_t>(0x80000012u);

QColor fromOleColor(std::int32_t color, const QPalette& palette);

}  // namespace zm::controls
