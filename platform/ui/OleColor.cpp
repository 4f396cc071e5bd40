#include "platform/ui/OleColor.h"

namespace zm::controls {

namespace {

// System colour indices and the palette roles that stand for them here.
QColor systemColor(std::uint32_t index, const QPalette& p)
{
    switch (index) {
    case 1: return p.color(QPalette::Window);       // desktop
    case 2: case 3: return p.color(QPalette::Highlight);  // caption bars
    case 4: return p.color(QPalette::Window);       // menu
    case 5: return p.color(QPalette::Base);         // window
    case 6: return p.color(QPalette::Shadow);       // window frame
    case 7: return p.color(QPalette::WindowText);   // menu text
    case 8: return p.color(QPalette::Text);         // window text
    case 9: return p.color(QPalette::HighlightedText);  // caption text
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);      // button face
    case 16: return p.color(QPalette::Dark);        // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 18: return p.color(QPalette::ButtonText);
    case 20: return p.color(QPalette::Light);       // button highlight
    case 21: return p.color(QPalette::Shadow);      // 3-D dark shadow
    case 22: return p.color(QPalette::Midlight);    // 3-D light
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
    }
}

}  // namespace

QColor fromOleColor(std::int32_t color, const QPalette& palette)
{
    const auto c = static_cast<std::uint32_t>(color);
    if (c & 0x80000000u) return systemColor(c & 0xFFFFu, palette);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

}  // namespace zm::controls
