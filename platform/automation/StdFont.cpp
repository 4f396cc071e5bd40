/*
 * Implements the font's property setters, each of which raises FontChanged with the property's
 * name. It also implements advise and unadvise for that one event interface, and builds the
 * dispatch table from getter and setter templates that wrap member-function pointers. A property
 * put reaches a setter through DispatchTable::invoke, and the setter then notifies every advised
 * sink.
 */
#include "platform/automation/StdFont.h"

#include <cmath>

namespace zm {

void StdFont::changed(const char* member)
{
    // A setter notifies even when the value does not change. The font passes itself as raiser
    // through IFontDisp, so it stays alive while handlers run.
    events_.raise(static_cast<IFontDisp*>(this), FontEvent::FontChanged, {Variant(QString::fromLatin1(member))});
}

void StdFont::SetName(const QString& v)
{
    name_ = v;
    changed("Name");
}

void StdFont::SetSize(double v)
{
    // Example: 10.123456 times 10000 is 101234.56, which rounds to 101235, so the size becomes
    // 10.1235.
    size_ = std::round(v * 10000) / 10000;  // a fixed-point number of four decimals
    changed("Size");
}

void StdFont::SetBold(bool v)
{
    // Bold writes the weight: true stores 700 and false stores 400. A later SetWeight overwrites
    // it with any value.
    weight_ = v ? 700 : 400;
    changed("Bold");
}

void StdFont::SetItalic(bool v)
{
    italic_ = v;
    changed("Italic");
}

void StdFont::SetUnderline(bool v)
{
    underline_ = v;
    changed("Underline");
}

void StdFont::SetStrikethrough(bool v)
{
    strikethrough_ = v;
    changed("Strikethrough");
}

void StdFont::SetWeight(std::int16_t v)
{
    weight_ = v;
    changed("Weight");
}

void StdFont::SetCharset(std::int16_t v)
{
    charset_ = v;
    changed("Charset");
}

HRESULT StdFont::Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie)
{
    // Only the font's own event interface is accepted; any other interface gives E_NOINTERFACE.
    return eventIid == events_.eventIid() ? events_.advise(sink, cookie) : E_NOINTERFACE;
}

HRESULT StdFont::Unadvise(const Guid& eventIid, std::uint32_t cookie)
{
    return eventIid == events_.eventIid() ? events_.unadvise(cookie) : E_NOINTERFACE;
}

namespace {

template <class V, V (StdFont::*Get)()>
MemberSpec<StdFont> getter(DispId id, const char* name, VarType type)
{
    // The member function is a template argument, so the lambda captures nothing and converts to
    // the table's plain function pointer.
    return {id, name, InvokeKind::PropertyGet, type, {}, [](StdFont& f, Args&, Variant& r) {
                r = Variant((f.*Get)());
                return S_OK;
            }};
}

template <class V, void (StdFont::*Set)(V), class Read>
MemberSpec<StdFont> setter(DispId id, const char* name, VarType type, Read)
{
    // The entry has no parameters, so the put value is a[0]. coerceArgs has already converted it
    // to `type` before Read takes it out.
    return {id, name, InvokeKind::PropertyPut, type, {}, [](StdFont& f, Args& a, Variant&) {
                (f.*Set)(Read{}(a[0]));
                return S_OK;
            }};
}

struct AsString {
    QString operator()(const Variant& v) const { return v.asString(); }
};
struct AsDouble {
    double operator()(const Variant& v) const { return v.asDouble(); }
};
struct AsBool {
    bool operator()(const Variant& v) const { return v.asBoolean(); }
};
struct AsInteger {
    std::int16_t operator()(const Variant& v) const { return v.asInteger(); }
};

}  // namespace

const DispatchTable<StdFont>& StdFont::dispatchTable()
{
    namespace id = FontDispId;
    using F = StdFont;
    using T = VarType;
    // The table is built once, on first use. Each property has a get entry and a put entry under
    // the same id, and DispatchTable tells them apart by kind. A put by reference falls back to
    // the PropertyPut entry.
    static const DispatchTable<StdFont> table{
        getter<QString, &F::Name>(id::Name, "Name", T::String),
        setter<const QString&, &F::SetName>(id::Name, "Name", T::String, AsString{}),
        getter<double, &F::Size>(id::Size, "Size", T::Double),
        setter<double, &F::SetSize>(id::Size, "Size", T::Double, AsDouble{}),
        getter<bool, &F::Bold>(id::Bold, "Bold", T::Boolean),
        setter<bool, &F::SetBold>(id::Bold, "Bold", T::Boolean, AsBool{}),
        getter<bool, &F::Italic>(id::Italic, "Italic", T::Boolean),
        setter<bool, &F::SetItalic>(id::Italic, "Italic", T::Boolean, AsBool{}),
        getter<bool, &F::Underline>(id::Underline, "Underline", T::Boolean),
        setter<bool, &F::SetUnderline>(id::Underline, "Underline", T::Boolean, AsBool{}),
        getter<bool, &F::Strikethrough>(id::Strikethrough, "Strikethrough", T::Boolean),
        setter<bool, &F::SetStrikethrough>(id::Strikethrough, "Strikethrough", T::Boolean, AsBool{}),
        getter<std::int16_t, &F::Weight>(id::Weight, "Weight", T::Integer),
        setter<std::int16_t, &F::SetWeight>(id::Weight, "Weight", T::Integer, AsInteger{}),
        getter<std::int16_t, &F::Charset>(id::Charset, "Charset", T::Integer),
        setter<std::int16_t, &F::SetCharset>(id::Charset, "Charset", T::Integer, AsInteger{}),
    };
    return table;
}

}  // namespace zm
