/*
 * Decodes bookmark files, splits them into lines, cuts fields out of lines by fixed positions, and
 * escapes and encodes fields for writing. The readers call decodeFile and lines first, then the
 * cutting functions on each line. The writer pairs escape, which keeps a field on one line and
 * inside its quotes, with encodeLine, which writes characters the code page lacks as references.
 */
#include "bookmarks/MarkupText.h"

#include "platform/system/CodePage.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace zm::favlist {
namespace {

// True when the text survives a round trip through the code page unchanged.
bool representable(const QString& text)
{
    return CodePage::toUnicode(CodePage::fromUnicode(text)) == text;
}

}  // namespace

QString MarkupText::decodeFile(const QByteArray& bytes)
{
    // Only the file's own mark is dropped: QString::fromUtf8 would drop a U+FEFF that follows it too.
    if (bytes.startsWith("\xEF\xBB\xBF")) return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes.mid(3));
    // Decoded in the code page first only to look for a UTF-8 META line; if one is found, the
    // bytes are decoded again.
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
    // E.g. "a\r\nb\r\n" gives "a" and "b", and empty text gives no lines.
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
    // E.g. `<A HREF="x" ADD="1">` gives x.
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
    // E.g. `<DT><A HREF="x">Title</A>` gives Title: the first ">" ends DT and the second ends the
    // A tag.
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
        // Each quote flips the state, so a marker inside a value is passed over until its closing
        // quote.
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
        // Each character is handled once, so the & of a written reference is never escaped again:
        // "a<b" becomes "a&lt;b".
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

QByteArray MarkupText::encodeLine(const QString& text)
{
    // A line that survives the round trip whole is encoded directly.
    if (representable(text)) return CodePage::fromUnicode(text);
    QString safe;
    safe.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond the basic plane becomes one reference,
    // e.g. U+1F600 gives "&#128512;".
    for (const char32_t cp : text.toUcs4()) {
        const QString one = QStringView(QChar::fromUcs4(cp)).toString();
        // ASCII is kept as it is, without a round trip.
        if (cp < 0x80 || representable(one)) safe += one;
        else safe += QStringLiteral("&#%1;").arg(static_cast<uint>(cp));
    }
    return CodePage::fromUnicode(safe);
}

}  // namespace zm::favlist
