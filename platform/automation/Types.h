/*
 * Defines the result codes, dispatch kinds, dispatch identifiers and the Guid that names classes
 * and interfaces. HRESULT is signed, so success means the sign bit is clear: S_OK and S_FALSE both
 * succeed, and every code built by hr from a value of 0x80000000 or more fails. Guid parsing is
 * one constexpr routine with two callers. parse uses it at compile time and rejects a bad literal
 * by failing to compile. fromString uses it at run time and reports failure as an empty optional.
 */
#pragma once
// Basic types of the object model: result codes, interface identifiers, dispatch kinds.

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zm {

using HRESULT = std::int32_t;
using DispId = std::int32_t;

// The unsigned bit pattern is reinterpreted as the signed code, so hr(0x80004005) is negative and
// failed() holds for it.
constexpr HRESULT hr(std::uint32_t v) { return static_cast<HRESULT>(v); }
constexpr bool succeeded(HRESULT r) { return r >= 0; }
constexpr bool failed(HRESULT r) { return r < 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = hr(0x80004001);
constexpr HRESULT E_NOINTERFACE = hr(0x80004002);
constexpr HRESULT E_POINTER = hr(0x80004003);
constexpr HRESULT E_ABORT = hr(0x80004004);
constexpr HRESULT E_FAIL = hr(0x80004005);
constexpr HRESULT E_UNEXPECTED = hr(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = hr(0x8007000E);
constexpr HRESULT E_INVALIDARG = hr(0x80070057);

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hr(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = hr(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = hr(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = hr(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = hr(0x80020006);
constexpr HRESULT DISP_E_EXCEPTION = hr(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = hr(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = hr(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = hr(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hr(0x8002000F);

constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hr(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = hr(0x80040154);
// Base of application-defined automation errors (object error base).
constexpr HRESULT OBJECT_ERROR_BASE = hr(0x80040000);

// Run-time errors of the Visual-Basic-style components, as automation results (0x800A0000 + number).
constexpr HRESULT vbError(int number) { return hr(0x800A0000u + static_cast<std::uint32_t>(number)); }
// Each argument is a run-time error number. vbError(429) = 0x800A0000 + 0x1AD = 0x800A01AD, which
// is the code that standardDescription names.
constexpr HRESULT VBE_INVALID_CALL = vbError(5);
constexpr HRESULT VBE_OVERFLOW = vbError(6);
constexpr HRESULT VBE_SUBSCRIPT = vbError(9);
constexpr HRESULT VBE_TYPE_MISMATCH = vbError(13);
constexpr HRESULT VBE_OBJECT_NOT_SET = vbError(91);
constexpr HRESULT VBE_INVALID_NULL = vbError(94);
constexpr HRESULT VBE_CANT_CREATE = vbError(429);
constexpr HRESULT VBE_NOT_SUPPORTED = vbError(438);
constexpr HRESULT VBE_KEY_EXISTS = vbError(457);

// The standard text of a well-known result, or "" when there is none.
QString standardDescription(HRESULT result);

// Each kind is a distinct single bit.
enum class InvokeKind : std::uint16_t { Method = 1, PropertyGet = 2, PropertyPut = 4, PropertyPutRef = 8 };

constexpr DispId DISPID_VALUE = 0;
constexpr DispId DISPID_NEWENUM = -4;

// A 128-bit identifier of a class or interface, written "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
struct Guid {
    // The fields hold the text's groups in reading order. data1 is the first 8 hex digits, data2
    // and data3 are the next two groups of 4, and data4 is the last 16 digits as 8 bytes.
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    constexpr bool operator==(const Guid&) const = default;
    constexpr bool isNull() const { return *this == Guid{}; }

    // Compile-time parse; an ill-formed literal does not compile.
    static consteval Guid parse(std::string_view text);
    static std::optional<Guid> fromString(const QString& text);
    QString toString() const;

private:
    // Accepts digits in either case. Any other character gives -1, which tryParse treats as
    // failure.
    static constexpr int hexDigit(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    static constexpr bool tryParse(std::string_view text, Guid& out)
    {
        // The braces are stripped only when both ends are present on 38 characters. A single brace
        // leaves 37 characters, and mismatched ends leave 38, so both fail the length check that
        // follows.
        if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
        if (text.size() != 36) return false;
        std::uint8_t bytes[16] = {};
        int n = 0;
        // Hyphens must sit at offsets 8, 13, 18 and 23. Every other position is read in pairs,
        // which never straddle a hyphen, so 32 digits fill exactly the 16 bytes.
        for (std::size_t i = 0; i < 36;) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                if (text[i] != '-') return false;
                ++i;
                continue;
            }
            const int hi = hexDigit(text[i]);
            const int lo = hexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
            i += 2;
        }
        // Bytes are assembled big-endian, so text starting "12345678-" gives data1 = 0x12345678.
        // This matches the order toString prints.
        out.data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
        out.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
        out.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
        for (int i = 0; i < 8; ++i) out.data4[i] = bytes[8 + i];
        return true;
    }
    // Because this function is not constexpr, reaching this call while parse is evaluated makes
    // the constant evaluation ill-formed.
    static void invalidGuidLiteral() {}
};

// This uses the same tryParse as fromString, so literals and run-time text accept exactly the same
// forms.
consteval Guid Guid::parse(std::string_view text)
{
    Guid g;
    if (!tryParse(text, g)) invalidGuidLiteral();  // not constexpr: stops compilation
    return g;
}

}  // namespace zm
