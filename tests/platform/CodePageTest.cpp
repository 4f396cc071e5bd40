/*
 * Checks Windows-1252 conversion both ways: each of the 256 byte values survives decode then
 * encode, the five unassigned bytes decode to the control characters with the same numbers, and a
 * character outside the code page encodes as "?".
 */
#include "platform/system/CodePage.h"

#include <gtest/gtest.h>

using zm::CodePage;

TEST(CodePage, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString text = CodePage::decode1252(all);
    EXPECT_EQ(CodePage::encode1252(text), all);
}

TEST(CodePage, KnownCharacters)
{
    EXPECT_EQ(CodePage::decode1252("\x80\x99\xE9"), QString::fromUtf8("€™é"));
    EXPECT_EQ(CodePage::decode1252("\x81\x8D\x8F\x90\x9D"), QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
    EXPECT_EQ(CodePage::encode1252(QString::fromUtf8("Œ€ü")), QByteArray("\x8C\x80\xFC"));
    EXPECT_EQ(CodePage::encode1252(QString::fromUtf8("日")), QByteArray("?"));
}
