#pragma once
// The contract between an embedded control and the container that hosts it: what a control asks
// of its host (ambient properties, the hosting document, hyperlink navigation, change notices, a
// new outer size) and how the host hands itself to the control. The player, the plug-in's
// converter and the tests are containers; ControlSite is the ready-made one.

#include "platform/automation/Dispatch.h"

#include <QFont>

class QWidget;

namespace zm {

struct IContainerSite : IUnknown {
    static constexpr Guid iid = Guid::parse("4C1D2E6A-3B7F-4A58-9E0D-6F2B81C7A935");
    using Base = IUnknown;
    // Ambient UserMode: true while the container runs, false in a form designer.
    virtual bool ambientUserMode() = 0;
    // The ambient font: the font the container gives its controls.
    virtual QFont ambientFont() = 0;
    // The object hosting the control (a page's document), read by member name; its type name
    // ("HTMLDocument", "IHTMLDocument", ...) tells what it offers. Null when there is none.
    virtual ComPtr<IDispatch> hostingObject() = 0;
    // Hyperlink navigation: show `target` (at `location`, in the frame `frame`). A failed result
    // when the container cannot navigate.
    virtual HRESULT navigateTo(const QString& target, const QString& location, const QString& frame) = 0;
    // The control's property `name` changed: the container's saved state is out of date.
    virtual void propertyChanged(const QString& name) = 0;
    // The control asks for a new outer size, in twips; the container resizes it (and the control
    // lays itself out in the new size).
    virtual void requestExtent(double widthTwips, double heightTwips) = 0;
    // The window that owns the modal windows the control opens; may be null.
    virtual QWidget* modalOwner() = 0;

protected:
    ~IContainerSite() = default;
};

// The control's side: the container hands it its site before loading its properties, and null
// before it lets the control go.
struct ISiteObject : IUnknown {
    static constexpr Guid iid = Guid::parse("8E5A0F13-62C4-4D9B-A7E1-2D39C4B05F6E");
    using Base = IUnknown;
    virtual HRESULT SetClientSite(IContainerSite* site) = 0;

protected:
    ~ISiteObject() = default;
};

}  // namespace zm
