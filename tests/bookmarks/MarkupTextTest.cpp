// The text rules of the bookmark files: character references, escaping and line ends.

#include "bookmarks/MarkupText.h"

#include <gtest/gtest.h>

using namespace zm::favlist;

TEST(MarkupText, DecodesTheReferencesBrowsersWriteAndLeavesAnythingElse)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;b&gt; &quot;x&quot; &apos;y&#39; &#x27;", "<b> \"x\" 'y' '"},
        {"&#233;&#xE9;&#XE9;&nbsp;", "\xC3\xA9\xC3\xA9\xC3\xA9\xC2\xA0"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"a & b &c d;", "a & b &c d;"},
        {"&bogus; &AMP; &#; &#x; &#0; &#-1; &#+65; &#xD800; &#x110000; &#99999999999;", "&bogus; &AMP; &#; &#x; &#0; &#-1; &#+65; &#xD800; &#x110000; &#99999999999;"},
        {"&amp;amp; &#38;lt;", "&amp; &lt;"},
        {"trailing &", "trailing &"},
    };
    for (const auto& c : cases) EXPECT_EQ(MarkupText::decode(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(MarkupText, EscapedTextDecodesBackAndHoldsNoMarkupOrLineBreak)
{
    const QString text = QStringLiteral("<a href=\"x\">&amp;</a>\r\n\r&#65;");
    const QString escaped = MarkupText::escape(text);
    for (QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"'), QLatin1Char('\r'), QLatin1Char('\n')}) EXPECT_FALSE(escaped.contains(c));
    EXPECT_EQ(MarkupText::decode(escaped), text);
}

TEST(MarkupText, LinesEndInCrLfLfOrCr)
{
    EXPECT_EQ(MarkupText::lines(QStringLiteral("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(MarkupText::lines(QStringLiteral("a\n\nb\r\n")), QStringList({"a", "", "b"}));
    EXPECT_EQ(MarkupText::lines(QStringLiteral("a\r\r\n")), QStringList({"a", ""}));
}

TEST(MarkupText, CharactersOutsideTheCodePageBecomeReferences)
{
    EXPECT_EQ(MarkupText::encodeLine(QStringLiteral("\u20ac caf\u00e9")), QByteArray("\x80 caf\xE9"));
    EXPECT_EQ(MarkupText::encodeLine(QStringLiteral("\u65e5 \U0001F600")), QByteArray("&#26085; &#128512;"));
}

TEST(MarkupText, FileDeclaredAsUtf8IsReadAsUtf8)
{
    const QByteArray body = "<DL><p>\n<DT><A HREF=\"x\">Caf\xC3\xA9</A>\n";
    EXPECT_TRUE(MarkupText::decodeFile("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n" + body).contains(QStringLiteral("Caf\u00e9<")));
    EXPECT_TRUE(MarkupText::decodeFile("\xEF\xBB\xBF" + body).contains(QStringLiteral("Caf\u00e9<")));
    EXPECT_TRUE(MarkupText::decodeFile(body).contains(QStringLiteral("Caf\u00c3\u00a9<")));  // undeclared: the code page
}
