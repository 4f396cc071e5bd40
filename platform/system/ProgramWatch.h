#pragma once
// Starts a program directly (never through a shell) and tells whether it failed soon after: it
// could not be started, or it ended within `boundMs` by a signal or with a non-zero exit code.
// A program still running at the bound, or ending later, is left alone: it is never killed and
// outlives this process; the watch only collects its exit. The browser hand-off starts the
// desktop's opener this way, as xdg-open tells a desktop without a working browser only by
// its exit code.

#include "platform/system/ProgramLauncher.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <sys/types.h>

class QSocketNotifier;
class QTimer;

namespace zm {

class ProgramWatch : public QObject {
public:
    using Failed = std::function<void()>;

    // False (with `error` set) when the program cannot be started at all; `failed` then never
    // runs. Otherwise `failed` runs later on this thread when the program ends unsuccessfully
    // within the bound.
    static bool start(const ProgramLauncher::Command& command, int boundMs, Failed failed, QString* error = nullptr);
    // How many started programs are still running, as far as their watches know.
    static int watching();

    ~ProgramWatch() override;

private:
    ProgramWatch(pid_t pid, int boundMs, Failed failed);
    void poll();

    pid_t pid_;
    int pidfd_ = -1;
    int boundMs_;
    bool ended_ = false;
    Failed failed_;
    QElapsedTimer since_;
    std::unique_ptr<QSocketNotifier> exitNotifier_;  // the process descriptor turns readable at the exit
    std::unique_ptr<QTimer> pollTimer_;              // where the system has no process descriptors
};

}  // namespace zm
