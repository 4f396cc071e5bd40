// A counter class with a property, a method with a by-reference argument and an event.

#include "tests/platform/TestClasses.h"

#include "platform/automation/ClassRegistry.h"

namespace zmtest {
namespace {

using namespace zm;

// Counter holds one 32-bit value behind ICounter. SetValue stores it and raises event 1, which the
// header names Changed, with the new value to the advised sinks. Only kCounterEvents can be
// advised or unadvised; any other interface gets E_NOINTERFACE.
class Counter : public DispatchObject<Counter, ICounter, IConnectionPoints> {
public:
    std::int32_t Value() override { return value_; }
    void SetValue(std::int32_t v) override
    {
        value_ = v;
        events_.raise(static_cast<ICounter*>(this), 1, Args{Variant(v)});
    }
    HRESULT Advise(const Guid& iid, IDispatch* sink, std::uint32_t* cookie) override
    {
        return iid == kCounterEvents ? events_.advise(sink, cookie) : E_NOINTERFACE;
    }
    HRESULT Unadvise(const Guid& iid, std::uint32_t cookie) override
    {
        return iid == kCounterEvents ? events_.unadvise(cookie) : E_NOINTERFACE;
    }

    static const DispatchTable<Counter>& dispatchTable()
    {
        // Identifier 1 serves both the put and the get of Value, told apart by invoke kind. Swap
        // writes the old value back into its argument and also returns it. For example, with value
        // 5, Swap(x) where x is 9 leaves the value at 9 and x at 5, and returns 5. Swap sets
        // value_ directly, so it raises no Changed event.
        static const DispatchTable<Counter> table{
            {1, "Value", InvokeKind::PropertyPut, VarType::Long, {}, [](Counter& c, Args& a, Variant&) { c.SetValue(a[0].asLong()); return S_OK; }},
            {1, "Value", InvokeKind::PropertyGet, VarType::Long, {}, [](Counter& c, Args&, Variant& r) { r = Variant(c.Value()); return S_OK; }},
            {2, "Swap", InvokeKind::Method, VarType::Long, {ParamSpec{VarType::Long, true, false, "Other"}},
             [](Counter& c, Args& a, Variant& r) {
                 const std::int32_t old = c.value_;
                 c.value_ = a[0].asLong();
                 a[0] = Variant(old);
                 r = Variant(old);
                 return S_OK;
             }},
            {3, "Fail", InvokeKind::Method, VarType::Empty, {}, [](Counter&, Args&, Variant&) { return raise(OBJECT_ERROR_BASE + 9999, "Counter", "It failed"); }},
        };
        return table;
    }
    static QString typeName() { return QStringLiteral("Counter"); }

private:
    std::int32_t value_ = 0;
    EventSource events_{kCounterEvents};
};

// Registers Counter under kCounterClsid with the name zmTest.Counter, built through
// createInstance<Counter>.
const ClassEntry kClasses[] = {{kCounterClsid, "zmTest.Counter", &createInstance<Counter>}};

}  // namespace
}  // namespace zmtest

ZM_EXPORT_CLASSES(zmtest::kClasses)
