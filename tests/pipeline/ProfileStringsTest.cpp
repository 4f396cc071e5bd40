// The win.ini profile-string store: its file, case-insensitive names, and numbers read as the
// C library reads them.

#include "platform/system/ProfileStrings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using zm::ProfileStrings;

TEST(ProfileStringsTest, FileNamedByTheEnvironment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("win.ini"));
    // The variable names the file. Before anything is written, a read falls back to the given
    // default.
    qputenv("ZELMARIN_WIN_INI", path.toLocal8Bit());
    EXPECT_EQ(ProfileStrings::path(), path);
    EXPECT_EQ(ProfileStrings::read(QStringLiteral("Quartz"), QStringLiteral("EffectStart"), QStringLiteral("2.0")), QStringLiteral("2.0"));
    ASSERT_TRUE(ProfileStrings::write(QStringLiteral("Quartz"), QStringLiteral("EffectLength"), QStringLiteral("7.5")));
    EXPECT_TRUE(QFile::exists(path));
    // Section and key names match regardless of case.
    EXPECT_EQ(ProfileStrings::read(QStringLiteral("QUARTZ"), QStringLiteral("effectlength"), QString()), QStringLiteral("7.5"));
    // Writing under other casing replaces the same entry, so the read below sees 8.
    ASSERT_TRUE(ProfileStrings::write(QStringLiteral("quartz"), QStringLiteral("EFFECTLENGTH"), QStringLiteral("8")));
    EXPECT_EQ(ProfileStrings::read(QStringLiteral("Quartz"), QStringLiteral("EffectLength"), QString()), QStringLiteral("8"));
    qunsetenv("ZELMARIN_WIN_INI");
    // Without the variable, the path falls back to a Zelmarin folder.
    EXPECT_TRUE(ProfileStrings::path().endsWith(QStringLiteral("/Zelmarin/win.ini")));
}

TEST(ProfileStringsTest, LeadingNumbers)
{
    const std::vector<std::pair<const char*, double>> cases{
        {"2.0", 2.0}, {" 1.5 s", 1.5}, {"-3", -3.0}, {".5", 0.5}, {"1e1", 10.0}, {"abc", 0.0}, {"", 0.0}, {"5.", 5.0},
    };
    // As the C library reads numbers, leading blanks are skipped and the number is read as far as
    // it goes. So " 1.5 s" gives 1.5, ".5" gives 0.5 and "5." gives 5, while text without a
    // number, or empty text, gives 0.
    for (auto [text, value] : cases) EXPECT_DOUBLE_EQ(ProfileStrings::leadingNumber(QString::fromLatin1(text)), value) << text;
}
