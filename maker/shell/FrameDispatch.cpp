/*
 * Exposes the frame window to late-bound callers. The dispatch table maps each id and invoke kind
 * to a lambda, which unpacks the arguments and calls a member. Each member forwards to the frame
 * through a QPointer, so calls made after the frame is destroyed fail instead of reaching it.
 */
#include "maker/shell/FrameDispatch.h"

#include "maker/shell/FrameWindow.h"

namespace zm::maker {

ComPtr<IDispatch> FrameDispatch::create(FrameWindow& frame)
{
    // make builds the object, and query hands it back as its IDispatch interface.
    return make<FrameDispatch>(frame).query<IDispatch>();
}

HRESULT FrameDispatch::gone() const
{
    // Once the frame is destroyed, the QPointer reads null and every member returns this "object
    // not set" error.
    return raise(VBE_OBJECT_NOT_SET, typeName(), standardDescription(VBE_OBJECT_NOT_SET));
}

HRESULT FrameDispatch::sbtnToolBar(std::int16_t index, Variant& out)
{
    if (!frame_) return gone();
    // The valid range is 0 to kButtons - 1. Any other index raises the subscript error and leaves
    // out unchanged.
    if (index < 0 || index >= ToolBarGeometry::kButtons) return raise(VBE_SUBSCRIPT, typeName(), standardDescription(VBE_SUBSCRIPT));
    out = Variant(frame_->toolButtonControl(index));
    return S_OK;
}

HRESULT FrameDispatch::ShowStatus(const QString& text)
{
    if (!frame_) return gone();
    frame_->ShowStatus(text);
    return S_OK;
}

HRESULT FrameDispatch::Caption(Variant& out)
{
    if (!frame_) return gone();
    out = Variant(frame_->Caption());
    return S_OK;
}

HRESULT FrameDispatch::SetCaption(const QString& text)
{
    if (!frame_) return gone();
    frame_->setCaption(text);
    return S_OK;
}

HRESULT FrameDispatch::Arrange(std::int16_t mode)
{
    if (!frame_) return gone();
    frame_->Arrange(mode);
    return S_OK;
}

const DispatchTable<FrameDispatch>& FrameDispatch::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    namespace D = FrameDispId;
    // Caption appears twice under one id. The get writes into the result; the put takes its new
    // text from argument 0.
    static const DispatchTable<FrameDispatch> table{
        {D::sbtnToolBar, "sbtnToolBar", K::PropertyGet, T::Object, {{T::Integer}}, [](FrameDispatch& f, Args& a, Variant& r) { return f.sbtnToolBar(a[0].asInteger(), r); }},
        {D::ShowStatus, "ShowStatus", K::Method, T::Empty, {{T::String}}, [](FrameDispatch& f, Args& a, Variant&) { return f.ShowStatus(a[0].asString()); }},
        {D::Caption, "Caption", K::PropertyGet, T::String, {}, [](FrameDispatch& f, Args&, Variant& r) { return f.Caption(r); }},
        {D::Caption, "Caption", K::PropertyPut, T::String, {}, [](FrameDispatch& f, Args& a, Variant&) { return f.SetCaption(a[0].asString()); }},
        {D::Arrange, "Arrange", K::Method, T::Empty, {{T::Integer}}, [](FrameDispatch& f, Args& a, Variant&) { return f.Arrange(a[0].asInteger()); }},
    };
    return table;
}

}  // namespace zm::maker
