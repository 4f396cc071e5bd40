#pragma once
// ZelmarinMan: plays one item (a content file with its video, or a plain video) in a graph of
// the graph server, inside a window of its host. Reports its own failures through the Error
// event; follows the mouse and carries out hotspot actions through its container window.

#include "interfaces/ContentOrigin.h"
#include "interfaces/ZelmarinMan.h"
#include "manager/NetworkOrigins.h"
#include "manager/ZelmarinNode.h"
#include "platform/automation/OpenAhead.h"
#include "platform/system/NavigationHistory.h"

#include <QPointer>
#include <QSize>

#include <memory>
#include <optional>

namespace zm::manager {

class ContainerWindow;

// What a hit test found under the pointer.
struct ZelmarinObject {
    QString Name;
    QString Description;
    ComPtr<zmdata::_cAction> ZmAction;
    std::int16_t EffectType = 0;
};

class ZelmarinMan : public DispatchObject<ZelmarinMan, _ZelmarinMan, IConnectionPoints, IContentOrigin, IOpenAhead> {
public:
    ZelmarinMan();
    ~ZelmarinMan() override;

    // False when the content document or the container window could not be made.
    bool constructed() const;

    static QString typeName() { return QStringLiteral("ZelmarinMan"); }
    static const DispatchTable<ZelmarinMan>& dispatchTable();

    // _ZelmarinMan
    HRESULT get_mZmFilGraph(ComPtr<IZelFilGraph>* graph) override;
    HRESULT putref_mZmFilGraph(IZelFilGraph* graph) override;
    HRESULT get_zmContent(ComPtr<zmdata::_cZmFile>* content) override;
    HRESULT putref_zmContent(zmdata::_cZmFile* content) override;
    HRESULT put_AllowChangeEffect(bool v) override { allowChangeEffect_ = v; return S_OK; }
    HRESULT get_AllowChangeEffect(bool* v) override { return out(v, allowChangeEffect_); }
    HRESULT put_AllowNavigation(bool v) override { allowNavigation_ = v; return S_OK; }
    HRESULT get_AllowNavigation(bool* v) override { return out(v, allowNavigation_); }
    HRESULT put_AutoLoadHTML(bool v) override { autoLoadHTML_ = v; return S_OK; }
    HRESULT get_AutoLoadHTML(bool* v) override { return out(v, autoLoadHTML_); }
    HRESULT put_Balance(std::int16_t v) override;
    HRESULT get_Balance(std::int16_t* v) override;
    HRESULT get_CanBackPlay(bool* v) override { return out(v, history_.canBack()); }
    HRESULT get_CanForwardPlay(bool* v) override { return out(v, history_.canForward()); }
    HRESULT get_Duration(std::int32_t* ms) override;
    HRESULT put_EnableAction(bool v) override { enableAction_ = v; return S_OK; }
    HRESULT get_EnableAction(bool* v) override { return out(v, enableAction_); }
    HRESULT get_EnableEffects(bool* v) override { return out(v, enableEffects_); }
    HRESULT put_EnableEffects(bool* v) override;
    HRESULT put_EnableMenu(bool v) override { enableMenu_ = v; return S_OK; }
    HRESULT get_EnableMenu(bool* v) override { return out(v, enableMenu_); }
    HRESULT get_ZMFileName(QString* name) override { return out(name, zmFileName_); }
    HRESULT put_ZMFileName(QString* name) override;
    HRESULT get_FrameRate(std::int16_t* fps) override;
    HRESULT get_OriginalVideoWidth(std::int32_t* pixels) override;
    HRESULT get_OriginalVideoHeight(std::int32_t* pixels) override;
    HRESULT get_Position(std::int32_t* ms) override;
    HRESULT put_Position(std::int32_t* ms) override;
    HRESULT get_Status(ZmStatus* status) override { return out(status, status_); }
    HRESULT get_VideoFileName(QString* name) override { return out(name, videoFileName_); }
    HRESULT put_VideoFileName(QString* name) override;
    HRESULT get_VideoWndOwner(std::int32_t* hwnd) override { return out(hwnd, videoWndOwner_); }
    HRESULT put_VideoWndOwner(std::int32_t* hwnd) override;
    HRESULT put_Volume(std::int16_t v) override;
    HRESULT get_Volume(std::int16_t* v) override;
    HRESULT AdjustGraphSize(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) override;
    HRESULT BackPlay() override { return navigate(-1); }
    HRESULT ClearZmAction() override;
    HRESULT ForwardPlay() override { return navigate(+1); }
    HRESULT HasHotSpot(bool* result) override;
    HRESULT MediaPlay() override;
    HRESULT MediaPause() override;
    HRESULT MediaStop() override;
    HRESULT MediaClear() override;
    HRESULT MediaStep(std::int16_t* stepType) override;
    HRESULT OpenURL(QString*) override { return S_OK; }
    HRESULT put_VideoSourceName(const QString& name) override;
    HRESULT get_VideoSourceName(QString* name) override { return out(name, videoSourceName_); }

    // IConnectionPoints
    HRESULT Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(const Guid& eventIid, std::uint32_t cookie) override;

    // IContentOrigin
    HRESULT MarkFromNetwork() override;
    HRESULT get_FromNetwork(bool* fromNetwork) override { return out(fromNetwork, networkContent_); }

    // IOpenAhead: the put of ZMFileName in two stages, the video prerolling in between. A call
    // through IDispatch ends a pending open first.
    HRESULT StartOpen(const QString& name, std::function<void()> ready) override;
    HRESULT FinishOpen(std::int32_t* code) override;
    HRESULT Invoke(DispId id, InvokeKind kind, Args& args, Variant* result) override;

