/*
 * Implements the ComboText control on top of ComboTextView. The constructor wires the view's
 * callbacks to private handlers that raise Click and Changed. The hooked_ flag ties a caption
 * click to the next close of the list, so that close raises Changed once. List members forward to
 * the view's QComboBox after range checks that raise control errors. Load and Save keep colours,
 * enabled state, font, back style and caption in a property bag, each against a default. With no
 * view, the getters return -1, 0, an empty string or false.
 */
#include "widgets/fieldbox/ComboText.h"

#include "platform/ui/WindowHandles.h"
#include "platform/ui/ControlErrors.h"
#include "platform/ui/ControlFont.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace zm::controls {

namespace {
// The caption a new control shows, and the default that Load and Save compare Caption with.
const QString kDefaultCaption = QStringLiteral("Label1");
}

ComboText::ComboText() : ControlObject(kComboTextEvents)
{
    auto* v = new ComboTextView;
    // The callbacks capture this, so they must not run after the control is gone; the destructor
    // clears them with detach.
    v->setCallbacks({
        [this] { captionClicked(); },
        [this] { listClosed(); },
        [this] { entryChosen(); },
        [this](DispId id, Args& args) { raiseEvent(id, args); },
    });
    setView(v);
    // Puts the default colours on the caption's palette before any Load.
    applyColors();
}

ComboText::~ComboText()
{
    // The end of the instance: no more events, and a list still dropped is closed.
    hooked_ = false;
    // detach comes first, so the popup's Hide caused by the hidePopup just below reaches no
    // callback of the object being destroyed.
    if (view()) {
        view()->detach();
        if (view()->listShown()) view()->list()->hidePopup();
    }
}

HRESULT ComboText::fail(HRESULT number) const { return raiseControlError(number, typeName()); }

void ComboText::captionClicked()
{
    // Set before showPopup, so the popup's later Hide is taken as the end of this drop and raises
    // Changed in listClosed.
    hooked_ = true;
    if (view()) view()->list()->showPopup();
    raiseEvent(ComboTextEvent::Click);
}

void ComboText::listClosed()
{
    // A close the caption did not start raises nothing here. So does a close after hooked_ was
    // already cleared by an earlier close or a choice.
    if (!hooked_) return;
    hooked_ = false;
    raiseEvent(ComboTextEvent::Changed);
}

void ComboText::entryChosen()
{
    // A choice raises Changed whether or not hooked_ was set, and clears it so that a close still
    // pending adds nothing.
    hooked_ = false;
    raiseEvent(ComboTextEvent::Changed);
}

void ComboText::applyColors()
{
    if (!view()) return;
    QLabel* caption = view()->caption();
    const QPalette system = QApplication::palette();
    QPalette p = caption->palette();
    p.setColor(QPalette::Window, fromOleColor(backColor_, system));
    p.setColor(QPalette::WindowText, fromOleColor(foreColor_, system));
    caption->setPalette(p);
    // BackStyle 0 leaves the caption unfilled, so what lies behind it shows through; any other
    // value paints the back colour. Only the caption's palette changes here.
    caption->setAutoFillBackground(backStyle_ != 0);
}

// -1 means no entry is selected, and is also the answer when there is no view.
std::int16_t ComboText::ListIndex() { return view() ? std::int16_t(view()->list()->currentIndex()) : -1; }

HRESULT ComboText::SetListIndex(std::int16_t index)
{
    // -1 is allowed and clears the selection; ListCount or more fails. For example, with 3
    // entries, 2 is accepted and 3 raises kInvalidPropertyValue.
    if (index < -1 || index >= ListCount()) return fail(kInvalidPropertyValue);
    if (view()) view()->list()->setCurrentIndex(index);
    // Setting ListIndex raises Changed even when the index is already the current one.
    entryChosen();
    return S_OK;
}

HRESULT ComboText::List(std::int16_t index, QString& out)
{
    // Unlike ListIndex, -1 is out of range here. With no view ListCount is 0, so every index fails
    // before view() is used.
    if (index < 0 || index >= ListCount()) return fail(kInvalidPropertyArrayIndex);
    out = view()->list()->itemText(index);
    return S_OK;
}

HRESULT ComboText::SetList(std::int16_t index, const QString& text)
{
    if (index < 0 || index >= ListCount()) return fail(kInvalidPropertyArrayIndex);
    view()->list()->setItemText(index, text);
    return S_OK;
}

