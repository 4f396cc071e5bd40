#include "platform/automation/Variant.h"

#include "platform/automation/Dispatch.h"

#include <cmath>
#include <limits>

namespace zm {

QString typeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Integer: return QStringLiteral("Integer");
    case VarType::Long: return QStringLiteral("Long");
    case VarType::Single: return QStringLiteral("Single");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::String: return QStringLiteral("String");
    case VarType::Object: return QStringLiteral("Object");
    case VarType::Error: return QStringLiteral("Error");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Variant: return QStringLiteral("Variant");
    case VarType::Unknown: return QStringLiteral("Unknown");
    case VarType::Byte: return QStringLiteral("Byte");
    case VarType::ByteArray: return QStringLiteral("Byte()");
    }
    // Reached only by a VarType value outside the listed enumerators.
    return QStringLiteral("Unknown");
}

Variant::Variant(const ComPtr<IUnknown>& obj) : type_(VarType::Object), obj_(obj) {}

Variant Variant::null()
{
    Variant v;
    v.type_ = VarType::Null;
    return v;
}

Variant Variant::nothing() { return Variant(ComPtr<IUnknown>()); }

Variant Variant::error(HRESULT code)
{
    Variant v;
    v.type_ = VarType::Error;
    v.u_.err = code;
    return v;
}

bool Variant::isNumeric() const
{
    switch (type_) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Empty:
        return true;
    case VarType::String: {
        bool ok = false;
        str_.trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// The value of an object's default member (dispatch identifier 0).
HRESULT Variant::defaultValue(Variant& out) const
{
    ComPtr<IDispatch> d = asObject();
    // Nothing gives VBE_OBJECT_NOT_SET. An object that lacks IDispatch is a type mismatch.
    if (!d) return obj_ ? VBE_TYPE_MISMATCH : VBE_OBJECT_NOT_SET;
    Args none;
    HRESULT r = d->Invoke(DISPID_VALUE, InvokeKind::PropertyGet, none, &out);
    // A failed get and a default value that is itself an object both become VBE_TYPE_MISMATCH, so
    // the Invoke error code is not passed on. No second object is ever unwrapped.
    if (failed(r) || out.isObject()) return VBE_TYPE_MISMATCH;
    return S_OK;
}

// The value as a double before rounding into a whole-number range.
HRESULT Variant::toWhole(double lo, double hi, double& out) const
{
    double v = 0;
    HRESULT r = toDouble(v);
    if (failed(r)) return r;
    // Only types that can carry a fraction are rounded; Integer, Long, Byte and Boolean values are
    // already whole. Ties go to even: 2.5 gives 2 and 3.5 gives 4.
    if (type_ == VarType::Single || type_ == VarType::Double || type_ == VarType::String || type_ == VarType::Object)
        v = std::nearbyint(v);  // default rounding mode: half to even
    // NaN fails every comparison, so it needs its own test. The range is checked after rounding:
    // 32767.4 gives 32767, but 32767.5 rounds to 32768 and overflows.
    if (std::isnan(v) || v < lo || v > hi) return VBE_OVERFLOW;
    out = v;
    return S_OK;
}

HRESULT Variant::toInteger(std::int16_t& out) const
{
    double v = 0;
    HRESULT r = toWhole(-32768.0, 32767.0, v);
    if (succeeded(r)) out = static_cast<std::int16_t>(v);
    return r;
}

HRESULT Variant::toLong(std::int32_t& out) const
{
    double v = 0;
    HRESULT r = toWhole(-2147483648.0, 2147483647.0, v);
    if (succeeded(r)) out = static_cast<std::int32_t>(v);
    return r;
}

HRESULT Variant::toByte(std::uint8_t& out) const
{
    double v = 0;
    HRESULT r = toWhole(0.0, 255.0, v);
    if (succeeded(r)) out = static_cast<std::uint8_t>(v);
    return r;
}

HRESULT Variant::toSingle(float& out) const
{
    double v = 0;
    HRESULT r = toDouble(v);
    if (failed(r)) return r;
    // Infinities and NaN pass through unchanged. Only a finite value beyond the largest float is
    // an overflow, for example 1E+39.
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return VBE_OVERFLOW;
    out = static_cast<float>(v);
    return S_OK;
}

HRESULT Variant::toDouble(double& out) const
{
    switch (type_) {
    case VarType::Empty: out = 0; return S_OK;
    case VarType::Null: return VBE_INVALID_NULL;
    case VarType::Integer: out = u_.i; return S_OK;
    case VarType::Long: out = u_.l; return S_OK;
    case VarType::Single: out = u_.f; return S_OK;
    case VarType::Double: out = u_.d; return S_OK;
    // True converts to -1, not 1, and toBoolean maps it back to true.
    case VarType::Boolean: out = u_.b ? -1 : 0; return S_OK;
    case VarType::Byte: out = u_.by; return S_OK;
    case VarType::String: {
        const QString t = str_.trimmed();
        bool ok = false;
        double v = t.toDouble(&ok);
        // These forms are tried only when the decimal parse fails. "&H" is read in base 16 and
        // "&O" in base 8 through a 64-bit integer, so "&H1F" gives 31. The words True and False
        // give -1 and 0.
        if (!ok) {
            // Hexadecimal and octal literals as the language writes them.
            if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) v = static_cast<double>(t.mid(2).toLongLong(&ok, 16));
            else if (t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) v = static_cast<double>(t.mid(2).toLongLong(&ok, 8));
            else if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) { v = -1; ok = true; }
            else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) { v = 0; ok = true; }
        }
        if (!ok) return VBE_TYPE_MISMATCH;
        out = v;
        return S_OK;
    }
    case VarType::Object: {
        Variant dv;
        HRESULT r = defaultValue(dv);
        // An object whose default member returns 12 converts to 12.0. The same unwrapping is used
        // in toString.
        return failed(r) ? r : dv.toDouble(out);
    }
    default:
        return VBE_TYPE_MISMATCH;
    }
}

