#pragma once
// Whether the frame a paused graph shows must be decoded again to show the hotspots as they are
// now: painted as the effects say, and answering hit tests by the content's outlines. A host that
// would redraw the frame after a change of content or effects asks first, and leaves a frame that
// is already right as it is. Answered by the effects filter, and by the graph server for its
// filter; reached by QueryInterface beside each object's fixed interfaces.

#include "platform/automation/Unknown.h"

namespace zm {

struct IFrameRedraw : IUnknown {
    static constexpr Guid iid = Guid::parse("568ED5DA-866D-4D41-870B-2236A31943FB");
    using Base = IUnknown;
    // `current` true: the frame last passed on already shows the hotspots as a new decode would.
    // False whenever that is not known for sure.
    virtual HRESULT get_FrameCurrent(bool* current) = 0;

protected:
    ~IFrameRedraw() = default;
};

}  // namespace zm
