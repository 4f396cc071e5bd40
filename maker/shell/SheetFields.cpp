/*
 * Pure conversions between the texts typed into the sheet and the stored values, plus the set of
 * visible controls for each action number.
 */
#include "maker/shell/SheetFields.h"

#include "platform/automation/Variant.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace zm::maker {

std::optional<std::int32_t> textToLong(const QString& text)
{
    // Empty text and text with leading or trailing blanks are refused before any conversion.
    if (text.isEmpty() || text != text.trimmed()) return std::nullopt;
    // The current locale's decimal and group separators, then the automation conversion.
    bool ok = false;
    // If the locale parse fails, the automation conversion still gets the raw text and decides on
    // its own.
    const double localeValue = QLocale().toDouble(text, &ok);
    Variant v = ok ? Variant(localeValue) : Variant(text);
    std::int32_t out = 0;
    if (failed(v.toLong(out))) return std::nullopt;
    return out;
}

QString selectionText(std::int32_t value, bool start)
{
    if (value == -1) return start ? QStringLiteral("Begin") : QStringLiteral("End");
    return QString::number(value);
}

std::optional<std::int32_t> selectionValue(const QString& text, bool start)
{
    if (text.toUpper() == (start ? QLatin1String("BEGIN") : QLatin1String("END"))) return -1;
    return textToLong(text);
}

QString jumpFrameText(float frameRate, std::int32_t jumpTo)
{
    // For example, rate 25 and jumpTo 2000: 25 × 2000 / 1000 = 50, plus 0.5 floors to 50, plus 1
    // gives frame 51.
    const double frame = std::floor(double(frameRate) * double(jumpTo) / 1000.0 + 0.5) + 1.0;
    return QString::number(static_cast<long long>(frame));
}

std::optional<std::int32_t> jumpMilliseconds(const QString& frameText, float frameRate)
{
    const auto frame = textToLong(frameText);
    if (!frame) return std::nullopt;
    // Computed in 64 bits so a frame near the 32-bit limit cannot overflow before the range check.
    // Frame 51 gives 50000, which at rate 25 becomes 2000 ms.
    const std::int64_t product = (std::int64_t(*frame) - 1) * 1000;
    if (product < std::numeric_limits<std::int32_t>::min() || product > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    if (frameRate == 0) return std::nullopt;
    const double ms = std::floor(double(product) / double(frameRate));
    if (!(ms >= std::numeric_limits<std::int32_t>::min() && ms <= std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(ms);
}

std::optional<int> effectOption(std::int32_t effect)
{
    // For example, effect 0 gives option 8 and effect 1 gives option 0. Effect -10 gives -2, which
    // has no option.
    const std::int64_t sum = std::int64_t(effect) - 1 + 9;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::nullopt;  // an overflow skips the step
    const std::int64_t option = sum % 9;  // keeps the sign of the dividend, as the language's Mod does
    if (option < 0) return std::nullopt;
    return int(option);
}

ActionLayout actionLayout(int action)
{
    // Both captions start as URL and every flag as false, which is the layout of action 0 and of
    // any number outside 1 to 7.
    ActionLayout l{QStringLiteral("URL"), QStringLiteral("URL")};
    switch (action) {
    case 1: l.browse = l.import = l.frameBox = true; break;
    case 2:
    case 4: l.browse = l.duration = l.fromTo = true; break;
    case 3: l.browse = l.duration = l.fromTo = l.position = true; break;
    case 5: l.browse = l.duration = l.displayTime = l.position = true; break;
    case 6:
        l.groupCaption = l.linkCaption = QStringLiteral("Text");
        l.duration = l.displayTime = l.position = true;
        break;
    case 7:
        l.groupCaption = QStringLiteral("Jump to");
        l.linkCaption = QStringLiteral("frame");
        break;
    default: break;
    }
    return l;
}

}  // namespace zm::maker
