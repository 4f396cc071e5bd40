#pragma once
// The frame window as late-bound callers see it: the hotspot editor reaches the shape buttons as
// sbtnToolBar(i) and clears their Checked; dialogs and windows use ShowStatus, Caption, Arrange.

#include "platform/automation/Dispatch.h"

#include <QPointer>

namespace zm::maker {

class FrameWindow;

namespace FrameDispId {
constexpr DispId sbtnToolBar = 0x68030010;
constexpr DispId ShowStatus = 0x60030011;
constexpr DispId Caption = 0x68030012;
constexpr DispId Arrange = 0x60030013;
}  // namespace FrameDispId

class FrameDispatch : public DispatchObject<FrameDispatch, IDispatch> {
public:
    static ComPtr<IDispatch> create(FrameWindow& frame);
    explicit FrameDispatch(FrameWindow& frame) : frame_(&frame) {}

    // The button's automation object; VBE_SUBSCRIPT outside 0..11.
    HRESULT sbtnToolBar(std::int16_t index, Variant& out);
    HRESULT ShowStatus(const QString& text);
    HRESULT Caption(Variant& out);
    HRESULT SetCaption(const QString& text);
    HRESULT Arrange(std::int16_t mode);

    static const DispatchTable<FrameDispatch>& dispatchTable();
    static QString typeName() { return QStringLiteral("MDIMain"); }

private:
    HRESULT gone() const;
    QPointer<FrameWindow> frame_;
};

}  // namespace zm::maker
