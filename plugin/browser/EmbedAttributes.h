#pragma once
// The EMBED element's attributes the plug-in reads, with their defaults. Names match without
// regard to case; a flag changes only on the word opposite to its default; a later width,
// height or videosource replaces an earlier one. Values are held whole: a value longer than
// kMaxValueLength is refused (the attribute is ignored), never cut.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zm::npplugin {

constexpr std::size_t kMaxValueLength = 8192;

enum Flag {
    AutoStart,
    AutoRewind,
    LoopPlay,
    AllowChangeEffect,
    EnableEffects,
    PauseOnClick,
    ShowControls,
    ShowDescription,
    ShowEffectBar,
    ShowIndicator,
    ShowPosBar,
    ShowTracker,
    FlagCount
};

struct FlagSpec {
    const char* attribute;
    bool byDefault;
};

// In the order the converter receives them.
constexpr std::array<FlagSpec, FlagCount> kFlagSpecs{{
    {"autostart", false},
    {"autorewind", true},
    {"loopplay", false},
    {"allowchangeeffect", true},
    {"enableeffects", false},
    {"pauseonclick", false},
    {"showcontrols", true},
    {"showdescription", true},
    {"showeffectbar", true},
    {"showindicator", true},
    {"showposbar", false},
    {"showtracker", true},
}};

struct EmbedAttributes {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string videosource;
    std::array<bool, FlagCount> flags = defaultFlags();

    static constexpr std::array<bool, FlagCount> defaultFlags()
    {
        std::array<bool, FlagCount> f{};
        for (int i = 0; i < FlagCount; ++i) f[i] = kFlagSpecs[i].byDefault;
        return f;
    }

    // Walks the attributes in page order; null names or values and unknown names are skipped.
    static EmbedAttributes read(int count, const char* const* names, const char* const* values);
};

// The leading decimal digits after blanks and an optional sign, 0 when there are none; a number
// beyond 32 bits saturates.
std::int32_t parseDimension(const char* text);

// ASCII letters compared without regard to case (no locale).
bool equalsNoCase(const char* a, const char* b);

}  // namespace zm::npplugin
