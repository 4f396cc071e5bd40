#include "bookmarks/MarkupText.h"

#include "platform/system/CodePage.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace zm::favlist {
namespace {

// A character reference's value, or nothing when `name` (between "&" and ";") names none.
std::optional<char32_t> referenceValue(QStringView name)
{
    static const std::pair<const char*, char32_t> named[] = {
        {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U'\u00A0'},
    };
    for (const auto& [n, v] : named)
        if (name == QLatin1String(n)) return v;
    if (name.size() < 2 || name[0] != QLatin1Char('#')) return std::nullopt;
    const bool hex = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X');
    const QStringView digits = name.mid(hex ? 2 : 1);
    bool ok = false;
    const uint value = digits.toUInt(&ok, hex ? 16 : 10);
    // toUInt accepts signs and spaces; a reference holds digits only.
    for (QChar c : digits) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hexLetter = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!(digit || (hex && hexLetter))) ok = false;
    }
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

bool representable(const QString& text)
{
    return CodePage::toUnicode(CodePage::fromUnicode(text)) == text;
}

}  // namespace

QString MarkupText::decodeFile(const QByteArray& bytes)
{
    // Only the file's own mark is dropped: QString::fromUtf8 would drop a U+FEFF that follows it too.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes.mid(3));
    const QString text = CodePage::toUnicode(bytes);
    // The declaration stands in the document's head, before its first list.
    const qsizetype listStart = text.indexOf(QLatin1String("<DL"), 0, Qt::CaseInsensitive);
    for (const QString& line : lines(text.left(listStart < 0 ? text.size() : listStart))) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("<META"), Qt::CaseInsensitive) && t.contains(QLatin1String("charset=utf-8"), Qt::CaseInsensitive))
            return QString::fromUtf8(bytes);
    }
    return text;
}

QStringList MarkupText::lines(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList result = text.split(lineBreak);
    if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();  // the last line's own break
    return result;
}

QString MarkupText::head(const QString& line, int length)
{
    return line.trimmed().left(length);
}

std::optional<QString> MarkupText::firstQuoted(const QString& line)
{
    const qsizetype open = line.indexOf(QLatin1Char('"'));
    if (open < 0) return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0) return std::nullopt;
    return line.mid(open + 1, close - open - 1);
}

std::optional<QString> MarkupText::elementText(const QString& line)
{
    const qsizetype first = line.indexOf(QLatin1Char('>'));
    if (first < 0) return std::nullopt;
    const qsizetype second = line.indexOf(QLatin1Char('>'), first + 1);
    if (second < 0) return std::nullopt;
    const qsizetype end = line.indexOf(QLatin1Char('<'), second + 1);
    if (end < 0) return std::nullopt;
    return line.mid(second + 1, end - second - 1);
}

std::optional<QString> MarkupText::attribute(const QString& line, const QString& name)
{
    // Only outside quoted values: a value may end in text that looks like another attribute.
    const QString marker = QLatin1Char(' ') + name + QStringLiteral("=\"");
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!quoted && QStringView(line).mid(i).startsWith(marker)) {
            const qsizetype start = i + marker.size();
            const qsizetype end = line.indexOf(QLatin1Char('"'), start);
            if (end < 0) return std::nullopt;
            return line.mid(start, end - start);
        }
        if (line[i] == QLatin1Char('"')) quoted = !quoted;
    }
    return std::nullopt;
}

bool MarkupText::hasLink(const QString& line)
{
    return line.contains(QLatin1String("A HREF=\""));
}

QString MarkupText::escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        default: out += c;
        }
    }
    return out;
}

QString MarkupText::decode(const QString& text)
{
    // The longest reference decoded: "&#x10FFFF;" or "&#1114111;".
    constexpr qsizetype kLongestName = 9;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'), i);
        if (amp < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, amp - i);
        const qsizetype semi = text.indexOf(QLatin1Char(';'), amp + 1);
        const auto value = (semi > amp && semi - amp - 1 <= kLongestName) ? referenceValue(QStringView(text).mid(amp + 1, semi - amp - 1))
                                                                           : std::nullopt;
        if (value) {
            out += QChar::fromUcs4(*value);  // QString::fromUcs4 would take U+FEFF for a byte-order mark
            i = semi + 1;
        } else {
            out += QLatin1Char('&');
            i = amp + 1;
        }
    }
    return out;
}

QByteArray MarkupText::encodeLine(const QString& text)
{
    if (representable(text)) return CodePage::fromUnicode(text);
    QString safe;
    safe.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) {
        const QString one = QStringView(QChar::fromUcs4(cp)).toString();
        if (cp < 0x80 || representable(one)) safe += one;
        else safe += QStringLiteral("&#%1;").arg(static_cast<uint>(cp));
    }
    return CodePage::fromUnicode(safe);
}

}  // namespace zm::favlist
