#pragma once
// The picture an outline or the editor draws on: a canvas named by its window handle, or an
// object whose hWnd property gives that handle.

#include "platform/automation/Variant.h"

namespace zm {
class Canvas;
}

namespace zm::zeledit {

class PictureRef {
public:
    // The canvas of `picture`; VBE_OBJECT_NOT_SET when none is set, VBE_NOT_SUPPORTED when the
    // value names no canvas (a window without the picture-box members).
    static HRESULT resolve(const Variant& picture, Canvas*& canvas);
};

}  // namespace zm::zeledit
