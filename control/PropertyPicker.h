#pragma once
// PropertyPicker: opens the property frame over one control with the control's four pages.

#include "platform/automation/Dispatch.h"

namespace zm::control {

namespace PropertyPickerDispId {
constexpr DispId ShowPicker = 0x60030000;
}

struct _PropertyPicker : IDispatch {
    static constexpr Guid iid = Guid::parse("6A1F3C59-8D4E-4B07-9E2A-51C7D08B3F64");
    using Base = IDispatch;
    // An empty object shows nothing; a failing frame becomes an automation error with its result.
    virtual HRESULT ShowPicker(std::int32_t hwndOwner, const QString& caption, const Variant& propObject) = 0;

protected:
    ~_PropertyPicker() = default;
};

class PropertyPicker : public DispatchObject<PropertyPicker, _PropertyPicker> {
public:
    HRESULT ShowPicker(std::int32_t hwndOwner, const QString& caption, const Variant& propObject) override;

    // The pages, in the order the frame shows them.
    static std::vector<Guid> pages();
    static const DispatchTable<PropertyPicker>& dispatchTable();
    static QString typeName() { return QStringLiteral("PropertyPicker"); }
};

}  // namespace zm::control