HRESULT Variant::toBoolean(bool& out) const
{
    if (type_ == VarType::Boolean) {
        out = u_.b;
        return S_OK;
    }
    double v = 0;
    HRESULT r = toDouble(v);
    if (failed(r)) return r;
    out = v != 0;
    return S_OK;
}

QString formatSingle(float v)
{
    // Seven significant digits: 1234567.8f prints as 1234568 and 1e10 as 1E+10.
    QString s = QString::number(static_cast<double>(v), 'g', 7);
    return s.replace(QLatin1Char('e'), QLatin1Char('E'));
}

QString formatDouble(double v)
{
    // Fifteen digits hide binary error, so 0.1 prints as 0.1.
    QString s = QString::number(v, 'g', 15);
    return s.replace(QLatin1Char('e'), QLatin1Char('E'));
}

HRESULT Variant::toString(QString& out) const
{
    switch (type_) {
    case VarType::Empty: out.clear(); return S_OK;
    case VarType::Null: return VBE_INVALID_NULL;
    case VarType::String: out = str_; return S_OK;
    case VarType::Integer: out = QString::number(u_.i); return S_OK;
    case VarType::Long: out = QString::number(u_.l); return S_OK;
    case VarType::Byte: out = QString::number(u_.by); return S_OK;
    case VarType::Single: out = formatSingle(u_.f); return S_OK;
    case VarType::Double: out = formatDouble(u_.d); return S_OK;
    case VarType::Boolean: out = u_.b ? QStringLiteral("True") : QStringLiteral("False"); return S_OK;
    case VarType::Object: {
        Variant dv;
        HRESULT r = defaultValue(dv);
        return failed(r) ? r : dv.toString(out);
    }
    default:
        return VBE_TYPE_MISMATCH;
    }
}

HRESULT Variant::toObject(ComPtr<IDispatch>& out) const
{
    if (type_ != VarType::Object) return VBE_TYPE_MISMATCH;
    out = asObject();
    // Nothing succeeds with a null out. Only an object without IDispatch is a mismatch.
    return (obj_ && !out) ? VBE_TYPE_MISMATCH : S_OK;
}

HRESULT Variant::toByteArray(QByteArray& out) const
{
    if (type_ == VarType::ByteArray) {
        out = bytes_;
        return S_OK;
    }
    // Empty becomes an empty array. A String is not turned into bytes.
    if (type_ == VarType::Empty) {
        out.clear();
        return S_OK;
    }
    return VBE_TYPE_MISMATCH;
}

