#include "data/InstanceCounter.h"

namespace zmdata {

std::int32_t nextClassDebugId()
{
    // One counter per thread: instances live on the thread that made them.
    thread_local std::uint32_t counter = 0;
    return static_cast<std::int32_t>(++counter);
}

}  // namespace zmdata
