#pragma once
// Interfaces of the registry test library.

#include "platform/automation/Events.h"

namespace zmtest {

struct ICounter : zm::IDispatch {
    static constexpr zm::Guid iid = zm::Guid::parse("6E0B7C51-2D0B-4F55-9D3C-1E7A0C9B0001");
    using Base = zm::IDispatch;
    virtual std::int32_t Value() = 0;
    virtual void SetValue(std::int32_t v) = 0;

protected:
    ~ICounter() = default;
};

// Event interface of the counter: Changed(NewValue) = 1.
constexpr zm::Guid kCounterEvents = zm::Guid::parse("6E0B7C51-2D0B-4F55-9D3C-1E7A0C9B0002");
constexpr zm::Guid kCounterClsid = zm::Guid::parse("6E0B7C51-2D0B-4F55-9D3C-1E7A0C9B0003");

}  // namespace zmtest
