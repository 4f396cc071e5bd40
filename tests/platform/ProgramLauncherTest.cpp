// Programs start directly from a split command line, never through a shell.

#include "platform/system/ProgramLauncher.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using zm::ProgramLauncher;

namespace {

// Polls every 20 ms for up to 5 s. The final exists() check still counts a file that appears right
// at the deadline.
bool waitForFile(const QString& path)
{
    QDeadlineTimer deadline(5000);
    while (!QFile::exists(path) && !deadline.hasExpired()) QThread::msleep(20);
    return QFile::exists(path);
}

}  // namespace

// Whitespace splits words and double quotes group them. Semicolons, $( ), backticks and | stay as
// plain text inside their words, because no shell reads the line.
TEST(ProgramLauncherTest, SplitsLikeTheDesktop)
{
    const struct {
        const char* line;
        QStringList parts;
    } cases[] = {
        {"prog", {"prog"}},
        {"prog a b", {"prog", "a", "b"}},
        {"\"my prog\" \"an arg\" x", {"my prog", "an arg", "x"}},
        {"prog a;rm -rf x", {"prog", "a;rm", "-rf", "x"}},
        {"prog $(id) `id` |x", {"prog", "$(id)", "`id`", "|x"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto cmd = ProgramLauncher::split(QString::fromLatin1(c.line));
        QStringList got;
        // Parts are added only when there is a program, so the empty line compares equal to an
        // empty list.
        if (!cmd.program.isEmpty()) got << cmd.program << cmd.arguments;
        EXPECT_EQ(got, c.parts) << c.line;
    }
}

TEST(ProgramLauncherTest, StartsAProgramWithoutAShell)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath("marker");
    // The space in the script's name makes the test fail unless quoting keeps the path as one
    // argument.
    const QString script = dir.filePath("write marker.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The marker appears only once written whole (renamed into place), so the test reads it complete.
    f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Shell syntax in an argument arrives as it is.
    ASSERT_TRUE(ProgramLauncher::startCommandLine(QStringLiteral("\"%1\" \"$(echo x);y\" \"%2\"").arg(script, marker)));
    ASSERT_TRUE(waitForFile(marker));
    QFile m(marker);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    EXPECT_EQ(m.readAll(), QByteArray("$(echo x);y"));

    QString error;
    // A missing program makes the call fail and fills in the error text. An empty command line
    // fails as well.
    EXPECT_FALSE(ProgramLauncher::startCommandLine(dir.filePath("no such program"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ProgramLauncher::startCommandLine(QString()));
}
