/*
 * Turns the parsed EMBED attributes into the ordered list of property puts for one converter.
 * Strings are converted from the page's 8-bit text by the system code page. The file name put is
 * built separately.
 */
#include "plugin/browser/ConverterSetup.h"

#include "interfaces/ZmNetsPI.h"
#include "platform/system/CodePage.h"

namespace zm::npplugin {

namespace {

// Indexed by Flag, so it must stay in the same order as the Flag enum and kFlagSpecs.
constexpr std::array<DispId, FlagCount> kFlagMembers{
    ZmTrojanDispId::AutoStart,       ZmTrojanDispId::AutoRewind,    ZmTrojanDispId::LoopPlay,
    ZmTrojanDispId::AllowChangeEffect, ZmTrojanDispId::EnableEffects, ZmTrojanDispId::PauseOnClick,
    ZmTrojanDispId::ShowControls,    ZmTrojanDispId::ShowDescription, ZmTrojanDispId::ShowEffectBar,
    ZmTrojanDispId::ShowIndicator,   ZmTrojanDispId::ShowPosBar,    ZmTrojanDispId::ShowTracker,
};

}  // namespace

QString pageText(const std::string& text)
{
    return CodePage::toUnicode(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

std::vector<ConverterPut> setupPuts(const EmbedAttributes& a, int window, const std::string& videosource)
{
    std::vector<ConverterPut> puts;
    // WindowMode 0 is put only when both sides are below their minimums. Otherwise each side that
    // meets its minimum is put alone: width 320 with height 80 puts only ControlWidth 320.
    if (a.width < kMinControlWidth && a.height < kMinControlHeight) {
        puts.push_back({ZmTrojanDispId::WindowMode, Variant(std::int16_t(0))});
    } else {
        if (a.width >= kMinControlWidth) puts.push_back({ZmTrojanDispId::ControlWidth, Variant(a.width)});
        if (a.height >= kMinControlHeight) puts.push_back({ZmTrojanDispId::ControlHeight, Variant(a.height)});
    }
    // The owner window is always put, after the size and before the flags.
    puts.push_back({ZmTrojanDispId::WndOwner, Variant(std::int32_t(window))});
    for (int f = 0; f < FlagCount; ++f)
        if (a.flags[f] != kFlagSpecs[f].byDefault) puts.push_back({kFlagMembers[f], Variant(a.flags[f])});
    // An empty videosource sends no put.
    if (!videosource.empty()) puts.push_back({ZmTrojanDispId::VideoSource, Variant(pageText(videosource))});
    return puts;
}

ConverterPut fileNamePut(const std::string& url)
{
    // A separate put, so the caller can send it after the setupPuts list.
    return {ZmTrojanDispId::FileName, Variant(pageText(url))};
}

}  // namespace zm::npplugin
