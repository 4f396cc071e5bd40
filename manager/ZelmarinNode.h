#pragma once
// One entry of the manager's navigation history: the item's name as the host gave it, its play
// state, position and effects flag.

#include <QString>
#include <cstdint>

namespace zm::manager {

struct ZelmarinNode {
    QString FileName;
    std::int16_t Status = 0;
    std::int32_t Position = 0;
    bool EnableEffects = true;
};

}  // namespace zm::manager
