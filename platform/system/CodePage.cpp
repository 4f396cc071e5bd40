/*
 * Converts between bytes and Unicode text in Windows-1252, ISO-8859-1 or UTF-8, with the encoding
 * chosen once per process from an environment variable. toUnicode and fromUnicode dispatch on
 * active(). In the Windows-1252 case, bytes below 0x80 and from 0xA0 map to the code point of the
 * same value. Bytes 0x80..0x9F go through the kHigh table, and encoding uses a reverse hash built
 * from that table.
 */
#include "platform/system/CodePage.h"

#include <QHash>

namespace zm {

namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Built on the first call and kept for the process. Each table entry maps back to its byte,
// including entries that hold their own value, so those characters encode to the byte they came
// from.
const QHash<char16_t, char>& reverseHigh()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i) t.insert(kHigh[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return table;
}

}  // namespace

CodePage::Kind CodePage::active()
{
    // Computed once, so later changes to the variable have no effect. The name is compared in
    // lower case, and an unset or unknown name gives Windows1252.
    static const Kind kind = [] {
        const QByteArray name = qgetenv("ZELMARIN_CODEPAGE").toLower();
        if (name == "utf-8" || name == "utf8") return Kind::Utf8;
        if (name == "iso-8859-1" || name == "latin1") return Kind::Latin1;
        return Kind::Windows1252;
    }();
    return kind;
}

QString CodePage::decode1252(const QByteArray& bytes)
{
    // One QChar per byte, so every slot is written. For example, byte 0x41 becomes U+0041 and byte
    // 0x85 becomes kHigh[5].
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray CodePage::encode1252(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Each UTF-16 unit gives exactly one byte. A code point in 0x80..0x9F that is not in the
        // table, or any code point above 0xFF, falls to the reverse lookup and becomes '?'.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            d[i] = static_cast<char>(c);
        } else {
            d[i] = reverseHigh().value(c, '?');
        }
    }
    return out;
}

QString CodePage::toUnicode(const QByteArray& bytes)
{
    switch (active()) {
    case Kind::Utf8: return QString::fromUtf8(bytes);
    case Kind::Latin1: return QString::fromLatin1(bytes);
    // Windows1252 leaves the switch so that it, and any value not listed, ends in decode1252
    // below.
    case Kind::Windows1252: break;
    }
    return decode1252(bytes);
}

QByteArray CodePage::fromUnicode(const QString& text)
{
    switch (active()) {
    case Kind::Utf8: return text.toUtf8();
    case Kind::Latin1: return text.toLatin1();
    case Kind::Windows1252: break;
    }
    return encode1252(text);
}

}  // namespace zm
