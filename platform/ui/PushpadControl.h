#pragma once
// The automation face of a Pushpad button, as callers bind to the control: the checked state by
// its dispatch identifier or by the name Checked, the picture by reference, and the container's
// Enabled. The object answers IControlWidget with its button.

#include "platform/automation/Dispatch.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/Pushpad.h"

namespace zm {

namespace PushpadDispId {
constexpr DispId Checked = 0x6803FE0C;
constexpr DispId Picture = 0x68030001;
constexpr DispId Enabled = 0x8001000D;  // the container's property of the hosted control
}  // namespace PushpadDispId

struct IPushpad : IDispatch {
    static constexpr Guid iid = Guid::parse("6E0C2B1A-5D8F-4A77-9C3E-2F1B7D40A5C9");
    using Base = IDispatch;
    virtual bool Checked() = 0;
    virtual void SetChecked(bool v) = 0;
    // An encoded image (byte array: BMP, PNG, ...) or the path of an image file.
    virtual HRESULT SetPicture(const Variant& picture) = 0;
    virtual bool Enabled() = 0;
    virtual void SetEnabled(bool v) = 0;

protected:
    ~IPushpad() = default;
};

class PushpadControl : public DispatchObject<PushpadControl, IPushpad, IControlWidget> {
public:
    // Wraps a button the host owns; the object never deletes it.
    static ComPtr<PushpadControl> wrap(Pushpad* button) { return make<PushpadControl>(button); }
    explicit PushpadControl(Pushpad* button) : button_(button) {}

    bool Checked() override;
    void SetChecked(bool v) override;
    HRESULT SetPicture(const Variant& picture) override;
    bool Enabled() override;
    void SetEnabled(bool v) override;

    QWidget* widget() override { return button_.data(); }
    void setUserMode(bool) override {}

    static const DispatchTable<PushpadControl>& dispatchTable();
    static QString typeName() { return QStringLiteral("Pushpad"); }

private:
    QPointer<Pushpad> button_;
};

}  // namespace zm