    // --- For the container window -------------------------------------------------------------
    ZmStatus status() const { return status_; }
    // -1: nothing can be tested now; 0: no object; n > 0: the object's 1-based index, `obj` filled.
    std::int32_t hitTestObject(double x, double y, ZelmarinObject& obj);
    void raiseManagerError(std::int16_t code);
    void raiseEvent(DispId id, Args& args);
    void raiseEvent(DispId id, Args&& args)
    {
        Args a = std::move(args);
        raiseEvent(id, a);
    }
    QString makeLinkAbsolute(const QString& link) const;
    QString contentBase() const { return contentBase_; }
    // The content of the current item counts as network content (NetworkOrigins).
    bool contentFromNetwork() const { return networkContent_; }
    // Raises LinkToHTML or LinkToZMF with `args`, the link first: what network content links to
    // counts as network content too, opened inside the event or later.
    void raiseLink(DispId id, Args&& args);
    // Changes whenever the item is replaced or released: a click that sees it change inside a
    // handler stops.
    std::uint64_t itemGeneration() const { return itemGeneration_; }
    // The video's own size as the last open stored it.
    QSize storedVideoSize() const { return {videoWidth_, videoHeight_}; }
    IZelFilGraph* graph() const { return graph_.get(); }
    zmdata::_cZmFile* content() const { return zmContent_.get(); }
    // The shown size of the main video window, (0, 0) without an item.
    QSize shownVideoSize() const;
    // Shows the frame where the video stands again, as the effects now paint it: a seek to the
    // position at zmPaused, the same between a pause and a stop at zmStopped.
    HRESULT showFrameAgain();

private:
    template <class T, class U>
    static HRESULT out(T* p, const U& v)
    {
        if (!p) return E_POINTER;
        *p = v;
        return S_OK;
    }
    bool readyTest();
    // Raises StateChanged(old, next), then stores next.
    void setState(ZmStatus old, ZmStatus next);
    HRESULT pauseAndWait();
    HRESULT putAudio(std::int16_t v, std::int16_t low, std::int16_t high, HRESULT (IBasicAudio::*put)(std::int32_t));
    HRESULT getMilliseconds(std::int32_t* ms, HRESULT (IMediaPosition::*get)(REFTIME*));
    HRESULT getAudio(std::int16_t* v, HRESULT (IBasicAudio::*get)(std::int32_t*));

    // Opening
    struct ResolvedName {
        QString local;  // what ZMFileName keeps, empty when refused: a drive name as given
        QString file;   // the file the name stands for here, which the read opens
        QString base;
        bool network = false;
    };
    bool openAllowed();
    // A content open from the read of the content to the graph's render, the steps after it.
    struct ContentOpen {
        QString hostName;
        QString base;
        QString video;
        bool network = false;
    };
    // The content open up to the render; with `ready`, the render is started and left pending
    // (true) where the graph can.
    bool openContent(const QString& hostName, std::function<void()> ready);
    void contentRendered(const ContentOpen& open, std::int32_t result);
    ResolvedName resolveContentName(const QString& name);
    void createManagerGraph();
    void releaseManagerGraph();
    void placeVideoWindow();
    bool checkVideoMatchesContent();
    void recordLeaving(const QString& oldContentName, const QString& oldVideoName);
    void deleteShareCopy();

    // History
    ZelmarinNode snapshot(const QString& name);
    HRESULT navigate(int step);

    ComPtr<IZelFilGraph> graph_;
    ComPtr<IZelMediaControl> control_;
    ComPtr<IMediaPosition> position_;
    ComPtr<IBasicVideo> basicVideo_;
    ComPtr<IBasicAudio> basicAudio_;
    ComPtr<IMediaEvent> mediaEvent_;
    ComPtr<IVideoWindow> videoWindow_;
    ComPtr<zmdata::_cZmFile> zmContent_;

    bool allowChangeEffect_ = true;
    bool allowNavigation_ = true;
    bool autoLoadHTML_ = false;
    bool enableAction_ = true;
    bool enableEffects_ = true;
    bool enableMenu_ = true;
    QString zmFileName_;
    QString videoFileName_;
    QString videoSourceName_;
    std::int32_t videoWndOwner_ = -1;
    ZmStatus status_ = zmNotReady;
    std::int32_t videoWidth_ = 0;
    std::int32_t videoHeight_ = 0;
    QString contentBase_;
    bool sourceOverride_ = false;
    bool readingContent_ = false;
    std::optional<ContentOpen> pendingContent_;  // rendering in two stages (IOpenAhead)
    bool navigating_ = false;
    bool networkContent_ = false;
    // The host said its content comes from the network (IContentOrigin): every item does.
    bool hostNetwork_ = false;
    NetworkOrigins origins_;
    // Link events of network content under way: what a host opens inside them is led to by it.
    int networkLinks_ = 0;
    // The name the host gave for the current content or video (the history records it).
    QString hostName_;
    QString shareCopy_;
    // Document generations: the read count of zmContent, and the read the graph's effects
    // filter loaded its objects from; a hit index counts only while the two agree.
    std::uint64_t documentGeneration_ = 0;
    std::uint64_t graphDocument_ = 0;
    std::uint64_t itemGeneration_ = 0;
    // The last position put while the video did not play, and where the graph stood after it
    // (seconds); gone once the video plays or the item changes.
    struct KeptPosition {
        std::int32_t ms = 0;
        double landed = 0;
    };
    std::optional<KeptPosition> keptPosition_;
    NavigationHistory<ZelmarinNode> history_;

    EventSource events_{DIID___ZelmarinMan};
    QPointer<ContainerWindow> container_;
};

}  // namespace zm::manager
