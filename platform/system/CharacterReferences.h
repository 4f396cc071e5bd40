#pragma once
// HTML's character references in text read from pages and bookmark files: the named ones these
// files use (&amp; &lt; &gt; &quot; and their capitals, &apos; &nbsp;) and numeric ones
// (&#38; &#x26;), each ended by ";". An "&" that starts none of them stays as written.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace zm {

class CharacterReferences {
public:
    // The longest name looked at: "#x10FFFF" or "#1114111" with room for a leading zero.
    static constexpr qsizetype kLongestName = 9;

    // The character the reference `name` (the text between "&" and ";") stands for, or nothing.
    static std::optional<char32_t> value(QStringView name);
    // The text with its references decoded.
    static QString decode(const QString& text);
    // Bytes of the code page with their references decoded into it; a reference to a character
    // the code page cannot hold stays as written, and every other byte passes unchanged.
    static QByteArray decodeInCodePage(QByteArrayView bytes);
};

}  // namespace zm
