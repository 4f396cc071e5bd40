#pragma once
// Dispatch-table handlers shared by the library's classes: plain fields read and written
// through member pointers, and object arguments checked for the interface they must carry.

#include "platform/automation/Collection.h"

namespace zm::favlist {

template <class Self, QString Self::*Field>
HRESULT getString(Self& self, Args&, Variant& result)
{
    result = Variant(self.*Field);
    return S_OK;
}

template <class Self, QString Self::*Field>
HRESULT putString(Self& self, Args& args, Variant&)
{
    self.*Field = args.back().asString();
    return S_OK;
}

// An object argument as interface I: Nothing gives null, another kind of object or value a
// type mismatch.
template <class I>
HRESULT objectArg(const Variant& value, const QString& source, ComPtr<I>& out)
{
    out.reset();
    if (value.isNothing() || value.isEmpty()) return S_OK;
    out = value.asUnknown().template query<I>();
    return out ? S_OK : raise(VBE_TYPE_MISMATCH, source);
}

// A collection field that reads as an empty collection until something is put in it.
inline ComPtr<ICollection> lazyCollection(ComPtr<ICollection>& field)
{
    if (!field) field = Collection::create();
    return field;
}

}  // namespace zm::favlist
