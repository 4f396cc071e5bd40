/*
 * Forwards each automation property to the wrapped Pushpad, and dispatchTable() routes calls by
 * dispatch identifier and invoke kind to these methods. The button is held through a QPointer, so
 * once the host deletes it the getters answer false and the setters do nothing.
 */
#include "platform/ui/PushpadControl.h"

#include <QImage>

namespace zm {

bool PushpadControl::Checked()
{
    return button_ && button_->isChecked();
}

void PushpadControl::SetChecked(bool v)
{
    // A push-style button has no checked state to keep.
    if (button_ && button_->isCheckable()) button_->setChecked(v);
}

HRESULT PushpadControl::SetPicture(const Variant& picture)
{
    QImage image;
    // A byte array is decoded as image data and a string is loaded as a file path; Empty or
    // Nothing leaves the image null, which clears the picture.
    if (picture.type() == VarType::ByteArray)
        image.loadFromData(picture.asByteArray());
    else if (picture.isString())
        image.load(picture.asString());
    else if (!picture.isEmpty() && !picture.isNothing())
        return raise(VBE_TYPE_MISMATCH, typeName(), standardDescription(VBE_TYPE_MISMATCH));
    // Data that fails to decode gives error 481 instead of silently blanking the button.
    if (image.isNull() && !picture.isEmpty() && !picture.isNothing())
        return raise(vbError(481), typeName(), QStringLiteral("Invalid picture"));
    if (button_) button_->setPicture(image);
    return S_OK;
}

bool PushpadControl::Enabled()
{
    return button_ && button_->isEnabled();
}

void PushpadControl::SetEnabled(bool v)
{
    if (button_) button_->setEnabled(v);
}

const DispatchTable<PushpadControl>& PushpadControl::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    namespace D = PushpadDispId;
    // Checked and Enabled each have a get and a put entry under one identifier; Picture is set by
    // reference only and cannot be read back.
    static const DispatchTable<PushpadControl> table{
        {D::Checked, "Checked", K::PropertyGet, T::Boolean, {}, [](PushpadControl& c, Args&, Variant& r) { r = Variant(c.Checked()); return S_OK; }},
        {D::Checked, "Checked", K::PropertyPut, T::Boolean, {}, [](PushpadControl& c, Args& a, Variant&) { c.SetChecked(a[0].asBoolean()); return S_OK; }},
        {D::Picture, "Picture", K::PropertyPutRef, T::Variant, {}, [](PushpadControl& c, Args& a, Variant&) { return c.SetPicture(a[0]); }},
        {D::Enabled, "Enabled", K::PropertyGet, T::Boolean, {}, [](PushpadControl& c, Args&, Variant& r) { r = Variant(c.Enabled()); return S_OK; }},
        {D::Enabled, "Enabled", K::PropertyPut, T::Boolean, {}, [](PushpadControl& c, Args& a, Variant&) { c.SetEnabled(a[0].asBoolean()); return S_OK; }},
    };
    return table;
}

}  // namespace zm
