#pragma once
// The property sheet's conversions between the texts the author types and the values the content
// model stores, and its layout by action: pure functions.

#include <QString>

#include <cstdint>
#include <optional>

namespace zm::maker {

// A 32-bit whole number read as the automation conversion reads text (a fraction rounds half to
// even); nothing for text that is not a number, is out of range or has surrounding blanks.
std::optional<std::int32_t> textToLong(const QString& text);
// "Begin"/"End" for -1, else the number.
QString selectionText(std::int32_t value, bool start);
// -1 for "BEGIN"/"END" in any case, else the number.
std::optional<std::int32_t> selectionValue(const QString& text, bool start);
// The 1-based frame of a jump target: Int(rate x jumpTo / 1000 + 0.5) + 1.
QString jumpFrameText(float frameRate, std::int32_t jumpTo);
// Milliseconds of a 1-based frame: floor((frame - 1) x 1000 / rate); nothing when the text is not
// a number, the product leaves 32 bits or the rate is 0.
std::optional<std::int32_t> jumpMilliseconds(const QString& frameText, float frameRate);
// Effect option of an effect number: (effect - 1 + 9) mod 9 (option 8 "No Effect" for effect 0);
// nothing where that option does not exist.
std::optional<int> effectOption(std::int32_t effect);
inline std::int32_t effectOfOption(int option) { return (option + 1) % 9; }

struct ActionLayout {
    QString groupCaption;
    QString linkCaption;
    bool browse = false;
    bool import = false;
    bool frameBox = false;
    bool duration = false;
    bool fromTo = false;
    bool displayTime = false;
    bool position = false;
    bool operator==(const ActionLayout&) const = default;
};
ActionLayout actionLayout(int action);

}  // namespace zm::maker
