#pragma once
// Zelmarin, the viewing control: one playback manager behind a video pane, a control panel and a
// description box; properties persisted through the container's bag, its own navigation
// history, the manager's events relayed as its own, and error reports 2001 to 2007.

#include "control/ManagerLink.h"
#include "control/PaneLayout.h"
#include "control/ZelmarinView.h"
#include "control/ZmOcxInfo.h"
#include "interfaces/ContentOrigin.h"
#include "interfaces/Zelmarin.h"
#include "platform/automation/OpenAhead.h"
#include "platform/system/NavigationHistory.h"
#include "platform/ui/ContainerSite.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/ControlObject.h"

namespace zm::control {

class Zelmarin : public controls::ControlObject<Zelmarin, _Zelmarin, ZelmarinView, ISiteObject, ISpecifyPropertyPages, IStockProperties, IContentOrigin,
                                                IOpenAhead>,
                 private ZelmarinViewClient {
public:
    static constexpr const char* kTitle = "Zelmarin Control";
    // The description box's default colours: the system's window and window-text colours.
    static constexpr std::int32_t kSysWindow = static_cast<std::int32_t>(0x80000005u);
    static constexpr std::int32_t kSysWindowText = static_cast<std::int32_t>(0x80000008u);

    Zelmarin();
    ~Zelmarin() override;

    // _Zelmarin
    bool AllowChangeEffect() override { return allowChangeEffect_; }
    void SetAllowChangeEffect(bool value) override;
    bool AutoLoadHTML() override { return autoLoadHTML_; }
    void SetAutoLoadHTML(bool value) override;
    bool AutoRewind() override { return autoRewind_; }
    void SetAutoRewind(bool value) override;
    bool AutoStart() override { return autoStart_; }
    void SetAutoStart(bool value) override;
    std::int16_t Balance() override;
    void SetBalance(std::int16_t value) override;
    bool CanBackPlay() override;
    bool CanForwardPlay() override;
    std::int32_t ControlPanelWidth() override { return controlPanelWidth_; }
    void SetControlPanelWidth(std::int32_t value) override;
    std::int32_t DescriptionBackColor() override { return descBackColor_; }
    void SetDescriptionBackColor(std::int32_t value) override;
    ComPtr<IFontDisp> DescriptionFont() override { return descFont_; }
    HRESULT SetDescriptionFont(IUnknown* font) override;
    std::int32_t DescriptionForeColor() override { return descForeColor_; }
    void SetDescriptionForeColor(std::int32_t value) override;
    bool EnableContextMenu() override { return enableContextMenu_; }
    void SetEnableContextMenu(bool value) override;
    bool EnableHotSpotEffects() override { return enableHotSpotEffects_; }
    void SetEnableHotSpotEffects(bool value) override;
    QString FileName() override { return fileName_; }
    void SetFileName(const QString& name) override;
    std::int16_t FrameRate() override;
    bool LoopPlay() override { return loopPlay_; }
    void SetLoopPlay(bool value) override;
    std::int32_t MediaPosition() override;
    bool PauseOnClick() override { return pauseOnClick_; }
    void SetPauseOnClick(bool value) override;
    void SetMediaPosition(std::int32_t value) override;
    ZmOcxState MediaState() override { return ZmOcxState(mediaState_); }
    float MovieDuration() override;
    std::int32_t SelectionEnd() override { return selectionEnd_; }
    void SetSelectionEnd(std::int32_t value) override;
    std::int32_t SelectionStart() override { return selectionStart_; }
    void SetSelectionStart(std::int32_t value) override;
    bool ShowControls() override { return showControls_; }
    void SetShowControls(bool value) override;
    bool ShowDescription() override { return showDescription_; }
    void SetShowDescription(bool value) override;
    bool ShowIndicator() override { return showIndicator_; }
    void SetShowIndicator(bool value) override;
    bool ShowPositionControls() override { return showPositionControls_; }
    void SetShowPositionControls(bool value) override;
    bool ShowTracker() override { return showTracker_; }
    void SetShowTracker(bool value) override;
    std::int32_t VideoOriginalHeight() override;
    std::int32_t VideoOriginalWidth() override;
    ZmOcxWndMode VideoWindowMode() override { return ZmOcxWndMode(videoWindowMode_); }
    void SetVideoWindowMode(ZmOcxWndMode mode) override;
    std::int32_t VideoWindowHeight() override { return panes_.videoHeight; }
    void SetVideoWindowHeight(std::int32_t value) override;
    std::int32_t VideoWindowWidth() override { return panes_.videoWidth; }
    void SetVideoWindowWidth(std::int32_t value) override;
    std::int16_t Volume() override;
    void SetVolume(std::int16_t value) override;
    HRESULT AboutBox() override;
    void BackPlay() override;
    void ForwardPlay() override;
    HRESULT MediaPause() override;
    HRESULT MediaRun() override;
    void MediaStop() override;
    HRESULT ShowPropPage() override;
    std::int32_t hwnd() override;
    bool ShowEffectBar() override { return showEffectBar_; }
    void SetShowEffectBar(bool value) override;
    QString VideoSourceName() override;
    HRESULT SetVideoSourceName(const QString& name) override;
    void MediaClear() override;
    void Refresh() override;
    bool GotoRootZmf() override;

    // IPersistPropertyBag
    HRESULT InitNew() override;
    HRESULT Load(PropertyBag& bag) override;
    HRESULT Save(PropertyBag& bag) override;
    // ISiteObject
    HRESULT SetClientSite(IContainerSite* site) override;
    // ISpecifyPropertyPages: General, Controls, the stock colour and font pages.
    HRESULT GetPages(std::vector<Guid>* pages) override;
    // IStockProperties
    QStringList colorProperties() override;
    QStringList fontProperties() override { return {QStringLiteral("DescriptionFont")}; }
    // IOpenAhead: the put of FileName in two stages, for a control that shows nothing yet (any
    // other opens in one stage); the control ends the open itself once its video has prerolled,
    // then calls `ready`. Every call through IDispatch and every event of its window ends a
    // pending open first.
    HRESULT StartOpen(const QString& name, std::function<void()> ready) override;
    HRESULT FinishOpen(std::int32_t* code) override;
    HRESULT Invoke(DispId id, InvokeKind kind, Args& args, Variant* result) override;

    // IContentOrigin: handed on to the manager, which judges every item it opens.
    HRESULT MarkFromNetwork() override;
    HRESULT get_FromNetwork(bool* fromNetwork) override;

    static const DispatchTable<Zelmarin>& dispatchTable();
    static QString typeName() { return QStringLiteral("Zelmarin"); }

    // The message of one of the control's error codes; empty for any other.
    static QString errorMessage(std::int16_t code);

private:
    // Errors, notices, container.
    void reportError(std::int16_t code);
    void propertyChanged(const char* name);
    bool runMode();
    QFont ambientFont();
    ComPtr<IDispatch> hostingObject();
    // The hosting page's location, read by name; empty with a failure when it cannot be read.
    HRESULT readPageLocation(QString& location);
    void setStatusLine(const QString& text);
    HRESULT navigate(const QString& url, const QString& frame);
    void raise(DispId id, Args args = {});

    // Opening and history.
    QString resolveContentPath(const QString& name);
    void openName(const QString& name);
    // The open up to the manager's, the name resolved; false when it ended there. `ahead`: a
    // content open leaves the manager's render pending where it can (aheadOpen_ then set).
    bool startName(const QString& given, bool ahead, QString* resolved);
    // The open after the manager's (`name` resolved).
    void finishName(const QString& name, bool content);
    void openPendingNames();
    void settleOpen();
    void openLoaded(bool content);
    void saveHistoryEntry(bool advance);
    void moveInHistory(int target);

    // Layout.
    LayoutProps layoutProps();
    void userControlResize();
    void arrangePanes();
    void arrangeControlPanel();
    void fitVideoWindow();
    void applyPanes();
    void setOuterSize(double width, double height);

    // Control panel.
    void setRunButton(bool pause);
    void setEffectButton(bool pressed);
    void updateTracker();
    void updateIndicator();
    void showLamp(bool red);
    void resetControlPanel();
    // Shows the context menu with items 0 to 2 enabled as `playback` says (Run, Pause, Stop) and
    // carries out the chosen item.
    void showContextMenu(std::array<bool, 3> playback, bool effectItems, int defaultItem);
    void menuChosen(int index);

    // ZelmarinViewClient
    void viewResized() override
    {
        settleOpen();
        userControlResize();
    }
    void videoMouseDown(std::int16_t button, std::int16_t shift, float x, float y) override;
    void effectButtonClicked() override;
    void mediaButtonClicked(const QString& key) override;
    void positionButtonClicked(const QString& key) override;
    void trackerScrolled() override;
    void trackerChanged() override;
    void watchdogTick() override;

    // Manager events.
    void managerEvent(DispId id, Args& args);
    void relayHotSpotClicked(Args& args);
    void relayJump(std::int32_t position);
    void relayLinkToHTML(Args& args);
    void relayLinkToZMF(const QString& name, std::int32_t selStart, std::int32_t selEnd);
    void relayMouseDown(Args& args);
    void relayHover(Args& args);

    // Persistence.
    void applyDescriptionColors();
    // Makes `font` the description box's font and follows its changes.
    void useDescriptionFont(ComPtr<IFontDisp> font);
    void applyDescriptionFont();
    void readFontEntries(PropertyBag& bag);
    void writeFontEntries(PropertyBag& bag);

    // Stored properties (construction leaves them 0, False or empty).
    bool allowChangeEffect_ = false;
    bool autoLoadHTML_ = false;
    bool autoRewind_ = false;
    bool autoStart_ = false;
    std::int16_t balance_ = 0;
    bool canBackPlay_ = false;
    bool canForwardPlay_ = false;
    std::int32_t controlPanelWidth_ = 0;
    bool enableContextMenu_ = false;
    bool enableHotSpotEffects_ = false;
    QString fileName_;
    std::int16_t frameRate_ = 0;
    bool loopPlay_ = false;
    bool pauseOnClick_ = false;
    std::int32_t mediaPosition_ = 0;
    std::int32_t mediaState_ = zmocx_unready;
    std::int32_t movieDuration_ = 0;
    std::int32_t selectionEnd_ = 0;
    std::int32_t selectionStart_ = 0;
    bool showControls_ = false;
    bool showDescription_ = false;
    bool showEffectBar_ = false;
    bool showIndicator_ = false;
    bool showPositionControls_ = false;
    bool showTracker_ = false;
    std::int32_t videoOriginalHeight_ = 0;
    std::int32_t videoOriginalWidth_ = 0;
    QString videoSourceName_;
    std::int32_t videoWindowMode_ = 0;
    std::int16_t volume_ = 0;
    std::int32_t descBackColor_;
    std::int32_t descForeColor_;
    ComPtr<IFontDisp> descFont_;
    EventConnection descFontEvents_;

    // Run-time state.
    ManagerLink man_;
    ComPtr<IContainerSite> site_;
    std::int16_t tppX_ = 15;
    std::int16_t tppY_ = 15;
    std::int16_t indicatorState_ = 0;
    NavigationHistory<ZmOcxInfo> history_;
    bool restoring_ = false;
    bool loadingFromBag_ = false;
    QString containerType_;
    QString pageLocation_;
    QString extension_;
    PaneState panes_;
    bool resizing_ = false;
    // Set once the properties have their first values (InitNew or Load): no layout before.
    bool initialised_ = false;
    bool trackerUpdating_ = false;
    bool dragging_ = false;
    bool closing_ = false;
    // An open runs window events while the manager reads; a FileName put arriving then waits
    // for the open under way and runs after it.
    bool opening_ = false;
    std::optional<QString> pendingName_;
    // A FileName put in two stages whose manager is rendering (IOpenAhead).
    struct AheadOpen {
        QString name;
        bool content = false;
        std::function<void()> ready;
        int generation = 0;
    };
    std::optional<AheadOpen> aheadOpen_;
    int aheadGeneration_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>();  // what a late `ready` checks
};

}  // namespace zm::control
