// The text rules of the bookmark files: escaping (read back through the character references) and line ends.

#include "bookmarks/MarkupText.h"
#include "platform/system/CharacterReferences.h"

#include <gtest/gtest.h>

using namespace zm::favlist;

TEST(MarkupText, EscapedTextDecodesBackAndHoldsNoMarkupOrLineBreak)
{
    // Mixes markup, an existing entity, each line-end form and a numeric reference. The & of &amp;
    // and &#65; must be escaped too, or decoding would give & and A instead of the literal text.
    const QString text = QStringLiteral("<a href=\"x\">&amp;</a>\r\n\r&#65;");
    const QString escaped = MarkupText::escape(text);
    for (QChar c : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"'), QLatin1Char('\r'), QLatin1Char('\n')}) EXPECT_FALSE(escaped.contains(c));
    EXPECT_EQ(zm::CharacterReferences::decode(escaped), text);
}

TEST(MarkupText, LinesEndInCrLfLfOrCr)
{
    // Each of CRLF, LF and CR ends a line.
    EXPECT_EQ(MarkupText::lines(QStringLiteral("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
    // A blank line between two ends is kept, but a final line end adds no empty line.
    EXPECT_EQ(MarkupText::lines(QStringLiteral("a\n\nb\r\n")), QStringList({"a", "", "b"}));
    // The lone CR ends "a" and the following CRLF ends an empty line.
    EXPECT_EQ(MarkupText::lines(QStringLiteral("a\r\r\n")), QStringList({"a", ""}));
}

TEST(MarkupText, CharactersOutsideTheCodePageBecomeReferences)
{
    // Characters the code page holds become single bytes.
    EXPECT_EQ(MarkupText::encodeLine(QStringLiteral("\u20ac caf\u00e9")), QByteArray("\x80 caf\xE9"));
    // Characters outside it become decimal references of the code point: one reference for a
    // character beyond 0xFFFF, not one per surrogate.
    EXPECT_EQ(MarkupText::encodeLine(QStringLiteral("\u65e5 \U0001F600")), QByteArray("&#26085; &#128512;"));
}

// UTF-8 is chosen by a charset=UTF-8 META line or a leading byte order mark. Otherwise the two
// bytes of the accented letter decode as two characters.
TEST(MarkupText, FileDeclaredAsUtf8IsReadAsUtf8)
{
    const QByteArray body = "<DL><p>\n<DT><A HREF=\"x\">Caf\xC3\xA9</A>\n";
    EXPECT_TRUE(MarkupText::decodeFile("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n" + body).contains(QStringLiteral("Caf\u00e9<")));
    EXPECT_TRUE(MarkupText::decodeFile("\xEF\xBB\xBF" + body).contains(QStringLiteral("Caf\u00e9<")));
    EXPECT_TRUE(MarkupText::decodeFile(body).contains(QStringLiteral("Caf\u00c3\u00a9<")));  // undeclared: the code page
}
