#pragma once
// The control's playback manager: created once through the class registry, called by the fixed
// dispatch identifiers of _ZelmarinMan, listened to through its event interface. A missing
// manager (never created, or released by MediaClear) answers as one that is not ready.

#include "interfaces/ZelmarinMan.h"

namespace zm::control {

class ManagerLink {
public:
    using Handler = std::function<void(DispId id, Args& args)>;

    // Creates the manager and connects `handler` to its events; false when it cannot be created.
    bool create(Handler handler);
    bool present() const { return static_cast<bool>(manager_); }
    // Stops listening and lets the manager go.
    void release();

    // Status; zmNotReady without a manager or when it cannot be read.
    std::int32_t status();
    bool ready() { return status() != manager::zmNotReady; }

    HRESULT get(DispId id, Variant& out);
    HRESULT put(DispId id, const Variant& value);
    HRESULT call(DispId id);
    HRESULT call(DispId id, Args& args, Variant* result = nullptr);

    // Typed reads; `fallback` when absent or failing (the failure in `r`).
    std::int32_t getLong(DispId id, std::int32_t fallback = 0, HRESULT* r = nullptr);
    QString getString(DispId id);

    IDispatch* object() const { return manager_.get(); }

private:
    ComPtr<IDispatch> manager_;
    EventConnection events_;
};

}  // namespace zm::control
