#pragma once
// The audio renderer's property page "Quality Property Page": keeps its own copy of the seven
// settings between connecting and applying, and reads and writes them only through the
// renderer's INetsoundSettings.

#include "interfaces/Netsound.h"
#include "export/audio/NetsoundSettings.h"
#include "platform/ui/PropertyPage.h"

#include <QPointer>

namespace zm::netsound {

class NetsoundPageWidget;

class NetsoundPropertyPage : public ComObject<IPropertyPage> {
public:
    ~NetsoundPropertyPage() override;

    HRESULT SetObject(IUnknown* object) override;
    HRESULT Activate(QWidget* parent, QWidget** page) override;
    HRESULT Deactivate() override;
    HRESULT IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT Apply() override;

private:
    void browse();
    void markDirty();

    ComPtr<INetsoundSettings> settings_;
    QPointer<NetsoundPageWidget> widget_;
    NetsoundValues values_;
    bool active_ = false;  // set once the controls are filled, so filling them marks nothing
    bool dirty_ = false;
};

}  // namespace zm::netsound
