/*
 * run handles the events pending once. WaitLoop::wait runs a nested QEventLoop that wake() quits,
 * and checks done() again after each wake until it is true or the deadline timer has fired.
 */
#include "platform/system/Pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace zm {

void Pump::run()
{
    // Without an application object there is no event queue, so the call does nothing.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool WaitLoop::wait(int timeoutMs, const std::function<bool()>& done)
{
    if (done()) return true;
    QEventLoop loop;
    // The outer loop is kept so that nested waits restore it when they end; wake quits only the
    // innermost loop.
    QEventLoop* outer = std::exchange(loop_, &loop);
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    QTimer poll;
    if (pollMs_ > 0) {
        connect(&poll, &QTimer::timeout, this, &WaitLoop::wake);
        poll.start(pollMs_);
    }
    // When the deadline fires it quits the loop and makes isActive false, which ends the while
    // after one last done() check.
    bool result = false;
    while (!(result = done()) && deadline.isActive()) loop.exec();
    loop_ = outer;
    return result;
}

void WaitLoop::wake()
{
    if (loop_) loop_->quit();
}

}  // namespace zm
