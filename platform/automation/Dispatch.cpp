/*
 * Holds the non-template parts of late binding that DispatchTable::invoke uses in order: member
 * lookup by a name in any letter case, coercion of arguments to a member's parameter list, and a
 * guard that turns exceptions from a handler into results. It also holds the free helpers that
 * reach any IDispatch by identifier or by name. The helpers that return a result leave failure
 * details in the thread's error slot through raise. call, get and put instead pass the result to
 * check, which throws AutomationError.
 */
#include "platform/automation/Dispatch.h"

namespace zm {

namespace detail {

// The table name is decoded as Latin-1 and compared without regard to case, so "count" finds a
// member named "Count".
bool sameName(const char* a, const QString& b) { return QString::fromLatin1(a).compare(b, Qt::CaseInsensitive) == 0; }

HRESULT memberNotFound(const QString& typeName, DispId id)
{
    // Example: id 3 gives "Member not found: 0x00000003", zero-padded to eight hex digits.
    return raise(DISP_E_MEMBERNOTFOUND, typeName, QStringLiteral("Member not found: 0x%1").arg(static_cast<std::uint32_t>(id), 8, 16, QLatin1Char('0')));
}

// Converts each given argument in place to its declared type, fills left-out optional parameters
// with missing, and keeps a put value last.
HRESULT coerceArgs(Args& args, const ParamSpec* params, int paramCount, bool put, VarType putType)
{
    const int expected = paramCount + (put ? 1 : 0);
    // More arguments than parameters plus the put value are refused before any argument is
    // touched.
    if (static_cast<int>(args.size()) > expected) return raise(DISP_E_BADPARAMCOUNT, QString());
    // Missing trailing optional parameters arrive as "missing"; a missing required one is an error.
    const int given = static_cast<int>(args.size()) - (put ? 1 : 0);
    // A put that arrives with no value at all.
    if (given < 0) return raise(DISP_E_BADPARAMCOUNT, QString());
    // Example: a put on a member with two optional parameters, given only the value, turns args
    // [v] into [missing, missing, v].
    if (put && given < paramCount) {
        // The put value is always last: open a gap for the left-out optional parameters.
        Variant value = args.back();
        args.pop_back();
        while (static_cast<int>(args.size()) < paramCount) args.push_back(Variant::missing());
        args.push_back(value);
    }
    for (int i = 0; i < paramCount; ++i) {
        // A method call with fewer arguments than parameters gets missing placeholders appended
        // here.
        if (i >= static_cast<int>(args.size())) args.push_back(Variant::missing());
        Variant& a = args[static_cast<std::size_t>(i)];
        if (a.isMissing()) {
            if (!params[i].optional) return raise(DISP_E_PARAMNOTOPTIONAL, QString());
            continue;
        }
        Variant converted;
        // Arguments are converted in order. A failed conversion returns its own result, and the
        // earlier arguments stay converted.
        HRESULT r = a.changeType(params[i].type, converted);
        if (failed(r)) return raise(r, QString());
        a = converted;
    }
    // When the member's type is Variant, the put value passes unconverted.
    if (put && putType != VarType::Variant) {
        Variant converted;
        HRESULT r = args.back().changeType(putType, converted);
        if (failed(r)) return raise(r, QString());
        args.back() = converted;
    }
    return S_OK;
}

HRESULT guardInvoke(const QString& typeName, const std::function<HRESULT()>& body)
{
    // No C++ exception leaves a member call.
    try {
        return body();
    } catch (const AutomationError& e) {
        // An AutomationError keeps its number and description, and takes the type name as its
        // source when it has none.
        return raise(e.number(), e.source().isEmpty() ? typeName : e.source(), e.description());
    } catch (const std::exception& e) {
        // Any other exception becomes E_FAIL, with its what() text as the description.
        return raise(E_FAIL, typeName, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return raise(E_FAIL, typeName);
    }
}

}  // namespace detail

HRESULT invoke(IDispatch* obj, DispId id, InvokeKind kind, Args& args, Variant* result)
{
    // A null object fails with VBE_OBJECT_NOT_SET instead of being called through.
    if (!obj) return raise(VBE_OBJECT_NOT_SET, QString());
    return obj->Invoke(id, kind, args, result);
}

HRESULT invokeByName(IDispatch* obj, const QString& name, InvokeKind kind, Args& args, Variant* result)
{
    if (!obj) return raise(VBE_OBJECT_NOT_SET, QString());
    DispId id = 0;
    HRESULT r = obj->GetIDsOfNames(name, &id);
    // An unknown name reports VBE_NOT_SUPPORTED under the object's type name, not the lookup's own
    // result.
    if (failed(r)) return raise(VBE_NOT_SUPPORTED, obj->GetTypeName());
    return obj->Invoke(id, kind, args, result);
}

HRESULT getProperty(IDispatch* obj, DispId id, Variant& result)
{
    Args none;
    return invoke(obj, id, InvokeKind::PropertyGet, none, &result);
}

HRESULT getProperty(IDispatch* obj, const QString& name, Variant& result)
{
    Args none;
    return invokeByName(obj, name, InvokeKind::PropertyGet, none, &result);
}

HRESULT putProperty(IDispatch* obj, DispId id, const Variant& value)
{
    Args a{value};
    // An object value is put by reference. DispatchTable::invoke falls back between the two put
    // kinds, so a table that declares only one of them still answers either.
    return invoke(obj, id, value.isObject() ? InvokeKind::PropertyPutRef : InvokeKind::PropertyPut, a, nullptr);
}

HRESULT putProperty(IDispatch* obj, const QString& name, const Variant& value)
{
    Args a{value};
    return invokeByName(obj, name, value.isObject() ? InvokeKind::PropertyPutRef : InvokeKind::PropertyPut, a, nullptr);
}

Variant call(IDispatch* obj, const QString& name, Args args)
{
    Variant result;
    // check throws an AutomationError built from the error slot, so a failure unwinds here instead
    // of returning Empty.
    check(invokeByName(obj, name, InvokeKind::Method, args, &result));
    return result;
}

Variant get(IDispatch* obj, const QString& name)
{
    Variant result;
    check(getProperty(obj, name, result));
    return result;
}

void put(IDispatch* obj, const QString& name, const Variant& value) { check(putProperty(obj, name, value)); }

}  // namespace zm
