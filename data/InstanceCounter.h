#pragma once
// The creation number shared by every class of the library (ClassDebugID).

#include <cstdint>

namespace zmdata {

// Adds one to the calling thread's counter and returns the new value; the first is 1.
std::int32_t nextClassDebugId();

}  // namespace zmdata
