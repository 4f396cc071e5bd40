#pragma once
// Creation numbers shared by both classes of the library (NextClassDebugID): 0 when the
// library loads, each new outline or editor takes the next value.

#include <cstdint>

namespace zm::zeledit {

class ClassDebugId {
public:
    static std::int32_t next();
};

}  // namespace zm::zeledit
