#pragma once
// What the control's two property pages share: the first selected control, the Changed flag,
// and check boxes that each edit one Boolean property by name.

#include "platform/automation/Dispatch.h"
#include "platform/ui/PropertyPage.h"

#include <QPointer>

class QCheckBox;
class QLayout;

namespace zm::control {

struct CheckSpec {
    const char* name;
    const char* caption;
    const char* property;
};

class ControlPage : public ComObject<IPropertyPage> {
public:
    // The selection changed: a page already made shows the new control's values.
    HRESULT SetObject(IUnknown* object) override;
    HRESULT Deactivate() override { return S_OK; }
    HRESULT IsPageDirty() override { return changed_ ? S_OK : S_FALSE; }

protected:
    virtual bool made() const = 0;
    virtual void selectionChanged() = 0;

    // A check box for `checkSpec` in `owner`, added to `layout`; a click sets Changed.
    QCheckBox* addCheck(QWidget* owner, QLayout* layout, const CheckSpec& checkSpec);
    // Ticks the box when the property is True (its lowest bit set).
    void showCheck(const CheckSpec& checkSpec, QCheckBox* box);
    void applyCheck(const CheckSpec& checkSpec, QCheckBox* box);

    ComPtr<IDispatch> object_;
    bool changed_ = false;
};

}  // namespace zm::control
