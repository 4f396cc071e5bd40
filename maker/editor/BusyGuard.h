#pragma once
// Counts the commands of one window that are running, nested in each other's waits, message
// boxes and dialogs. A close that comes while one runs must not delete the window under it: the
// window keeps the close and it is replayed once the outermost command has returned.

#include <QObject>

#include <functional>

namespace zm::maker {

class BusyGuard {
public:
    // What a window keeps: how deep its commands are nested and the close that waits for them.
    struct Nesting {
        explicit Nesting(QObject* owner) : owner(owner) {}
        QObject* owner;  // the replay goes with it
        int depth = 0;
        std::function<void()> deferredClose;
        bool busy() const { return depth > 0; }
        bool closeDeferred() const { return bool(deferredClose); }
    };

    explicit BusyGuard(Nesting& nesting) : n_(nesting) { ++n_.depth; }
    // The outermost command returning queues the close kept meanwhile.
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // While a command runs: keeps `replay` (the first close kept wins) and answers true; else
    // false, and the close goes on now.
    static bool defer(Nesting& nesting, std::function<void()> replay);

private:
    Nesting& n_;
};

}  // namespace zm::maker
