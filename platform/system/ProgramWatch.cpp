#include "platform/system/ProgramWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zm {

namespace {

int& liveWatches()
{
    static int n = 0;
    return n;
}

// The spawn's argument vector over byte strings that outlive it.
struct ArgumentVector {
    std::vector<QByteArray> bytes;
    std::vector<char*> pointers;
    explicit ArgumentVector(const ProgramLauncher::Command& c)
    {
        bytes.push_back(QFile::encodeName(c.program));
        for (const QString& a : c.arguments) bytes.push_back(a.toLocal8Bit());
        for (QByteArray& b : bytes) pointers.push_back(b.data());
        pointers.push_back(nullptr);
    }
};

// posix_spawn's attribute and file-action objects, destroyed with the scope.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    ~SpawnSetup() { posix_spawn_file_actions_destroy(&actions); }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

bool ProgramWatch::start(const ProgramLauncher::Command& command, int boundMs, Failed failed, QString* error)
{
    if (command.program.isEmpty()) {
        if (error) *error = QStringLiteral("No program named");
        return false;
    }
    if (!QCoreApplication::instance()) return ProgramLauncher::start(command, error);  // nothing to watch from
    ArgumentVector argv(command);
    SpawnSetup setup;
    pid_t pid = 0;
    const int r = posix_spawnp(&pid, argv.pointers[0], &setup.actions, nullptr, argv.pointers.data(), environ);
    if (r != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(r));
        return false;
    }
    new ProgramWatch(pid, boundMs, std::move(failed));  // owned by the application; deletes itself at the exit
    return true;
}

int ProgramWatch::watching() { return liveWatches(); }

ProgramWatch::ProgramWatch(pid_t pid, int boundMs, Failed failed)
    : QObject(QCoreApplication::instance()), pid_(pid), boundMs_(boundMs), failed_(std::move(failed))
{
    ++liveWatches();
    since_.start();
    pidfd_ = int(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ >= 0) {
        exitNotifier_ = std::make_unique<QSocketNotifier>(pidfd_, QSocketNotifier::Read);
        connect(exitNotifier_.get(), &QSocketNotifier::activated, this, &ProgramWatch::poll);
    } else {
        pollTimer_ = std::make_unique<QTimer>();
        pollTimer_->setInterval(100);
        connect(pollTimer_.get(), &QTimer::timeout, this, &ProgramWatch::poll);
        pollTimer_->start();
    }
    poll();  // it may have ended already
}

ProgramWatch::~ProgramWatch()
{
    exitNotifier_.reset();
    if (pidfd_ >= 0) ::close(pidfd_);
    if (!ended_) --liveWatches();
}

void ProgramWatch::poll()
{
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0 || ended_) return;  // still running
    ended_ = true;
    --liveWatches();
    if (exitNotifier_) exitNotifier_->setEnabled(false);
    if (pollTimer_) pollTimer_->stop();
    // r < 0: the exit was collected elsewhere, its outcome unknown; that is not taken as a failure.
    const bool failedExit = r > 0 && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
    if (failedExit && since_.elapsed() <= boundMs_ && failed_) {
        // Told from the event loop, never inside the constructor or the notifier's own call.
        QTimer::singleShot(0, QCoreApplication::instance(), failed_);
    }
    deleteLater();
}

}  // namespace zm
