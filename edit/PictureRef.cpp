/*
 * Turns a picture value into its canvas. An object supplies its window handle through hWnd, and
 * any other value is taken as the handle itself. The handle is then read as a 32-bit number and
 * looked up among the window handles.
 */
#include "edit/PictureRef.h"

#include "platform/automation/Dispatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WindowHandles.h"

namespace zm::zeledit {

HRESULT PictureRef::resolve(const Variant& picture, Canvas*& canvas)
{
    canvas = nullptr;
    Variant handle = picture;
    if (picture.isObject()) {
        ComPtr<IDispatch> obj = picture.asObject();
        if (!obj) return raise(VBE_OBJECT_NOT_SET, QStringLiteral("ZelEdit"));
        const HRESULT r = getProperty(obj.get(), QStringLiteral("hWnd"), handle);
        if (failed(r)) return r;
    }
    // An Empty or Null handle, whether given directly or read from hWnd, counts as no picture set.
    if (handle.isEmpty() || handle.isNull()) return raise(VBE_OBJECT_NOT_SET, QStringLiteral("ZelEdit"));
    std::int32_t id = 0;
    if (failed(handle.toLong(id))) return raise(VBE_TYPE_MISMATCH, QStringLiteral("ZelEdit"));
    canvas = qobject_cast<Canvas*>(WindowHandles::lookup(id));
    if (!canvas) return raise(VBE_NOT_SUPPORTED, QStringLiteral("ZelEdit"));
    return S_OK;
}

}  // namespace zm::zeledit
