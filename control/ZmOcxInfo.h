#pragma once
// One entry of the control's navigation history (the type library's ZmOcxInfo).

#include <QString>
#include <cstdint>

namespace zm::control {

struct ZmOcxInfo {
    QString FileName;
    std::int32_t Status = 0;
    std::int32_t Position = 0;
    bool EnableEffects = false;
    std::int32_t SelectionStart = 0;
    std::int32_t SelectionEnd = 0;
    std::int32_t VideoWindowMode = 1;
    QString VideoSourceName;
    bool operator==(const ZmOcxInfo&) const = default;
};

}  // namespace zm::control
