#pragma once
// An open in two stages, for a host that starts several opens before it waits on any (the page
// host's embeds): what runs on the calling thread runs at once, the stream prerolls on its
// streaming threads meanwhile, and the rest follows once the preroll is done. Carried from the
// browser plug-in's converter through the viewing control, the manager and the graph server to
// the media layer; reached by QueryInterface beside each object's fixed interfaces. An object
// opened by its one-stage put or call (FileName, ZMFileName, RenderFile) behaves as before.

#include "platform/automation/Unknown.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zm {

struct IOpenAhead : IUnknown {
    static constexpr Guid iid = Guid::parse("3C9A51E4-7B20-4D6F-A8E1-52F0C6B9D372");
    using Base = IUnknown;
    // Starts opening `name`. S_OK: the open is under way, and `ready` is called later on the
    // user-interface thread, once FinishOpen will not wait (unless the object goes first). Any
    // other result: the open is over already (it ended early, or this object opens in one stage)
    // and `ready` never comes; FinishOpen gives its result.
    virtual HRESULT StartOpen(const QString& name, std::function<void()> ready) = 0;
    // Ends the open started last with the results, errors and events of the one-stage open;
    // waits for what is left of it. `code` (may be null): the object's own result code where its
    // one-stage open has one (the graph server's ErrorCode). S_FALSE when no open is pending.
    virtual HRESULT FinishOpen(std::int32_t* code) = 0;

protected:
    ~IOpenAhead() = default;
};

}  // namespace zm
