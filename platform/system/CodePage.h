#pragma once
// The 8-bit code page of texts in content and image-map files: Windows-1252 by default.
// Its five undefined bytes map to U+0081, U+008D, U+008F, U+0090 and U+009D and back, so every
// byte string survives a round trip unchanged. The setting ZELMARIN_CODEPAGE may name
// "windows-1252" (default), "iso-8859-1" or "utf-8".

#include <QByteArray>
#include <QString>

namespace zm {

class CodePage {
public:
    enum class Kind { Windows1252, Latin1, Utf8 };

    static Kind active();
    static QString toUnicode(const QByteArray& bytes);
    static QByteArray fromUnicode(const QString& text);

    // The Windows-1252 mapping itself; a character it cannot hold becomes '?'.
    static QString decode1252(const QByteArray& bytes);
    static QByteArray encode1252(const QString& text);
};

}  // namespace zm
