#pragma once
// "Let pending window events run", and bounded waits that sleep in a nested event loop until a
// signal, a flag or a time-out ends them (never a busy spin).

#include <QEventLoop>
#include <QObject>
#include <functional>

namespace zm {

class Pump {
public:
    // Runs the events that are pending now (DoEvents).
    static void run();
};

class WaitLoop : public QObject {
    Q_OBJECT
public:
    explicit WaitLoop(QObject* parent = nullptr) : QObject(parent) {}

    // Every emission of `signal` re-checks the end condition.
    template <class Sender, class Signal>
    void wakeOn(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &WaitLoop::wake);
    }
    // Also re-check every `ms` (for conditions no signal announces).
    void setPollInterval(int ms) { pollMs_ = ms; }

    // Waits until `done()` is true or `timeoutMs` has passed; returns done()'s last answer.
    bool wait(int timeoutMs, const std::function<bool()>& done);

public slots:
    void wake();

private:
    QEventLoop* loop_ = nullptr;
    int pollMs_ = 0;
};

}  // namespace zm
