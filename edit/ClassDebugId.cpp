/*
 * Hands out creation numbers from one atomic counter, starting at 1.
 */
#include "edit/ClassDebugId.h"

#include <atomic>

namespace zm::zeledit {

std::int32_t ClassDebugId::next()
{
    static std::atomic<std::int32_t> nextClassDebugId{0};
    return ++nextClassDebugId;
}

}  // namespace zm::zeledit
