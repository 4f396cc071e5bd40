#pragma once
// Where the content a viewer shows came from, handed down from host to viewer: the browser
// plug-in to its converter, the converter to its viewing control, the control to its manager.
// Programs that network content names, or that content network content led to, start only after
// the user's Yes; a viewer learns its content's origin from the names it reads and, through
// this interface, from its host (a page from the network, a link that network content followed
// into a new viewer). Reached by QueryInterface beside each object's fixed dual interface.

#include "platform/automation/Unknown.h"

namespace zm {

struct IContentOrigin : IUnknown {
    static constexpr Guid iid = Guid::parse("5B0E7C2A-9D41-4E8F-B3A6-1C7D2E9F4A10");
    using Base = IUnknown;
    // The host's content came from the network, or network content led to it: what the viewer
    // shows now and opens from now on counts as network content. There is no way back.
    virtual HRESULT MarkFromNetwork() = 0;
    // Whether the item shown counts as network content.
    virtual HRESULT get_FromNetwork(bool* fromNetwork) = 0;

protected:
    ~IContentOrigin() = default;
};

// The same, asked of an object that may not take it (then nothing is marked, and nothing counts).
inline HRESULT markFromNetwork(IUnknown* object)
{
    const ComPtr<IContentOrigin> origin = ComPtr<IUnknown>(object).query<IContentOrigin>();
    return origin ? origin->MarkFromNetwork() : S_OK;
}

inline bool fromNetwork(IUnknown* object)
{
    const ComPtr<IContentOrigin> origin = ComPtr<IUnknown>(object).query<IContentOrigin>();
    bool network = false;
    return origin && succeeded(origin->get_FromNetwork(&network)) && network;
}

// An IContentOrigin get for an object that answers for `inner`.
inline HRESULT fromNetworkOf(IUnknown* inner, bool* fromNetwork)
{
    if (!fromNetwork) return E_POINTER;
    *fromNetwork = zm::fromNetwork(inner);
    return S_OK;
}

}  // namespace zm
