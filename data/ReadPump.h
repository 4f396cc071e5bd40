#pragma once
// Lets pending window events run while a long read goes on, so a host's timers and input are
// served. Runs them at the first chance and then at most every few milliseconds: running them
// after each of millions of key frames would cost more than the read itself, and so would
// looking at the clock after each one (it looks after every few dozen calls).

#include <QElapsedTimer>

namespace zmdata {

class ReadPump {
public:
    explicit ReadPump(int intervalMs = 10) : intervalMs_(intervalMs) {}
    void run()
    {
        // The clock is looked at after every few dozen calls.
        if (++calls_ % kCallsPerLook == 0 || !last_.isValid()) runIfDue();
    }

private:
    static constexpr unsigned kCallsPerLook = 32;
    void runIfDue();

    QElapsedTimer last_;
    int intervalMs_;
    unsigned calls_ = 0;
};

}  // namespace zmdata
