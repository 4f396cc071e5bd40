#pragma once
// Connection-point events: a raiser keeps a list of sink objects and invokes each with the
// event's fixed dispatch identifier.

#include "platform/automation/Dispatch.h"

#include <functional>
#include <utility>

namespace zm {

// Implemented by objects that raise events; `eventIid` names their event interface.
struct IConnectionPoints : IUnknown {
    static constexpr Guid iid = Guid::parse("B196B284-BAB4-101A-B69C-00AA00341D07");
    using Base = IUnknown;
    virtual HRESULT Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(const Guid& eventIid, std::uint32_t cookie) = 0;

protected:
    ~IConnectionPoints() = default;
};

// The sink list of one event interface, held by the raiser.
class EventSource {
public:
    explicit EventSource(const Guid& eventIid) : iid_(eventIid) {}

    const Guid& eventIid() const { return iid_; }
    HRESULT advise(IDispatch* sink, std::uint32_t* cookie);
    HRESULT unadvise(std::uint32_t cookie);
    int sinkCount() const { return static_cast<int>(sinks_.size()); }

    // Invokes every sink advised at the time of the call. `raiser` is held for the whole
    // call, because a handler may release it, unadvise or raise again. By-reference
    // arguments come back in `args`.
    void raise(IUnknown* raiser, DispId id, Args& args);
    void raise(IUnknown* raiser, DispId id, Args&& args)
    {
        Args a = std::move(args);
        raise(raiser, id, a);
    }

private:
    Guid iid_;
    std::vector<std::pair<std::uint32_t, ComPtr<IDispatch>>> sinks_;
    std::uint32_t nextCookie_ = 1;
};

// A Dispatch sink that hands every event to one function: the typed adapters of C++ hosts
// build on it.
class EventSink : public ComObject<IDispatch> {
public:
    using Handler = std::function<void(DispId id, Args& args)>;
    static ComPtr<EventSink> create(Handler h) { return make<EventSink>(std::move(h)); }
    explicit EventSink(Handler h) : handler_(std::move(h)) {}

    HRESULT GetIDsOfNames(const QString&, DispId*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DispId id, InvokeKind, Args& args, Variant*) override;
    QString GetTypeName() override { return QStringLiteral("EventSink"); }

private:
    Handler handler_;
};

// Advises `sink` on `source` for the lifetime of the connection object (RAII).
class EventConnection {
public:
    EventConnection() = default;
    EventConnection(IUnknown* source, const Guid& eventIid, IDispatch* sink);
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    EventConnection(EventConnection&& o) noexcept { *this = std::move(o); }
    EventConnection& operator=(EventConnection&& o) noexcept;
    ~EventConnection() { disconnect(); }

    bool connected() const { return cookie_ != 0; }
    void disconnect();

private:
    ComPtr<IConnectionPoints> points_;
    Guid iid_;
    std::uint32_t cookie_ = 0;
};

}  // namespace zm
