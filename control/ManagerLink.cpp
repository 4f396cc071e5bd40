/*
 * Wraps one late-bound manager object. create makes it through the registry and wires events; get,
 * put and call invoke it by dispatch identifier, answering VBE_OBJECT_NOT_SET while there is no
 * manager; the typed reads fold failures into a fallback.
 */
#include "control/ManagerLink.h"

#include "platform/automation/ClassRegistry.h"

namespace zm::control {

bool ManagerLink::create(Handler handler)
{
    ComPtr<IDispatch> created;
    // A failed creation or a null object returns false and leaves any earlier manager and
    // connection untouched.
    if (failed(ClassRegistry::createObject(QString::fromLatin1(manager::ProgID_ZelmarinMan), IDispatch::iid, created.put()))
        || !created)
        return false;
    manager_ = created;
    // The handler is moved into a new sink connected to the new manager's event interface.
    events_ = EventConnection(manager_.get(), manager::DIID___ZelmarinMan, EventSink::create(std::move(handler)).get());
    return true;
}

void ManagerLink::release()
{
    // Events are disconnected before the manager reference is dropped.
    events_.disconnect();
    manager_.reset();
}

std::int32_t ManagerLink::status() { return getLong(manager::ManDispId::Status, manager::zmNotReady); }

HRESULT ManagerLink::get(DispId id, Variant& out)
{
    if (!manager_) return VBE_OBJECT_NOT_SET;
    Args none;
    return manager_->Invoke(id, InvokeKind::PropertyGet, none, &out);
}

HRESULT ManagerLink::put(DispId id, const Variant& value)
{
    if (!manager_) return VBE_OBJECT_NOT_SET;
    Args args{value};
    return manager_->Invoke(id, InvokeKind::PropertyPut, args, nullptr);
}

HRESULT ManagerLink::call(DispId id)
{
    Args none;
    return call(id, none);
}

HRESULT ManagerLink::call(DispId id, Args& args, Variant* result)
{
    if (!manager_) return VBE_OBJECT_NOT_SET;
    ComPtr<IDispatch> keep = manager_;  // a handler run inside the call may release it
    return keep->Invoke(id, InvokeKind::Method, args, result);
}

std::int32_t ManagerLink::getLong(DispId id, std::int32_t fallback, HRESULT* r)
{
    Variant v;
    std::int32_t out = fallback;
    HRESULT hr = get(id, v);
    // A value that is present but cannot be converted also yields the fallback, and r then holds
    // the conversion error.
    if (succeeded(hr)) hr = v.toLong(out);
    if (failed(hr)) out = fallback;
    if (r) *r = hr;
    return out;
}

QString ManagerLink::getString(DispId id)
{
    Variant v;
    // A failed read gives an empty string, which cannot be told from an empty value.
    return succeeded(get(id, v)) ? v.asString() : QString();
}

}  // namespace zm::control
