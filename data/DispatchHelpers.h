#pragma once
// Builds member-table entries for plain properties from the C++ accessors, so each class's one
// dispatch table stays a readable list of identifiers, names and kinds.

#include "platform/automation/Dispatch.h"

#include <type_traits>

namespace zmdata::detail {

template <class V>
zm::Variant toVariant(V v)
{
    if constexpr (std::is_enum_v<V>)
        return zm::Variant(static_cast<int>(v));
    else
        return zm::Variant(v);
}

template <class V>
V fromVariant(const zm::Variant& v)
{
    if constexpr (std::is_same_v<V, std::int16_t>)
        return v.asInteger();
    else if constexpr (std::is_same_v<V, std::int32_t>)
        return v.asLong();
    else if constexpr (std::is_same_v<V, float>)
        return v.asSingle();
    else if constexpr (std::is_same_v<V, double>)
        return v.asDouble();
    else if constexpr (std::is_same_v<V, bool>)
        return v.asBoolean();
    else if constexpr (std::is_same_v<V, QString>)
        return v.asString();
    else if constexpr (std::is_enum_v<V>)
        return static_cast<V>(v.asLong());
}

template <class M>
struct SetterTraits;
template <class C, class V>
struct SetterTraits<void (C::*)(V)> {
    using Value = std::decay_t<V>;
};

template <class T, auto Get>
zm::HRESULT callGet(T& self, zm::Args&, zm::Variant& result)
{
    result = toVariant((self.*Get)());
    return zm::S_OK;
}

template <class T, auto Set>
zm::HRESULT callPut(T& self, zm::Args& args, zm::Variant&)
{
    using V = typename SetterTraits<decltype(Set)>::Value;
    (self.*Set)(fromVariant<V>(args.back()));
    return zm::S_OK;
}

template <class T, auto Get>
zm::MemberSpec<T> propGet(zm::DispId id, const char* name, zm::VarType type)
{
    return {id, name, zm::InvokeKind::PropertyGet, type, {}, &callGet<T, Get>};
}

template <class T, auto Set>
zm::MemberSpec<T> propPut(zm::DispId id, const char* name, zm::VarType type)
{
    return {id, name, zm::InvokeKind::PropertyPut, type, {}, &callPut<T, Set>};
}

// A put by reference of an object property whose setter may refuse the object.
template <class T, auto Set>
zm::HRESULT callPutRef(T& self, zm::Args& args, zm::Variant&)
{
    return (self.*Set)(args.back().asUnknown().get());
}

template <class T, auto Set>
zm::MemberSpec<T> propPutRef(zm::DispId id, const char* name)
{
    return {id, name, zm::InvokeKind::PropertyPutRef, zm::VarType::Object, {}, &callPutRef<T, Set>};
}

// An entry the dual interface keeps but its type description leaves out.
template <class T>
zm::MemberSpec<T> undescribed(zm::DispId id, const char* name)
{
    return {id, name, zm::InvokeKind::PropertyPut, zm::VarType::Variant, {}, nullptr};
}

}  // namespace zmdata::detail
