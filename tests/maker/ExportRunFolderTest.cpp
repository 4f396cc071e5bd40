// The export's run folders: a run's folder goes with the run, and a run's start removes the
// folders no living export holds (left by a run that was killed, or made before runs locked their
// folders), keeping those of runs still going, here or in another process.

#include "maker/shell/ExportRunFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using zm::maker::ExportRunFolder;

namespace {

bool makeRun(const QDir& runs, const QString& name)
{
    QFile file(runs.filePath(name + "/$$v.rm"));
    return runs.mkpath(name) && file.open(QIODevice::WriteOnly) && file.write("encoded") == 7;
}

// Another process that holds a run folder's lock the way a run does, until it is killed.
class HoldingProcess {
public:
    explicit HoldingProcess(const QString& folder)
    {
        process.start("flock", {"--exclusive", "--no-fork", folder, "sh", "-c", "echo held; exec sleep 600"});
        held = process.waitForReadyRead(10000) && process.readAllStandardOutput().startsWith("held");
    }
    ~HoldingProcess() { kill(); }
    void kill()
    {
        process.kill();
        process.waitForFinished(10000);
    }
    QProcess process;
    bool held = false;
};

}  // namespace

TEST(ExportRunFolder, TheRunsFolderKeepsOnlyTheFoldersOfLivingRuns)
{
    QTemporaryDir home;
    const QDir runs(home.path());
    ASSERT_TRUE(makeRun(runs, "run-killed"));
    ASSERT_TRUE(makeRun(runs, "run-older"));  // made before runs locked their folders
    ASSERT_TRUE(makeRun(runs, "run-elsewhere"));
    ASSERT_TRUE(makeRun(runs, "other"));
    QTemporaryDir outside;
    ASSERT_TRUE(makeRun(QDir(outside.path()), "kept"));
    ASSERT_TRUE(QFile::link(outside.path() + "/kept", runs.filePath("run-link")));

    HoldingProcess killed(runs.filePath("run-killed"));
    HoldingProcess living(runs.filePath("run-elsewhere"));
    ASSERT_TRUE(killed.held && living.held);
    killed.kill();

    std::optional<ExportRunFolder> first;
    first.emplace(runs.path());
    ASSERT_TRUE(first->isValid()) << first->errorString().toStdString();
    const QString mine = QFileInfo(first->path()).fileName();
    EXPECT_TRUE(mine.startsWith("run-"));
    EXPECT_EQ(QFileInfo(first->path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
    QFile temp(first->filePath("$$a.rm"));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.close();
    QStringList left = runs.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected{"other", "run-elsewhere", "run-link", mine};
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFile::exists(outside.path() + "/kept/$$v.rm"));  // nothing through a link

    // A second run, in this process, keeps the first one's folder; each goes with its run.
    {
        const ExportRunFolder second(runs.path());
        ASSERT_TRUE(second.isValid());
        EXPECT_TRUE(QFile::exists(first->filePath("$$a.rm")));
        EXPECT_EQ(ExportRunFolder::removeStale(runs.path()), QStringList());
    }
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(runs.filePath(mine)));

    living.kill();
    EXPECT_EQ(ExportRunFolder::removeStale(runs.path()), QStringList{"run-elsewhere"});
    left = runs.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, QStringList({"other", "run-link"}));
}

TEST(ExportRunFolder, AMissingRunsFolderIsNoRun)
{
    QTemporaryDir home;
    const ExportRunFolder run(home.path() + "/missing");
    EXPECT_FALSE(run.isValid());
    EXPECT_TRUE(run.errorString().contains("missing"));
    EXPECT_TRUE(run.path().isEmpty());
}