std::int16_t ComboText::ListCount() { return view() ? std::int16_t(view()->list()->count()) : 0; }

void ComboText::SetForeColor(std::int32_t color)
{
    foreColor_ = color;
    applyColors();
    markChanged("ForeColor");
}

void ComboText::Refresh()
{
    if (view()) view()->caption()->update();
}

HRESULT ComboText::AddItem(const QString& item, const Variant& index)
{
    const int count = ListCount();
    // 32767 is the most the 16-bit ListCount can report, so the list is capped at that many
    // entries.
    if (!view() || count >= 32767) return fail(VBE_INVALID_CALL);
    int at = count;
    if (!index.isMissing()) {
        std::int16_t i = 0;
        const HRESULT r = index.toInteger(i);
        if (failed(r)) return fail(r);
        // The index may equal count, which appends, as does a missing index.
        if (i < 0 || i > count) return fail(VBE_INVALID_CALL);
        at = i;
    }
    QComboBox* list = view()->list();
    // Read before the insert because inserting into an empty QComboBox selects the new first
    // entry.
    const int selected = list->currentIndex();
    list->insertItem(at, item);
    // A drop-down list selects nothing by itself when its first entry arrives.
    if (selected < 0) list->setCurrentIndex(-1);
    return S_OK;
}

HRESULT ComboText::RemoveItem(std::int16_t index)
{
    if (index < 0 || index >= ListCount()) return fail(VBE_INVALID_CALL);
    QComboBox* list = view()->list();
    // Compared before the removal, because afterwards the same index may name another entry.
    const bool wasSelected = list->currentIndex() == index;
    list->removeItem(index);
    // Removing the selected entry leaves nothing selected, instead of letting the list pick a
    // neighbour.
    if (wasSelected) list->setCurrentIndex(-1);
    return S_OK;
}

QString ComboText::Caption() { return view() ? view()->caption()->text() : QString(); }

void ComboText::SetCaption(const QString& caption)
{
    if (view()) view()->caption()->setText(caption);
    markChanged("Caption");
}

bool ComboText::Enabled() { return view() ? view()->caption()->isEnabled() : false; }

void ComboText::SetEnabled(bool enabled)
{
    if (view()) view()->caption()->setEnabled(enabled);
    markChanged("Enabled");
}

// The handle is what WindowHandles registers for the view; it is 0 when there is no view.
std::int32_t ComboText::hWnd() { return view() ? WindowHandles::registerWidget(view()) : 0; }

// Emptying the list raises no Changed event.
void ComboText::Clear()
{
    if (view()) view()->list()->clear();
}

HRESULT ComboText::InitNew()
{
    // InitNew sets only the enabled state; colours, back style and caption keep their member
    // defaults.
    if (view()) view()->caption()->setEnabled(true);
    clearChanged();
    return S_OK;
}

HRESULT ComboText::Load(PropertyBag& bag)
{
    // The default is passed both to the bag read and to the conversion, so a missing value falls
    // back to it.
    backColor_ = bag.read("BackColor", Variant(kSysButtonFace)).asLong(kSysButtonFace);
    foreColor_ = bag.read("ForeColor", Variant(kSysButtonText)).asLong(kSysButtonText);
    const bool enabled = bag.read("Enabled", Variant(true)).asBoolean(true);
    if (view()) {
        view()->caption()->setEnabled(enabled);
        // The font is applied only when the stored text differs from the ambient font, so a
        // control saved with the ambient font keeps following it.
        const QString ambient = ambientFontText(view());
        const QString font = bag.read("Font", Variant(ambient)).asString();
        if (font != ambient) applyFontText(view(), font);
    }
    // Any nonzero stored BackStyle is kept as 1.
    backStyle_ = bag.read("BackStyle", Variant(std::int16_t(1))).asInteger(1) == 0 ? 0 : 1;
    const QString caption = bag.read("Caption", Variant(kDefaultCaption)).asString();
    if (view()) view()->caption()->setText(caption);
    // Runs after both colours and the back style are read, so the caption gets all three at once.
    applyColors();
    clearChanged();
    return S_OK;
}

