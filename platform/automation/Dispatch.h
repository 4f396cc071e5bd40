#pragma once
// Late binding: IDispatch, the declarative member table each automation class has exactly one
// of, and helpers that call any Dispatch object by identifier or by name.

#include "platform/automation/ErrorInfo.h"
#include "platform/automation/Variant.h"

#include <vector>

namespace zm {

using Args = std::vector<Variant>;

// Arguments travel in declaration order (first parameter first). For a property put the new
// value is the last argument. By-reference arguments are written back into the vector.
struct IDispatch : IUnknown {
    static constexpr Guid iid = Guid::parse("00020400-0000-0000-C000-000000000046");
    using Base = IUnknown;
    virtual HRESULT GetIDsOfNames(const QString& name, DispId* id) = 0;
    virtual HRESULT Invoke(DispId id, InvokeKind kind, Args& args, Variant* result) = 0;
    // The class name the object reports to late-bound callers (TypeName).
    virtual QString GetTypeName() = 0;

protected:
    ~IDispatch() = default;
};

struct ParamSpec {
    VarType type = VarType::Variant;
    bool byRef = false;
    bool optional = false;
    const char* name = "";
};

// One entry of a member table, in the order of the dual interface. A property has one entry
// per accessor. `type` is the result type of a get or method and the value type of a put.
template <class T>
struct MemberSpec {
    using Handler = HRESULT (*)(T& self, Args& args, Variant& result);
    DispId id = 0;
    const char* name = "";
    InvokeKind kind = InvokeKind::Method;
    VarType type = VarType::Empty;
    std::vector<ParamSpec> params;
    Handler call = nullptr;  // null for a placeholder entry the interface keeps but never calls
};

namespace detail {
HRESULT coerceArgs(Args& args, const ParamSpec* params, int paramCount, bool put, VarType putType);
HRESULT memberNotFound(const QString& typeName, DispId id);
bool sameName(const char* a, const QString& b);
HRESULT guardInvoke(const QString& typeName, const std::function<HRESULT()>& body);
}  // namespace detail

template <class T>
class DispatchTable {
public:
    DispatchTable(std::initializer_list<MemberSpec<T>> members) : members_(members) {}

    const std::vector<MemberSpec<T>>& members() const { return members_; }

    HRESULT idOfName(const QString& name, DispId* id) const
    {
        if (!id) return E_POINTER;
        for (const auto& m : members_) {
            if (m.call && detail::sameName(m.name, name)) {
                *id = m.id;
                return S_OK;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT invoke(T& self, const QString& typeName, DispId id, InvokeKind kind, Args& args, Variant* result) const
    {
        const MemberSpec<T>* m = find(id, kind);
        // A late-bound read may come as a method call or a property get: either form finds it.
        if (!m && kind == InvokeKind::Method) m = find(id, InvokeKind::PropertyGet);
        if (!m && kind == InvokeKind::PropertyGet) m = find(id, InvokeKind::Method);
        if (!m && kind == InvokeKind::PropertyPutRef) m = find(id, InvokeKind::PropertyPut);
        if (!m && kind == InvokeKind::PropertyPut) m = find(id, InvokeKind::PropertyPutRef);
        if (!m || !m->call) return detail::memberNotFound(typeName, id);
        const bool put = m->kind == InvokeKind::PropertyPut || m->kind == InvokeKind::PropertyPutRef;
        HRESULT r = detail::coerceArgs(args, m->params.data(), static_cast<int>(m->params.size()), put, m->type);
        if (failed(r)) return r;
        Variant scratch;
        Variant& out = result ? *result : scratch;
        out = Variant();
        return detail::guardInvoke(typeName, [&] { return m->call(self, args, out); });
    }

private:
    const MemberSpec<T>* find(DispId id, InvokeKind kind) const
    {
        for (const auto& m : members_)
            if (m.id == id && m.kind == kind) return &m;
        return nullptr;
    }

    std::vector<MemberSpec<T>> members_;
};

// Base of automation classes: answers IDispatch from Derived::dispatchTable() and
// Derived::typeName(). Primary is the class's default (dual) interface.
template <class Derived, class Primary, class... Others>
class DispatchObject : public ComObject<Primary, Others...> {
public:
    HRESULT GetIDsOfNames(const QString& name, DispId* id) override { return Derived::dispatchTable().idOfName(name, id); }
    HRESULT Invoke(DispId id, InvokeKind kind, Args& args, Variant* result) override
    {
        ComPtr<Derived> keepAlive(static_cast<Derived*>(this));  // a handler may drop the last outside reference
        return Derived::dispatchTable().invoke(static_cast<Derived&>(*this), Derived::typeName(), id, kind, args, result);
    }
    QString GetTypeName() override { return Derived::typeName(); }
};

// Late-bound calls. Each returns the member's result; a failure sets the thread's error info.
HRESULT invoke(IDispatch* obj, DispId id, InvokeKind kind, Args& args, Variant* result);
HRESULT invokeByName(IDispatch* obj, const QString& name, InvokeKind kind, Args& args, Variant* result);
HRESULT getProperty(IDispatch* obj, DispId id, Variant& result);
HRESULT getProperty(IDispatch* obj, const QString& name, Variant& result);
HRESULT putProperty(IDispatch* obj, DispId id, const Variant& value);
HRESULT putProperty(IDispatch* obj, const QString& name, const Variant& value);
// Throwing forms for callers that want AutomationError.
Variant call(IDispatch* obj, const QString& name, Args args = {});
Variant get(IDispatch* obj, const QString& name);
void put(IDispatch* obj, const QString& name, const Variant& value);

}  // namespace zm
