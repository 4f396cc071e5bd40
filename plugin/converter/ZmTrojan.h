#pragma once
// ZmTrojan: the browser plug-in's way to a viewing control. It owns a hidden form holding one
// control, forwards the plug-in's puts to it (file URLs turned into paths), moves the control's
// window into the plug-in window named by WndOwner and relays the control's hover, link and
// open events to that window as PluginNotification messages.

#include "interfaces/ContentOrigin.h"
#include "interfaces/ZmNetsPI.h"
#include "platform/automation/OpenAhead.h"

#include <memory>

namespace zm::converter {

class FrmZmCont;

class ZmTrojan : public DispatchObject<ZmTrojan, _ZmTrojan, IContentOrigin, IOpenAhead> {
public:
    ZmTrojan();
    ~ZmTrojan() override;

    // Whether the hidden form created its control; a converter without one is never handed out.
    bool loaded() const;

    void SetWindowMode(std::int16_t mode) override;
    std::int16_t WindowMode() override;
    void SetFileName(const QString& name) override;
    QString FileName() override;
    void SetWndOwner(std::int32_t window) override;
    std::int32_t WndOwner() override { return wndOwner_; }
    void SetAllowChangeEffect(bool value) override;
    bool AllowChangeEffect() override;
    void SetAutoRewind(bool value) override;
    bool AutoRewind() override;
    void SetAutoStart(bool value) override;
    bool AutoStart() override;
    void SetControlHeight(std::int32_t pixels) override;
    std::int32_t ControlHeight() override;
    void SetControlWidth(std::int32_t pixels) override;
    std::int32_t ControlWidth() override;
    void SetEnableEffects(bool value) override;
    bool EnableEffects() override;
    void SetLoopPlay(bool value) override;
    bool LoopPlay() override;
    void SetPauseOnClick(bool value) override;
    bool PauseOnClick() override;
    void SetShowControls(bool value) override;
    bool ShowControls() override;
    void SetShowDescription(bool value) override;
    bool ShowDescription() override;
    void SetShowEffectBar(bool value) override;
    bool ShowEffectBar() override;
    void SetShowIndicator(bool value) override;
    bool ShowIndicator() override;
    void SetShowPosBar(bool value) override;
    bool ShowPosBar() override;
    void SetShowTracker(bool value) override;
    bool ShowTracker() override;
    void SetVideoSource(const QString& name) override;
    QString VideoSource() override;
    void MediaClear() override;
    void Refresh() override;

    // IContentOrigin: handed on to the control (the plug-in marks what a page from the network,
    // or a link network content followed, streams into it).
    HRESULT MarkFromNetwork() override;
    HRESULT get_FromNetwork(bool* fromNetwork) override;
    // IOpenAhead: the FileName put in two stages, handed to the control.
    HRESULT StartOpen(const QString& name, std::function<void()> ready) override;
    HRESULT FinishOpen(std::int32_t* code) override;

    // Sends PluginNotification to WndOwner: the code sign-extended, the text in the 8-bit code
    // page; the result is not used, and a window that is gone loses the notification.
    void NotifyPlugin(std::int16_t code, const QString& text);

    static const DispatchTable<ZmTrojan>& dispatchTable();
    static QString typeName() { return QStringLiteral("ZmTrojan"); }

private:
    Variant controlGet(DispId id);
    void controlPut(DispId id, const Variant& value);
    void controlCall(DispId id);

    std::unique_ptr<FrmZmCont> form_;
    std::int32_t wndOwner_ = 0;
};

// The class entry's factory: a converter whose control could not be created is not made.
ComPtr<IUnknown> createZmTrojan();

}  // namespace zm::converter
