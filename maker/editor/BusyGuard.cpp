#include "maker/editor/BusyGuard.h"

#include <utility>

namespace zm::maker {

BusyGuard::~BusyGuard()
{
    // Queued, with the window as its context: it runs from the event loop, after the command's
    // callers have returned too, and not at all once the window has gone.
    if (--n_.depth == 0 && n_.deferredClose)
        QMetaObject::invokeMethod(n_.owner, std::exchange(n_.deferredClose, {}), Qt::QueuedConnection);
}

bool BusyGuard::defer(Nesting& nesting, std::function<void()> replay)
{
    if (!nesting.busy()) return false;
    if (!nesting.deferredClose) nesting.deferredClose = std::move(replay);
    return true;
}

}  // namespace zm::maker
