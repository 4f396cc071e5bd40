/*
 * Decodes HTML character references. One scan template serves both QString text and code-page
 * bytes: it finds each "&", looks for a ";" within kLongestName characters and asks value() for
 * the character. The put callback decides whether that character replaces the reference. Otherwise
 * the "&" is copied and scanning goes on.
 */
#include "platform/system/CharacterReferences.h"

#include "platform/system/CodePage.h"

namespace zm {
namespace {

// These overloads let scan treat UTF-16 units and bytes alike, reading each byte as unsigned.
char16_t unit(QChar c) { return c.unicode(); }
char16_t unit(char c) { return static_cast<unsigned char>(c); }
QString nameText(QStringView name) { return name.toString(); }
QString nameText(QByteArrayView name) { return QString::fromLatin1(name); }

// Copies `text` to `out`, handing each reference's character to `put`, which appends it and
// answers true, or answers false to keep the reference as written.
template <class Text, class Out, class Put>
void scan(Text text, Out& out, Put put)
{
    qsizetype i = 0;
    while (i < text.size()) {
        if (unit(text[i]) != u'&') {
            out += text[i++];
            continue;
        }
        qsizetype semi = i + 1;
        while (semi < text.size() && semi - i - 1 <= CharacterReferences::kLongestName && unit(text[semi]) != u';') ++semi;
        std::optional<char32_t> value;
        if (semi < text.size() && unit(text[semi]) == u';') value = CharacterReferences::value(nameText(text.sliced(i + 1, semi - i - 1)));
        if (value && put(out, *value)) {
            i = semi + 1;
        } else {
            // Only the "&" is copied, so a reference that begins inside the rejected text is still
            // found, as in "&&amp;".
            out += text[i++];
        }
    }
}

bool isDigit(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
}

}  // namespace

std::optional<char32_t> CharacterReferences::value(QStringView name)
{
    static const std::pair<const char*, char32_t> named[] = {
        {"amp", U'&'}, {"AMP", U'&'},   {"lt", U'<'},    {"LT", U'<'},   {"gt", U'>'},
        {"GT", U'>'},  {"quot", U'"'}, {"QUOT", U'"'}, {"apos", U'\''}, {"nbsp", U'\u00A0'},
    };
    for (const auto& [n, v] : named)
        if (name == QLatin1String(n)) return v;
    // Named references match exactly, so "Amp" fails.
    if (name.size() < 2 || name[0] != QLatin1Char('#') || name.size() > kLongestName) return std::nullopt;
    const bool hex = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X');
    const QStringView digits = name.mid(hex ? 2 : 1);
    // toUInt would take signs and spaces; a reference holds digits only.
    if (digits.isEmpty()) return std::nullopt;
    for (QChar c : digits)
        if (!isDigit(c, hex)) return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, hex ? 16 : 10);
    // Zero, values above U+10FFFF and surrogate halves stand for no character. Example: "#x26"
    // gives 0x26, which is "&".
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

QString CharacterReferences::decode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    scan(QStringView(text), out, [](QString& o, char32_t c) {
        o += QChar::fromUcs4(c);  // QString::fromUcs4 would take U+FEFF for a byte-order mark
        return true;
    });
    return out;
}

QByteArray CharacterReferences::decodeInCodePage(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    scan(bytes, out, [](QByteArray& o, char32_t c) {
        const QString one = QStringView(QChar::fromUcs4(c)).toString();
        const QByteArray encoded = CodePage::fromUnicode(one);
        // A character is kept only when encoding it and decoding it again gives the same character
        // back.
        if (CodePage::toUnicode(encoded) != one) return false;
        o += encoded;
        return true;
    });
    return out;
}

}  // namespace zm
