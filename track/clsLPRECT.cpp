/*
 * Builds the automation dispatch table for clsLPRECT. Each of the four edges gets a property-get
 * and a property-put entry that share one dispatch id, and two templates make these entries from
 * accessor pointers given as template arguments.
 */
#include "track/clsLPRECT.h"

namespace zm::tracer {

namespace {

// The accessor is a template argument, so the lambda captures nothing. The getter wraps the 32-bit
// edge in a Long variant and returns S_OK.
template <std::int32_t (clsLPRECT::*Get)()>
MemberSpec<clsLPRECT> getter(DispId id, const char* name)
{
    return {id, name, InvokeKind::PropertyGet, VarType::Long, {},
            [](clsLPRECT& r, Args&, Variant& out) { out = Variant((r.*Get)()); return S_OK; }};
}

template <void (clsLPRECT::*Set)(std::int32_t)>
MemberSpec<clsLPRECT> setter(DispId id, const char* name)
{
    // The put reads argument 0 as a Long and passes it straight to the setter.
    return {id, name, InvokeKind::PropertyPut, VarType::Long, {},
            [](clsLPRECT& r, Args& a, Variant&) { (r.*Set)(a[0].asLong()); return S_OK; }};
}

}  // namespace

const DispatchTable<clsLPRECT>& clsLPRECT::dispatchTable()
{
    // This is a function-local static, so the table is built on the first call and the same
    // reference is returned after that.
    static const DispatchTable<clsLPRECT> table{
        getter<&clsLPRECT::Left>(RectId::Left, "Left"),
        setter<&clsLPRECT::setLeft>(RectId::Left, "Left"),
        getter<&clsLPRECT::Top>(RectId::Top, "Top"),
        setter<&clsLPRECT::setTop>(RectId::Top, "Top"),
        getter<&clsLPRECT::Right>(RectId::Right, "Right"),
        setter<&clsLPRECT::setRight>(RectId::Right, "Right"),
        getter<&clsLPRECT::Bottom>(RectId::Bottom, "Bottom"),
        setter<&clsLPRECT::setBottom>(RectId::Bottom, "Bottom"),
    };
    return table;
}

}  // namespace zm::tracer
