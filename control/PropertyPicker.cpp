/*
 * Serves the PropertyPicker automation object. Its dispatch table maps ShowPicker's id and three
 * arguments onto the method, which runs the property frame over the given object with the pages
 * from pages(). Zelmarin's GetPages returns this same list.
 */
#include "control/PropertyPicker.h"

#include "interfaces/Zelmarin.h"
#include "platform/ui/PropertyFrame.h"
#include "platform/ui/WindowHandles.h"

namespace zm::control {

std::vector<Guid> PropertyPicker::pages()
{
    return {ZelmarinClsid::ZMGeneral, ZelmarinClsid::ZMControls, CLSID_StockColorPage, CLSID_StockFontPage};
}

HRESULT PropertyPicker::ShowPicker(std::int32_t hwndOwner, const QString& caption, const Variant& propObject)
{
    const ComPtr<IUnknown> object = propObject.asUnknown();
    if (!object) return S_OK;
    const HRESULT r = PropertyFrame::run(WindowHandles::lookup(hwndOwner), caption, {object}, pages());
    // Any result other than S_OK, success codes included, becomes a raised automation error with
    // the standard description for that result.
    if (r != S_OK) return zm::raise(r, typeName(), standardDescription(r));
    return S_OK;
}

const DispatchTable<PropertyPicker>& PropertyPicker::dispatchTable()
{
    static const DispatchTable<PropertyPicker> table{
        {PropertyPickerDispId::ShowPicker, "ShowPicker", InvokeKind::Method, VarType::Empty,
         {{VarType::Long, false, false, "hwndOwner"}, {VarType::String, false, false, "Caption"}, {VarType::Variant, false, false, "PropObject"}},
         [](PropertyPicker& p, Args& a, Variant&) { return p.ShowPicker(a[0].asLong(), a[1].asString(), a[2]); }},
    };
    return table;
}

}  // namespace zm::control
