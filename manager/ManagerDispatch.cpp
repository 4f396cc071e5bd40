// The manager's one member table, in the order of its dual interface.

#include "manager/ZelmarinMan.h"

namespace zm::manager {

namespace {

using E = ZelmarinMan;
using K = InvokeKind;
using T = VarType;

// Calls the getter with the address of a default-made value and wraps whatever it holds afterwards
// in the result. The getter's HRESULT is passed back, but the result is set even when the getter
// failed. Enum types such as ZmStatus first become a 32-bit integer. The same template also serves
// HasHotSpot, whose boolean comes back through its out parameter.
template <class V, HRESULT (E::*Get)(V*)>
HRESULT getValue(E& e, Args&, Variant& r)
{
    V v{};
    const HRESULT hr = (e.*Get)(&v);
    if constexpr (std::is_enum_v<V>)
        r = Variant(std::int32_t(v));
    else
        r = Variant(v);
    return hr;
}

// The value to store is the last argument. It is converted by the setter's parameter type: bool
// through asBoolean and int16 through asInteger. Any other type, such as the const QString& of
// VideoSourceName, goes through asString.
template <class V, HRESULT (E::*Put)(V)>
HRESULT putValue(E& e, Args& a, Variant&)
{
    if constexpr (std::is_same_v<V, bool>)
        return (e.*Put)(a.back().asBoolean());
    else if constexpr (std::is_same_v<V, std::int16_t>)
        return (e.*Put)(a.back().asInteger());
    else
        return (e.*Put)(a.back().asString());
}

// A put by reference: the value may come back changed.
template <class V, HRESULT (E::*Put)(V*)>
HRESULT putRef(E& e, Args& a, Variant&)
{
    // Starts from a default value and overwrites it from the last argument, converted by the
    // parameter type. Types other than bool, int32 and int16 are read as strings.
    V v{};
    if constexpr (std::is_same_v<V, bool>)
        v = a.back().asBoolean();
    else if constexpr (std::is_same_v<V, std::int32_t>)
        v = a.back().asLong();
    else if constexpr (std::is_same_v<V, std::int16_t>)
        v = a.back().asInteger();
    else
        v = a.back().asString();
    const HRESULT hr = (e.*Put)(&v);
    // The setter may change the value through its pointer, so it is written back into the caller's
    // argument. The setter's HRESULT is kept as it was.
    a.back() = Variant(v);
    return hr;
}

// A method with one by-reference parameter has the same shape as a by-reference put: its single
// parameter is the last argument. MediaStep's integer and OpenURL's string therefore come back to
// the caller as the method left them.
template <class V, HRESULT (E::*M)(V*)>
HRESULT methodRef(E& e, Args& a, Variant& r)
{
    return putRef<V, M>(e, a, r);
}

// A method with no parameters. Its arguments and result are left untouched, and only the HRESULT
// is returned.
template <HRESULT (E::*M)()>
HRESULT method(E& e, Args&, Variant&)
{
    return (e.*M)();
}

// The four arguments are read as longs in order and handed to AdjustGraphSize as in-out values.
// All four are then written back, even when the call fails, so the caller sees what the method
// left in each.
HRESULT adjust(E& e, Args& a, Variant&)
{
    std::int32_t v[4] = {a[0].asLong(), a[1].asLong(), a[2].asLong(), a[3].asLong()};
    const HRESULT hr = e.AdjustGraphSize(&v[0], &v[1], &v[2], &v[3]);
    for (int i = 0; i < 4; ++i) a[std::size_t(i)] = Variant(v[i]);
    return hr;
}

template <class I, HRESULT (E::*Set)(I*)>
HRESULT putObject(E& e, Args& a, Variant&)
{
    const ComPtr<I> object = a.back().asUnknown().query<I>();
    if (!object && !a.back().isNothing()) return raise(VBE_TYPE_MISMATCH, E::typeName());
    return (e.*Set)(object.get());
}

}  // namespace

// The static table is built once, on the first call, and every later call returns the same table.
// One dispatch id appears with separate get and put entries. The puts of EnableEffects,
// ZMFileName, Position, VideoFileName and VideoWndOwner go through putRef, so their setters see a
// pointer and the caller gets the value back as it was left.
const DispatchTable<ZelmarinMan>& ZelmarinMan::dispatchTable()
{
    namespace D = ManDispId;
    // Parameter specs shared by the by-reference arguments of AdjustGraphSize, MediaStep and
    // OpenURL. They are read only while the static table is being built.
    const ParamSpec longRef{T::Long, true, false, ""};
    const ParamSpec integerRef{T::Integer, true, false, ""};
    const ParamSpec stringRef{T::String, true, false, ""};
    static const DispatchTable<E> table{
        {D::mZmFilGraph, "mZmFilGraph", K::PropertyGet, T::Object, {}, &getValue<ComPtr<IZelFilGraph>, &E::get_mZmFilGraph>},
        {D::mZmFilGraph, "mZmFilGraph", K::PropertyPutRef, T::Object, {}, &putObject<IZelFilGraph, &E::putref_mZmFilGraph>},
        {D::zmContent, "zmContent", K::PropertyGet, T::Object, {}, &getValue<ComPtr<zmdata::_cZmFile>, &E::get_zmContent>},
        {D::zmContent, "zmContent", K::PropertyPutRef, T::Object, {}, &putObject<zmdata::_cZmFile, &E::putref_zmContent>},
        {D::AllowChangeEffect, "AllowChangeEffect", K::PropertyPut, T::Boolean, {}, &putValue<bool, &E::put_AllowChangeEffect>},
        {D::AllowChangeEffect, "AllowChangeEffect", K::PropertyGet, T::Boolean, {}, &getValue<bool, &E::get_AllowChangeEffect>},
        {D::AllowNavigation, "AllowNavigation", K::PropertyPut, T::Boolean, {}, &putValue<bool, &E::put_AllowNavigation>},
        {D::AllowNavigation, "AllowNavigation", K::PropertyGet, T::Boolean, {}, &getValue<bool, &E::get_AllowNavigation>},
        {D::AutoLoadHTML, "AutoLoadHTML", K::PropertyPut, T::Boolean, {}, &putValue<bool, &E::put_AutoLoadHTML>},
        {D::AutoLoadHTML, "AutoLoadHTML", K::PropertyGet, T::Boolean, {}, &getValue<bool, &E::get_AutoLoadHTML>},
        {D::Balance, "Balance", K::PropertyPut, T::Integer, {}, &putValue<std::int16_t, &E::put_Balance>},
        {D::Balance, "Balance", K::PropertyGet, T::Integer, {}, &getValue<std::int16_t, &E::get_Balance>},
        {D::CanBackPlay, "CanBackPlay", K::PropertyGet, T::Boolean, {}, &getValue<bool, &E::get_CanBackPlay>},
        {D::CanForwardPlay, "CanForwardPlay", K::PropertyGet, T::Boolean, {}, &getValue<bool, &E::get_CanForwardPlay>},
        {D::Duration, "Duration", K::PropertyGet, T::Long, {}, &getValue<std::int32_t, &E::get_Duration>},
        {D::EnableAction, "EnableAction", K::PropertyPut, T::Boolean, {}, &putValue<bool, &E::put_EnableAction>},
        {D::EnableAction, "EnableAction", K::PropertyGet, T::Boolean, {}, &getValue<bool, &E::get_EnableAction>},
        {D::EnableEffects, "EnableEffects", K::PropertyGet, T::Boolean, {}, &getValue<bool, &E::get_EnableEffects>},
        {D::EnableEffects, "EnableEffects", K::PropertyPut, T::Boolean, {}, &putRef<bool, &E::put_EnableEffects>},
        {D::EnableMenu, "EnableMenu", K::PropertyPut, T::Boolean, {}, &putValue<bool, &E::put_EnableMenu>},
        {D::EnableMenu, "EnableMenu", K::PropertyGet, T::Boolean, {}, &getValue<bool, &E::get_EnableMenu>},
        {D::ZMFileName, "ZMFileName", K::PropertyGet, T::String, {}, &getValue<QString, &E::get_ZMFileName>},
        {D::ZMFileName, "ZMFileName", K::PropertyPut, T::String, {}, &putRef<QString, &E::put_ZMFileName>},
        {D::FrameRate, "FrameRate", K::PropertyGet, T::Integer, {}, &getValue<std::int16_t, &E::get_FrameRate>},
        {D::OriginalVideoWidth, "OriginalVideoWidth", K::PropertyGet, T::Long, {}, &getValue<std::int32_t, &E::get_OriginalVideoWidth>},
        {D::OriginalVideoHeight, "OriginalVideoHeight", K::PropertyGet, T::Long, {}, &getValue<std::int32_t, &E::get_OriginalVideoHeight>},
        {D::Position, "Position", K::PropertyGet, T::Long, {}, &getValue<std::int32_t, &E::get_Position>},
        {D::Position, "Position", K::PropertyPut, T::Long, {}, &putRef<std::int32_t, &E::put_Position>},
        {D::Status, "Status", K::PropertyGet, T::Long, {}, &getValue<ZmStatus, &E::get_Status>},
        {D::VideoFileName, "VideoFileName", K::PropertyGet, T::String, {}, &getValue<QString, &E::get_VideoFileName>},
        {D::VideoFileName, "VideoFileName", K::PropertyPut, T::String, {}, &putRef<QString, &E::put_VideoFileName>},
        {D::VideoWndOwner, "VideoWndOwner", K::PropertyGet, T::Long, {}, &getValue<std::int32_t, &E::get_VideoWndOwner>},
        {D::VideoWndOwner, "VideoWndOwner", K::PropertyPut, T::Long, {}, &putRef<std::int32_t, &E::put_VideoWndOwner>},
        {D::Volume, "Volume", K::PropertyPut, T::Integer, {}, &putValue<std::int16_t, &E::put_Volume>},
        {D::Volume, "Volume", K::PropertyGet, T::Integer, {}, &getValue<std::int16_t, &E::get_Volume>},
        {D::AdjustGraphSize, "AdjustGraphSize", K::Method, T::Empty, {longRef, longRef, longRef, longRef}, &adjust},
        {D::BackPlay, "BackPlay", K::Method, T::Empty, {}, &method<&E::BackPlay>},
        {D::ClearZmAction, "ClearZmAction", K::Method, T::Empty, {}, &method<&E::ClearZmAction>},
        {D::ForwardPlay, "ForwardPlay", K::Method, T::Empty, {}, &method<&E::ForwardPlay>},
        {D::HasHotSpot, "HasHotSpot", K::Method, T::Boolean, {}, &getValue<bool, &E::HasHotSpot>},
        {D::MediaPlay, "MediaPlay", K::Method, T::Empty, {}, &method<&E::MediaPlay>},
        {D::MediaPause, "MediaPause", K::Method, T::Empty, {}, &method<&E::MediaPause>},
        {D::MediaStop, "MediaStop", K::Method, T::Empty, {}, &method<&E::MediaStop>},
        {D::MediaClear, "MediaClear", K::Method, T::Empty, {}, &method<&E::MediaClear>},
        {D::MediaStep, "MediaStep", K::Method, T::Empty, {integerRef}, &methodRef<std::int16_t, &E::MediaStep>},
        {D::OpenURL, "OpenURL", K::Method, T::Empty, {stringRef}, &methodRef<QString, &E::OpenURL>},
        {D::VideoSourceName, "VideoSourceName", K::PropertyPut, T::String, {}, &putValue<const QString&, &E::put_VideoSourceName>},
        {D::VideoSourceName, "VideoSourceName", K::PropertyGet, T::String, {}, &getValue<QString, &E::get_VideoSourceName>},
    };
    return table;
}

}  // namespace zm::manager
