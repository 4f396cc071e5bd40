#include "platform/encoder/OpusFlavours.h"

#include <iterator>

namespace zm::encoder {

namespace {

constexpr OpusFlavour kFlavours[] = {
    {6500, true, 1, nullptr},          // 6.5 Kbps voice
    {8500, true, 1, nullptr},          // 8.5 Kbps voice
    {16000, false, 1, "wideband"},     // 16 Kbps music, low response
    {16000, false, 1, "superwideband"},  // medium response
    {16000, false, 1, "fullband"},     // high response
    {20000, false, 2, nullptr},        // 20 Kbps music stereo
    {40000, false, 1, nullptr},
    {40000, false, 2, nullptr},
    {80000, false, 1, nullptr},
    {80000, false, 2, nullptr},
    {8000, false, 1, nullptr},         // 8 Kbps music
    {12000, false, 1, nullptr},        // 12 Kbps music
    {15200, true, 1, nullptr},         // 15.2 Kbps voice
};

}  // namespace

std::uint32_t OpusFlavours::count() { return static_cast<std::uint32_t>(std::size(kFlavours)); }

const OpusFlavour* OpusFlavours::at(std::uint32_t flavour) { return flavour < count() ? &kFlavours[flavour] : nullptr; }

}  // namespace zm::encoder
