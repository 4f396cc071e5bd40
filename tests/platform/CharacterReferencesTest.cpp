// Character references as the page host and the bookmark readers decode them: in text, and in
// bytes of the code page (Windows-1252 here), where a character it cannot hold stays a reference.

#include "platform/system/CharacterReferences.h"

#include <gtest/gtest.h>

using zm::CharacterReferences;

TEST(CharacterReferences, DecodesNamedAndNumericReferencesAndLeavesAnythingElse)
{
    const struct {
        const char* in;
        const char* text;   // decoded text, UTF-8
        const char* bytes;  // decoded bytes of the code page
    } cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry", "Tom & Jerry"},
        {"&#38; &#x26; &#X26; &#038;", "& & & &", "& & & &"},
        {"&lt;b&gt; &quot;x&quot; &apos;y&#39; &#x27;", "<b> \"x\" 'y' '", "<b> \"x\" 'y' '"},
        {"&AMP;&LT;&GT;&QUOT;", "&<>\"", "&<>\""},
        {"&#233;&#xE9;&#XE9;&nbsp;", "\xC3\xA9\xC3\xA9\xC3\xA9\xC2\xA0", "\xE9\xE9\xE9\xA0"},
        {"&#x20AC; &#8364;", "\xE2\x82\xAC \xE2\x82\xAC", "\x80 \x80"},
        {"&#x1F600; &#26085;", "\xF0\x9F\x98\x80 \xE6\x97\xA5", "&#x1F600; &#26085;"},  // beyond the code page
        {"a & b &c d; &amp", "a & b &c d; &amp", "a & b &c d; &amp"},
        {"&bogus; &Amp; &APOS; &#; &#x; &#0; &#-1; &#+65; &# 65; &#x-1; &#xG; &#65a; &#xD800; &#x110000; &#99999999999; &#x0010FFFFF;",
         "&bogus; &Amp; &APOS; &#; &#x; &#0; &#-1; &#+65; &# 65; &#x-1; &#xG; &#65a; &#xD800; &#x110000; &#99999999999; &#x0010FFFFF;",
         "&bogus; &Amp; &APOS; &#; &#x; &#0; &#-1; &#+65; &# 65; &#x-1; &#xG; &#65a; &#xD800; &#x110000; &#99999999999; &#x0010FFFFF;"},
        {"&amp;amp; &#38;lt; &&amp;", "&amp; &lt; &&", "&amp; &lt; &&"},
        {"trailing &", "trailing &", "trailing &"},
        {"&#x10FFFF;&#0065;", "\xF4\x8F\xBF\xBF" "A", "&#x10FFFF;A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterReferences::decode(QString::fromUtf8(c.in)), QString::fromUtf8(c.text)) << c.in;
        EXPECT_EQ(CharacterReferences::decodeInCodePage(QByteArrayView(c.in)), QByteArray(c.bytes)) << c.in;
    }
}

TEST(CharacterReferences, BytesOutsideReferencesPassUnchanged)
{
    const QByteArray bytes("caf\xE9 \x81\x8D\x00&#38;\xFF", 14);
    EXPECT_EQ(CharacterReferences::decodeInCodePage(bytes), QByteArray("caf\xE9 \x81\x8D\x00&\xFF", 10));
    // A byte-order mark by reference is a character like any other.
    EXPECT_EQ(CharacterReferences::decode(QStringLiteral("&#xFEFF;x")), QString(QChar(0xFEFF)) + QLatin1Char('x'));
}