HRESULT ComboText::Save(PropertyBag& bag)
{
    bag.write("BackColor", Variant(backColor_), Variant(kSysButtonFace));
    bag.write("ForeColor", Variant(foreColor_), Variant(kSysButtonText));
    bag.write("Enabled", Variant(Enabled()), Variant(true));
    // The ambient font is the default here, matching the comparison Load makes.
    if (view()) bag.write("Font", Variant(fontText(view())), Variant(ambientFontText(view())));
    bag.write("BackStyle", Variant(backStyle_), Variant(std::int16_t(1)));
    bag.write("Caption", Variant(Caption()), Variant(kDefaultCaption));
    bag.write("SelectedIndex", Variant(ListIndex()), Variant(std::int16_t(0)));
    clearChanged();
    return S_OK;
}

const DispatchTable<ComboText>& ComboText::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    namespace D = ComboTextDispId;
    // Shared parameter spec for the members that take a 16-bit Index.
    const ParamSpec index{T::Integer, false, false, "Index"};
    // Each property's get and put share a dispatch id and differ only in InvokeKind.
    static const DispatchTable<ComboText> table{
        {D::ListIndex, "ListIndex", K::PropertyGet, T::Integer, {}, [](ComboText& c, Args&, Variant& r) { r = Variant(c.ListIndex()); return S_OK; }},
        {D::ListIndex, "ListIndex", K::PropertyPut, T::Integer, {}, [](ComboText& c, Args& a, Variant&) { return c.SetListIndex(a[0].asInteger()); }},
        {D::List, "List", K::PropertyGet, T::String, {index},
         [](ComboText& c, Args& a, Variant& r) {
             // The text goes into the result even when List fails, in which case it is empty.
             QString text;
             const HRESULT hr = c.List(a[0].asInteger(), text);
             r = Variant(text);
             return hr;
         }},
        {D::List, "List", K::PropertyPut, T::String, {index}, [](ComboText& c, Args& a, Variant&) { return c.SetList(a[0].asInteger(), a[1].asString()); }},
        {D::ListCount, "ListCount", K::PropertyGet, T::Integer, {}, [](ComboText& c, Args&, Variant& r) { r = Variant(c.ListCount()); return S_OK; }},
        {D::ForeColor, "ForeColor", K::PropertyGet, T::Long, {}, [](ComboText& c, Args&, Variant& r) { r = Variant(c.ForeColor()); return S_OK; }},
        {D::ForeColor, "ForeColor", K::PropertyPut, T::Long, {}, [](ComboText& c, Args& a, Variant&) { c.SetForeColor(a[0].asLong()); return S_OK; }},
        {D::Refresh, "Refresh", K::Method, T::Empty, {}, [](ComboText& c, Args&, Variant&) { c.Refresh(); return S_OK; }},
        {D::AddItem, "AddItem", K::Method, T::Empty, {ParamSpec{T::String, false, false, "Item"}, ParamSpec{T::Variant, false, true, "Index"}},
         [](ComboText& c, Args& a, Variant&) { return c.AddItem(a[0].asString(), a[1]); }},
        {D::RemoveItem, "RemoveItem", K::Method, T::Empty, {index}, [](ComboText& c, Args& a, Variant&) { return c.RemoveItem(a[0].asInteger()); }},
        {D::Caption, "Caption", K::PropertyGet, T::String, {}, [](ComboText& c, Args&, Variant& r) { r = Variant(c.Caption()); return S_OK; }},
        {D::Caption, "Caption", K::PropertyPut, T::String, {}, [](ComboText& c, Args& a, Variant&) { c.SetCaption(a[0].asString()); return S_OK; }},
        {D::Enabled, "Enabled", K::PropertyGet, T::Boolean, {}, [](ComboText& c, Args&, Variant& r) { r = Variant(c.Enabled()); return S_OK; }},
        {D::Enabled, "Enabled", K::PropertyPut, T::Boolean, {}, [](ComboText& c, Args& a, Variant&) { c.SetEnabled(a[0].asBoolean()); return S_OK; }},
        {D::hWnd, "hWnd", K::PropertyGet, T::Long, {}, [](ComboText& c, Args&, Variant& r) { r = Variant(c.hWnd()); return S_OK; }},
        {D::Clear, "Clear", K::Method, T::Empty, {}, [](ComboText& c, Args&, Variant&) { c.Clear(); return S_OK; }},
    };
    return table;
}

}  // namespace zm::controls
