/*
 * Implements the panel control's properties on top of a ZelPanelView. Each setter stores its value
 * in a field, pushes bevels or colors to the view through applyBevels or applyColors, and marks
 * the property changed; Enabled and Font live only in the view. InitNew and Load fill the fields
 * for a new or saved control, and Save writes each property with its default passed alongside. All
 * three clear the change marks at the end. dispatchTable maps each dispatch id and call kind onto
 * these getters and setters.
 */
#include "widgets/panel/ZelPanel.h"

#include "platform/ui/ControlErrors.h"
#include "platform/ui/ControlFont.h"

#include <QApplication>

namespace zm::controls {

ZelPanel::ZelPanel() : ControlObject(kZelPanelEvents)
{
    auto* v = new ZelPanelView;
    // View input goes back out as control events through raiseEvent. The view is set before the
    // two apply calls so that their view() checks pass and the initial field values reach it.
    v->setEventHandler([this](DispId id, Args& args) { raiseEvent(id, args); });
    setView(v);
    applyBevels();
    applyColors();
}

void ZelPanel::applyBevels()
{
    if (view()) view()->setBevels(std::int32_t(outer_), std::int32_t(inner_), bevelWidth_);
}

void ZelPanel::applyColors()
{
    if (!view()) return;
    // Colors are stored in OLE form and resolved against the application palette, which supplies
    // the system colors behind values such as kSysButtonFace.
    const QPalette system = QApplication::palette();
    QPalette p = view()->palette();
    p.setColor(QPalette::Window, fromOleColor(backColor_, system));
    p.setColor(QPalette::WindowText, fromOleColor(foreColor_, system));
    view()->setPalette(p);
    // BackStyle 0 stops the view filling its background, so the container shows through behind the
    // bevels.
    view()->setOpaque(backStyle_ != 0);
}

void ZelPanel::SetBorderStyle(std::int16_t style)
{
    borderStyle_ = style;  // kept for the host's saved form only: nothing is drawn for it
    markChanged("BorderStyle");
}

void ZelPanel::SetBevelInner(BevelType bevel)
{
    inner_ = bevel;
    applyBevels();
    markChanged("BevelInner");
}

void ZelPanel::SetBevelWidth(std::int16_t width)
{
    bevelWidth_ = width;
    applyBevels();
    markChanged("BevelWidth");
}

void ZelPanel::SetBackColor(std::int32_t color)
{
    backColor_ = color;
    applyColors();
    markChanged("BackColor");
}

void ZelPanel::SetForeColor(std::int32_t color)
{
    foreColor_ = color;
    applyColors();
    markChanged("ForeColor");
}

// With no view the panel reports itself enabled, and Font below reports an empty string.
bool ZelPanel::Enabled() { return view() ? view()->isEnabled() : true; }

void ZelPanel::SetEnabled(bool enabled)
{
    if (view()) view()->setEnabled(enabled);
    markChanged("Enabled");
}

QString ZelPanel::Font() { return view() ? fontText(view()) : QString(); }

void ZelPanel::SetFont(const QString& font)
{
    if (view()) applyFontText(view(), font);
    markChanged("Font");
}

HRESULT ZelPanel::SetBackStyle(std::int16_t style)
{
    // Only 0 and 1 are accepted; any other value raises error 380 and leaves the style and the
    // view unchanged.
    if (style != 0 && style != 1) return raiseControlError(vbError(380), typeName());
    backStyle_ = style;
    applyColors();
    markChanged("BackStyle");
    return S_OK;
}

void ZelPanel::Refresh()
{
    if (view()) view()->update();
}

void ZelPanel::SetBevelOuter(BevelType bevel)
{
    outer_ = bevel;
    applyBevels();
    markChanged("BevelOuter");
}

// Resets only the border style, the bevels and the font. Colors, BackStyle and Enabled keep their
// current values, which for a fresh control are the field initializers the constructor already
// applied.
HRESULT ZelPanel::InitNew()
{
    borderStyle_ = 0;
    inner_ = BevelType::None;
    bevelWidth_ = 1;
    outer_ = BevelType::Raised;
    if (view()) view()->setFont(QFont());  // nothing of its own: the container's font
    applyBevels();
    clearChanged();
    return S_OK;
}

HRESULT ZelPanel::Load(PropertyBag& bag)
{
    // Each read falls back to the same default that Save passes for that property, so a property
    // missing from the bag comes back at its InitNew value.
    borderStyle_ = bag.read("BorderStyle", Variant(std::int16_t(0))).asInteger();
    inner_ = BevelType(bag.read("BevelInner", Variant(0)).asLong());
    bevelWidth_ = bag.read("BevelWidth", Variant(std::int16_t(1))).asInteger(1);
    backColor_ = bag.read("BackColor", Variant(kSysButtonFace)).asLong(kSysButtonFace);
    foreColor_ = bag.read("ForeColor", Variant(kSysButtonText)).asLong(kSysButtonText);
    const bool enabled = bag.read("Enabled", Variant(true)).asBoolean(true);
    if (view()) {
        view()->setEnabled(enabled);
        const QString ambient = ambientFontText(view());
        const QString font = bag.read("Font", Variant(ambient)).asString();
        // A saved font equal to the ambient font, or no saved font at all, leaves the view's font
        // untouched.
        if (font != ambient) applyFontText(view(), font);
    }
    const std::int16_t style = bag.read("BackStyle", Variant(std::int16_t(1))).asInteger(1);
    // Any nonzero saved BackStyle loads as 1, whereas SetBackStyle rejects such values.
    backStyle_ = style == 0 ? 0 : 1;
    outer_ = BevelType(bag.read("BevelOuter", Variant(2)).asLong(2));
    applyBevels();
    applyColors();
    clearChanged();
    return S_OK;
}

HRESULT ZelPanel::Save(PropertyBag& bag)
{
    bag.write("BorderStyle", Variant(borderStyle_), Variant(std::int16_t(0)));
    bag.write("BevelInner", Variant(std::int32_t(inner_)), Variant(0));
    bag.write("BevelWidth", Variant(bevelWidth_), Variant(std::int16_t(1)));
    bag.write("BackColor", Variant(backColor_), Variant(kSysButtonFace));
    bag.write("ForeColor", Variant(foreColor_), Variant(kSysButtonText));
    bag.write("Enabled", Variant(Enabled()), Variant(true));
    // Font is written only when a view exists, with the ambient font as its default, matching how
    // Load compares it.
    if (view()) bag.write("Font", Variant(fontText(view())), Variant(ambientFontText(view())));
    bag.write("BackStyle", Variant(backStyle_), Variant(std::int16_t(1)));
    bag.write("BevelOuter", Variant(std::int32_t(outer_)), Variant(2));
    clearChanged();
    return S_OK;
}

const DispatchTable<ZelPanel>& ZelPanel::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    namespace D = ZelPanelDispId;
    // Built once on the first call. Font is set through PropertyPutRef instead of PropertyPut, and
    // only BackStyle's setter passes a failure back; every other setter reports S_OK.
    static const DispatchTable<ZelPanel> table{
        {D::BorderStyle, "BorderStyle", K::PropertyGet, T::Integer, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(c.BorderStyle()); return S_OK; }},
        {D::BorderStyle, "BorderStyle", K::PropertyPut, T::Integer, {}, [](ZelPanel& c, Args& a, Variant&) { c.SetBorderStyle(a[0].asInteger()); return S_OK; }},
        {D::BevelInner, "BevelInner", K::PropertyGet, T::Long, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(std::int32_t(c.BevelInner())); return S_OK; }},
        {D::BevelInner, "BevelInner", K::PropertyPut, T::Long, {}, [](ZelPanel& c, Args& a, Variant&) { c.SetBevelInner(BevelType(a[0].asLong())); return S_OK; }},
        {D::BevelWidth, "BevelWidth", K::PropertyGet, T::Integer, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(c.BevelWidth()); return S_OK; }},
        {D::BevelWidth, "BevelWidth", K::PropertyPut, T::Integer, {}, [](ZelPanel& c, Args& a, Variant&) { c.SetBevelWidth(a[0].asInteger()); return S_OK; }},
        {D::BackColor, "BackColor", K::PropertyGet, T::Long, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(c.BackColor()); return S_OK; }},
        {D::BackColor, "BackColor", K::PropertyPut, T::Long, {}, [](ZelPanel& c, Args& a, Variant&) { c.SetBackColor(a[0].asLong()); return S_OK; }},
        {D::ForeColor, "ForeColor", K::PropertyGet, T::Long, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(c.ForeColor()); return S_OK; }},
        {D::ForeColor, "ForeColor", K::PropertyPut, T::Long, {}, [](ZelPanel& c, Args& a, Variant&) { c.SetForeColor(a[0].asLong()); return S_OK; }},
        {D::Enabled, "Enabled", K::PropertyGet, T::Boolean, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(c.Enabled()); return S_OK; }},
        {D::Enabled, "Enabled", K::PropertyPut, T::Boolean, {}, [](ZelPanel& c, Args& a, Variant&) { c.SetEnabled(a[0].asBoolean()); return S_OK; }},
        {D::Font, "Font", K::PropertyGet, T::String, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(c.Font()); return S_OK; }},
        {D::Font, "Font", K::PropertyPutRef, T::String, {}, [](ZelPanel& c, Args& a, Variant&) { c.SetFont(a[0].asString()); return S_OK; }},
        {D::BackStyle, "BackStyle", K::PropertyGet, T::Integer, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(c.BackStyle()); return S_OK; }},
        {D::BackStyle, "BackStyle", K::PropertyPut, T::Integer, {}, [](ZelPanel& c, Args& a, Variant&) { return c.SetBackStyle(a[0].asInteger()); }},
        {D::Refresh, "Refresh", K::Method, T::Empty, {}, [](ZelPanel& c, Args&, Variant&) { c.Refresh(); return S_OK; }},
        {D::BevelOuter, "BevelOuter", K::PropertyGet, T::Long, {}, [](ZelPanel& c, Args&, Variant& r) { r = Variant(std::int32_t(c.BevelOuter())); return S_OK; }},
        {D::BevelOuter, "BevelOuter", K::PropertyPut, T::Long, {}, [](ZelPanel& c, Args& a, Variant&) { c.SetBevelOuter(BevelType(a[0].asLong())); return S_OK; }},
    };
    return table;
}

}  // namespace zm::controls
