/*
 * Keeps event sinks by cookie and calls each on raise. EventSink forwards every call to one
 * function. EventConnection advises a sink when it is built and unadvises on disconnect, on
 * move-assignment or on destruction.
 */
#include "platform/automation/Events.h"

namespace zm {

HRESULT EventSource::advise(IDispatch* sink, std::uint32_t* cookie)
{
    if (!sink || !cookie) return E_POINTER;
    *cookie = nextCookie_++;
    sinks_.emplace_back(*cookie, ComPtr<IDispatch>(sink));
    return S_OK;
}

HRESULT EventSource::unadvise(std::uint32_t cookie)
{
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->first == cookie) {
            sinks_.erase(it);
            return S_OK;
        }
    }
    // The cookie is unknown or was already removed.
    return E_INVALIDARG;
}

void EventSource::raise(IUnknown* raiser, DispId id, Args& args)
{
    ComPtr<IUnknown> keepAlive(raiser);
    // Iterating a copy lets a handler advise or unadvise without breaking the loop. Sinks advised
    // during this raise are not called by it.
    const auto snapshot = sinks_;
    for (const auto& [cookie, sink] : snapshot) {
        // A sink unadvised by an earlier handler of this same event gets nothing more.
        bool stillAdvised = false;
        for (const auto& s : sinks_) stillAdvised = stillAdvised || s.first == cookie;
        if (!stillAdvised) continue;
        // Each sink's result is ignored. `args` passes any by-reference change on from one sink to
        // the next.
        sink->Invoke(id, InvokeKind::Method, args, nullptr);
    }
}

HRESULT EventSink::Invoke(DispId id, InvokeKind, Args& args, Variant*)
{
    try {
        if (handler_) handler_(id, args);
    } catch (...) {
        return E_FAIL;  // nothing may unwind into the raiser
    }
    return S_OK;
}

EventConnection::EventConnection(IUnknown* source, const Guid& eventIid, IDispatch* sink) : iid_(eventIid)
{
    if (!source) return;
    // When the source does not answer IConnectionPoints, points_ stays null and the connection
    // reads as not connected.
    source->QueryInterface(IConnectionPoints::iid, points_.put());
    if (points_ && failed(points_->Advise(eventIid, sink, &cookie_))) {
        cookie_ = 0;
        points_.reset();
    }
}

EventConnection& EventConnection::operator=(EventConnection&& o) noexcept
{
    if (this != &o) {
        // The current connection is dropped first. The moved-from object's cookie is zeroed so
        // that its destructor does not unadvise.
        disconnect();
        points_ = std::move(o.points_);
        iid_ = o.iid_;
        cookie_ = std::exchange(o.cookie_, 0);
    }
    return *this;
}

void EventConnection::disconnect()
{
    if (points_ && cookie_) points_->Unadvise(iid_, cookie_);
    points_.reset();
    cookie_ = 0;
}

}  // namespace zm