HRESULT Variant::changeType(VarType target, Variant& out) const
{
    HRESULT r = S_OK;
    switch (target) {
    // Variant is the no-conversion target, so the value is copied as it is.
    case VarType::Variant: out = *this; return S_OK;
    case VarType::Empty: out = Variant(); return S_OK;
    case VarType::Integer: { std::int16_t v = 0; r = toInteger(v); if (succeeded(r)) out = Variant(v); return r; }
    case VarType::Long: { std::int32_t v = 0; r = toLong(v); if (succeeded(r)) out = Variant(v); return r; }
    case VarType::Byte: { std::uint8_t v = 0; r = toByte(v); if (succeeded(r)) out = Variant(v); return r; }
    case VarType::Single: { float v = 0; r = toSingle(v); if (succeeded(r)) out = Variant(v); return r; }
    case VarType::Double: { double v = 0; r = toDouble(v); if (succeeded(r)) out = Variant(v); return r; }
    case VarType::Boolean: { bool v = false; r = toBoolean(v); if (succeeded(r)) out = Variant(v); return r; }
    case VarType::String: { QString v; r = toString(v); if (succeeded(r)) out = Variant(v); return r; }
    case VarType::ByteArray: { QByteArray v; r = toByteArray(v); if (succeeded(r)) out = Variant(v); return r; }
    case VarType::Object:
    case VarType::Unknown:
        // Object and Unknown targets take any object, including Nothing, unchanged. Empty becomes
        // Nothing, and every other type fails.
        if (type_ == VarType::Object) { out = *this; return S_OK; }
        if (type_ == VarType::Empty) { out = nothing(); return S_OK; }
        return VBE_TYPE_MISMATCH;
    case VarType::Null:
    case VarType::Error:
        // Null and Error convert only to their own type.
        if (type_ == target) { out = *this; return S_OK; }
        return VBE_TYPE_MISMATCH;
    }
    return VBE_TYPE_MISMATCH;
}

// The conversion's error code is dropped, so a caller cannot tell a failed read from a value equal
// to the default.
std::int16_t Variant::asInteger(std::int16_t dflt) const { std::int16_t v = dflt; return succeeded(toInteger(v)) ? v : dflt; }
std::int32_t Variant::asLong(std::int32_t dflt) const { std::int32_t v = dflt; return succeeded(toLong(v)) ? v : dflt; }
float Variant::asSingle(float dflt) const { float v = dflt; return succeeded(toSingle(v)) ? v : dflt; }
double Variant::asDouble(double dflt) const { double v = dflt; return succeeded(toDouble(v)) ? v : dflt; }
bool Variant::asBoolean(bool dflt) const { bool v = dflt; return succeeded(toBoolean(v)) ? v : dflt; }
QString Variant::asString(const QString& dflt) const { QString v; return succeeded(toString(v)) ? v : dflt; }
// Null both for Nothing and for an object without IDispatch. Non-object variants hold no pointer,
// so they also give null.
ComPtr<IDispatch> Variant::asObject() const { return obj_.query<IDispatch>(); }

bool Variant::operator==(const Variant& o) const
{
    // Types must match first, so Integer 1 and Long 1 are unequal. Single and Double use ==, so
    // NaN never equals itself.
    if (type_ != o.type_) return false;
    switch (type_) {
    case VarType::Empty:
    case VarType::Null: return true;
    case VarType::Integer: return u_.i == o.u_.i;
    case VarType::Long: return u_.l == o.u_.l;
    case VarType::Single: return u_.f == o.u_.f;
    case VarType::Double: return u_.d == o.u_.d;
    case VarType::Boolean: return u_.b == o.u_.b;
    case VarType::Byte: return u_.by == o.u_.by;
    case VarType::Error: return u_.err == o.u_.err;
    case VarType::String: return str_ == o.str_;
    case VarType::ByteArray: return bytes_ == o.bytes_;
    // Compares the stored pointers, so two Nothing values are equal.
    case VarType::Object: return obj_.get() == o.obj_.get();
    default: return false;
    }
}

}  // namespace zm
