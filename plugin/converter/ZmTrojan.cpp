/*
 * The converter object behind the plug-in's driver. It owns a hidden FrmZmCont and forwards each
 * dispatch property and method to the Zelmarin1 control inside it, turning file: URLs into paths
 * on the way in. It sends the control's events back as user messages to the window named by
 * WndOwner. dispatchTable maps each dispatch identifier to a setter, getter or method.
 * createZmTrojan hands out an object only when its control loaded, and every forward does nothing
 * when no control is there.
 */
#include "plugin/converter/ZmTrojan.h"

#include "interfaces/Zelmarin.h"
#include "platform/system/CodePage.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/WindowMessages.h"
#include "plugin/converter/FileUrl.h"
#include "plugin/converter/FrmZmCont.h"

#include <cmath>

namespace zm::converter {

namespace C = ZelmarinDispId;

ZmTrojan::ZmTrojan() : form_(std::make_unique<FrmZmCont>())
{
    // On a failed load Trojan stays unset and loaded() reports false, so createZmTrojan discards
    // the object.
    if (failed(form_->load())) return;
    form_->Trojan = this;
    form_->move(0, 0);
    // Links reach the browser only through the plug-in window; effects stay off unless the page asks.
    controlPut(C::AutoLoadHTML, Variant(false));
    controlPut(C::EnableHotSpotEffects, Variant(false));
}

ZmTrojan::~ZmTrojan()
{
    // Trojan is cleared before unload, so no event raised while the control is let go reaches this
    // object.
    form_->Trojan = nullptr;
    form_->unload();
}

bool ZmTrojan::loaded() const { return form_->Zelmarin1() != nullptr; }

Variant ZmTrojan::controlGet(DispId id)
{
    Variant v;
    // With no control the default Variant comes back, so getters read empty, zero or false.
    if (IDispatch* control = form_->Zelmarin1()) getProperty(control, id, v);
    return v;
}

void ZmTrojan::controlPut(DispId id, const Variant& value)
{
    if (IDispatch* control = form_->Zelmarin1()) putProperty(control, id, value);
}

void ZmTrojan::controlCall(DispId id)
{
    Args none;
    if (IDispatch* control = form_->Zelmarin1()) invoke(control, id, InvokeKind::Method, none, nullptr);
}

HRESULT ZmTrojan::MarkFromNetwork() { return markFromNetwork(form_->Zelmarin1()); }

HRESULT ZmTrojan::get_FromNetwork(bool* fromNetwork) { return fromNetworkOf(form_->Zelmarin1(), fromNetwork); }

void ZmTrojan::SetWindowMode(std::int16_t mode)
{
    // A mode outside OriginalSize..SpecialSize is dropped, not clamped.
    if (mode >= OriginalSize && mode <= SpecialSize) controlPut(C::VideoWindowMode, Variant(std::int32_t(mode)));
}

std::int16_t ZmTrojan::WindowMode() { return static_cast<std::int16_t>(controlGet(C::VideoWindowMode).asLong()); }

void ZmTrojan::SetFileName(const QString& name)
{
    // An empty name is ignored and the control keeps its current file.
    if (!name.isEmpty()) controlPut(C::FileName, Variant(fileUrlToPath(name)));
}

QString ZmTrojan::FileName() { return controlGet(C::FileName).asString(); }

HRESULT ZmTrojan::StartOpen(const QString& name, std::function<void()> ready)
{
    const auto control = ComPtr<IUnknown>(form_->Zelmarin1()).query<IOpenAhead>();
    // Without IOpenAhead, or with an empty name, the name goes through SetFileName in one stage
    // and S_FALSE is returned.
    if (name.isEmpty() || !control) {
        SetFileName(name);
        return S_FALSE;
    }
    return control->StartOpen(fileUrlToPath(name), std::move(ready));
}

HRESULT ZmTrojan::FinishOpen(std::int32_t* code)
{
    const auto control = ComPtr<IUnknown>(form_->Zelmarin1()).query<IOpenAhead>();
    return control ? control->FinishOpen(code) : S_FALSE;
}

void ZmTrojan::SetWndOwner(std::int32_t window)
{
    // The owner is kept even when no window matches, and notifications are still sent to it.
    wndOwner_ = window;
    QWidget* owner = WindowHandles::lookup(window);
    // The control's window is found through the handle the control reports in its hwnd property.
    QWidget* control = WindowHandles::lookup(controlGet(C::hwnd).asLong());
    if (!owner || !control) return;  // no such window: the control stays where it is
    control->setParent(owner);
    control->show();
}

// Each use defines a setter and getter pair. The first name is the converter's property and the
// second the control's: ShowPosBar maps to ShowPositionControls.
#define ZM_FORWARD_FLAG(Name, ControlName)                                                   \
    void ZmTrojan::Set##Name(bool value) { controlPut(C::ControlName, Variant(value)); } \
    bool ZmTrojan::Name() { return controlGet(C::ControlName).asBoolean(); }
ZM_FORWARD_FLAG(AllowChangeEffect, AllowChangeEffect)
ZM_FORWARD_FLAG(AutoRewind, AutoRewind)
ZM_FORWARD_FLAG(AutoStart, AutoStart)
ZM_FORWARD_FLAG(EnableEffects, EnableHotSpotEffects)
ZM_FORWARD_FLAG(LoopPlay, LoopPlay)
ZM_FORWARD_FLAG(PauseOnClick, PauseOnClick)
ZM_FORWARD_FLAG(ShowControls, ShowControls)
ZM_FORWARD_FLAG(ShowDescription, ShowDescription)
ZM_FORWARD_FLAG(ShowEffectBar, ShowEffectBar)
ZM_FORWARD_FLAG(ShowIndicator, ShowIndicator)
ZM_FORWARD_FLAG(ShowPosBar, ShowPositionControls)
ZM_FORWARD_FLAG(ShowTracker, ShowTracker)
#undef ZM_FORWARD_FLAG

// The container's size travels as single precision, as the form's scale does.
void ZmTrojan::SetControlHeight(std::int32_t pixels) { form_->setSize(form_->width(), static_cast<float>(pixels)); }
// Read back rounded to the nearest pixel: 240.6 gives 241.
std::int32_t ZmTrojan::ControlHeight() { return static_cast<std::int32_t>(std::lround(form_->height())); }
// Each size setter keeps the other dimension as it stands.
void ZmTrojan::SetControlWidth(std::int32_t pixels) { form_->setSize(static_cast<float>(pixels), form_->height()); }
std::int32_t ZmTrojan::ControlWidth() { return static_cast<std::int32_t>(std::lround(form_->width())); }

void ZmTrojan::SetVideoSource(const QString& name)
{
    if (!name.isEmpty()) controlPut(C::VideoSourceName, Variant(fileUrlToPath(name)));
}

QString ZmTrojan::VideoSource() { return controlGet(C::VideoSourceName).asString(); }

void ZmTrojan::MediaClear() { controlCall(C::MediaClear); }
void ZmTrojan::Refresh() { controlCall(C::Refresh); }

void ZmTrojan::NotifyPlugin(std::int16_t code, const QString& text)
{
    // A private, writable copy for this one message: the receiver may write into it.
    QByteArray buffer = CodePage::fromUnicode(text);
    // The code travels in wParam and the text's address in lParam; the plug-in window reads them
    // back as a code and a C string.
    WindowMessages::send(wndOwner_, kWmUser, static_cast<std::intptr_t>(code), reinterpret_cast<std::intptr_t>(buffer.data()));
}

const DispatchTable<ZmTrojan>& ZmTrojan::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    namespace D = ZmTrojanDispId;
    using Z = ZmTrojan;
// The put entry converts the first argument with As and calls SetName. The get entry calls Name,
// applies Cast and wraps the result: WindowMode is read with asInteger and returned as
// std::int16_t.
#define ZM_PROPERTY(Name, Type, As, Cast)                                                                                       \
    {D::Name, #Name, K::PropertyPut, Type, {}, [](Z& c, Args& a, Variant&) { c.Set##Name(a[0].As()); return S_OK; }}, \
    {D::Name, #Name, K::PropertyGet, Type, {}, [](Z& c, Args&, Variant& r) { r = Variant(Cast(c.Name())); return S_OK; }}
#define ZM_METHOD(Name) {D::Name, #Name, K::Method, T::Empty, {}, [](Z& c, Args&, Variant&) { c.Name(); return S_OK; }}
    // Built once, on the first call, and shared by every object.
    static const DispatchTable<ZmTrojan> table{
        ZM_PROPERTY(WindowMode, T::Integer, asInteger, std::int16_t),
        ZM_PROPERTY(FileName, T::String, asString, QString),
        ZM_PROPERTY(WndOwner, T::Long, asLong, std::int32_t),
        ZM_PROPERTY(AllowChangeEffect, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(AutoRewind, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(AutoStart, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(ControlHeight, T::Long, asLong, std::int32_t),
        ZM_PROPERTY(ControlWidth, T::Long, asLong, std::int32_t),
        ZM_PROPERTY(EnableEffects, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(LoopPlay, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(PauseOnClick, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(ShowControls, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(ShowDescription, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(ShowEffectBar, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(ShowIndicator, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(ShowPosBar, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(ShowTracker, T::Boolean, asBoolean, bool),
        ZM_PROPERTY(VideoSource, T::String, asString, QString),
        ZM_METHOD(MediaClear),
        ZM_METHOD(Refresh),
    };
#undef ZM_PROPERTY
#undef ZM_METHOD
    return table;
}

ComPtr<IUnknown> createZmTrojan()
{
    auto trojan = make<ZmTrojan>();
    // An object whose control did not load is returned empty and released here.
    if (!trojan->loaded()) return {};
    return trojan.query<IUnknown>();
}

}  // namespace zm::converter
