#pragma once
// The automation value: Empty, Null, Integer (16-bit), Long (32-bit), Single, Double, Boolean,
// Byte, String, object, byte array and error values, with Visual-Basic conversion rules:
// conversions to whole numbers round half to even, and a value out of range is an overflow
// error, never a wrap.

#include "platform/automation/Unknown.h"

#include <QByteArray>
#include <QString>

namespace zm {

struct IDispatch;

enum class VarType : std::uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,  // in member tables: any value, no conversion
    Unknown = 13,
    Byte = 17,
    ByteArray = 0x2011,
};

QString typeName(VarType t);

class Variant {
public:
    Variant() = default;
    Variant(short v) : type_(VarType::Integer) { u_.i = v; }
    Variant(int v) : type_(VarType::Long) { u_.l = v; }
    Variant(float v) : type_(VarType::Single) { u_.f = v; }
    Variant(double v) : type_(VarType::Double) { u_.d = v; }
    Variant(bool v) : type_(VarType::Boolean) { u_.b = v; }
    Variant(unsigned char v) : type_(VarType::Byte) { u_.by = v; }
    Variant(const QString& v) : type_(VarType::String), str_(v) {}
    Variant(const char* v) : type_(VarType::String), str_(QString::fromUtf8(v)) {}
    Variant(const QByteArray& v) : type_(VarType::ByteArray), bytes_(v) {}
    // An object reference; a null pointer makes an object variant holding Nothing.
    Variant(const ComPtr<IUnknown>& obj);
    template <class T, class = std::enable_if_t<std::is_base_of_v<IUnknown, T> && !std::is_same_v<T, IUnknown>>>
    Variant(const ComPtr<T>& obj) : Variant(obj.template query<IUnknown>()) {}

    static Variant null();
    static Variant nothing();
    static Variant error(HRESULT code);
    // The value of an optional parameter the caller left out.
    static Variant missing() { return error(DISP_E_PARAMNOTFOUND); }

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isObject() const { return type_ == VarType::Object; }
    bool isNothing() const { return type_ == VarType::Object && !obj_; }
    bool isMissing() const { return type_ == VarType::Error && u_.err == DISP_E_PARAMNOTFOUND; }
    bool isNumeric() const;
    bool isString() const { return type_ == VarType::String; }

    // Conversions by the rules above; the result is S_OK or the automation error of the failure
    // (VBE_OVERFLOW, VBE_TYPE_MISMATCH, VBE_INVALID_NULL).
    HRESULT toInteger(std::int16_t& out) const;
    HRESULT toLong(std::int32_t& out) const;
    HRESULT toByte(std::uint8_t& out) const;
    HRESULT toSingle(float& out) const;
    HRESULT toDouble(double& out) const;
    HRESULT toBoolean(bool& out) const;
    HRESULT toString(QString& out) const;
    HRESULT toObject(ComPtr<IDispatch>& out) const;
    HRESULT toByteArray(QByteArray& out) const;
    HRESULT changeType(VarType target, Variant& out) const;

    // Lenient readers for callers that already know the type: a failed conversion gives the default.
    std::int16_t asInteger(std::int16_t dflt = 0) const;
    std::int32_t asLong(std::int32_t dflt = 0) const;
    float asSingle(float dflt = 0) const;
    double asDouble(double dflt = 0) const;
    bool asBoolean(bool dflt = false) const;
    QString asString(const QString& dflt = {}) const;
    ComPtr<IDispatch> asObject() const;
    ComPtr<IUnknown> asUnknown() const { return obj_; }
    QByteArray asByteArray() const { return bytes_; }
    HRESULT errorCode() const { return type_ == VarType::Error ? u_.err : S_OK; }

    // Strict equality of type and value (object identity for objects).
    bool operator==(const Variant& o) const;

private:
    HRESULT toWhole(double lo, double hi, double& out) const;
    HRESULT defaultValue(Variant& out) const;

    VarType type_ = VarType::Empty;
    union {
        std::int16_t i;
        std::int32_t l;
        float f;
        double d;
        bool b;
        std::uint8_t by;
        HRESULT err;
    } u_{};
    QString str_;
    QByteArray bytes_;
    ComPtr<IUnknown> obj_;
};

// Formats numbers the way the automation string conversion does (7 significant digits for
// Single, 15 for Double, "E+nn" exponents).
QString formatSingle(float v);
QString formatDouble(double v);

}  // namespace zm
