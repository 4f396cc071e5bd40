// Opening content files and plain videos, the graph's life, the owner window, the video check
// and the navigation history.

#include "manager/ContainerWindow.h"
#include "manager/ContentNames.h"
#include "manager/ManagerLayout.h"
#include "manager/ManagerLog.h"
#include "manager/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/net/DownloadFolder.h"
#include "platform/system/PathModel.h"
#include "platform/ui/WindowHandles.h"

#include <QFile>

namespace zm::manager {

namespace {

constexpr std::int32_t kClipStyles = 0x06000000;  // clip children and clip siblings
// A fixed name in the process's download folder, so each share open replaces the copy made by the
// one before.
const char* const kShareCopyName = "TmpZMF.---";

// The manager error of a render result; 0 for none.
std::int16_t renderError(std::int32_t result)
{
    // Results not listed here, success among them, give 0, so contentRendered raises no error for
    // them.
    switch (result) {
    case Init_TimeFormatError:
    case Init_CantCreateInterface:
    case Init_CantRead:
    case Init_SetDataError: return ManError::ContentRead;
    case Init_ErrorFrameRate:
    case Init_ErrorSourceSize:
    case Init_ErrorSourceDuration: return ManError::VideoMismatch;
    case Init_ErrorGetSourceSize:
    case Init_NoGraphBuilder:
    case Init_ErrorGetBasicVideo:
    case Init_ErrorGetMediaPosition: return ManError::GraphCreate;
    case Init_ErrorMediaFile: return ManError::NoVideoSource;
    default: return 0;
    }
}

}  // namespace

// --- Owner and override -----------------------------------------------------------------------

HRESULT ZelmarinMan::put_VideoWndOwner(std::int32_t* hwnd)
{
    // The handle is stored even without a container. openAllowed checks this stored value, and -1
    // refuses every open.
    if (!hwnd) return E_POINTER;
    videoWndOwner_ = *hwnd;
    if (container_) container_->setOwnerWindow(WindowHandles::lookup(*hwnd));
    return S_OK;
}

HRESULT ZelmarinMan::put_VideoSourceName(const QString& name)
{
    // An empty name raises InvalidValue, yet the call returns S_OK and leaves the earlier override
    // unchanged.
    if (name.isEmpty()) {
        raiseManagerError(ManError::InvalidValue);
        return S_OK;
    }
    videoSourceName_ = name;
    // The override is used by the next content open only, which clears the flag.
    sourceOverride_ = true;
    return S_OK;
}

// --- Names ----------------------------------------------------------------------------------------

ZelmarinMan::ResolvedName ZelmarinMan::resolveContentName(const QString& name)
{
    ResolvedName r;
    const NameKind kind = classifyName(name);
    // An Other name returns empty names, which openContent reports as ContentHandle.
    if (kind == NameKind::Other) return r;
    r.base = nameBase(name, kind);
    switch (kind) {
    case NameKind::Web:
        r.local = r.file = name;
        r.network = true;
        break;
    case NameKind::Share: {
        // The copy goes to a folder of this process alone, never beside the library.
        const auto source = localFileOf(name);
        const QString folder = net::DownloadFolder::processPath();
        if (!source || folder.isEmpty()) return r;
        const QString copy = folder + QLatin1Char('/') + QLatin1String(kShareCopyName);
        // QFile::copy does not overwrite an existing file, so the earlier copy is removed first.
        QFile::remove(copy);
        if (!QFile::copy(*source, copy)) return r;
        shareCopy_ = copy;
        r.local = r.file = copy;
        r.network = true;
        break;
    }
    default:
        // Kept as given; only the read goes through the path model's roots.
        r.local = name;
        // zmFileName_ keeps the name as given, while the file actually read is the mapped local
        // path when there is one.
        r.file = localFileOf(name).value_or(name);
        break;
    }
    return r;
}

void ZelmarinMan::deleteShareCopy()
{
    if (shareCopy_.isEmpty()) return;
    QFile::remove(shareCopy_);
    shareCopy_.clear();
}

// --- Graph life -----------------------------------------------------------------------------------

void ZelmarinMan::createManagerGraph()
{
    // Any interface the graph lacks stays null. A failed create leaves graph_ null, and
    // openContent checks graph_ and control_ for that.
    keptPosition_.reset();
    graph_ = ClassRegistry::create<IZelFilGraph>(QString::fromLatin1(ProgID_ZelFilGraph));
    control_ = graph_.query<IZelMediaControl>();
    position_ = graph_.query<IMediaPosition>();
    basicVideo_ = graph_.query<IBasicVideo>();
    basicAudio_ = graph_.query<IBasicAudio>();
    mediaEvent_ = graph_.query<IMediaEvent>();
    videoWindow_ = graph_.query<IVideoWindow>();
}

void ZelmarinMan::releaseManagerGraph()
{
    ++itemGeneration_;
    keptPosition_.reset();
    // Stop is sent only while playing or paused. The video window is hidden and given no owner
    // before it is released, so it does not stay on the host window.
    if (status_ != zmNotReady) {
        if (status_ != zmStopped && control_) control_->Stop();
        graph_.reset();
        control_.reset();
        position_.reset();
        basicVideo_.reset();
        basicAudio_.reset();
        mediaEvent_.reset();
        if (videoWindow_) {
            videoWindow_->put_Visible(0);
            videoWindow_->put_Owner(0);
        }
        videoWindow_.reset();
    }
    status_ = zmNotReady;
}

void ZelmarinMan::placeVideoWindow()
{
    const bool attach = videoWindow_ && container_;
    if (attach) {
        videoWindow_->put_Left(0);
        videoWindow_->put_Top(0);
        videoWindow_->put_WindowStyle(kClipStyles);
        videoWindow_->put_Owner(container_->videoBoxHandle());
        videoWindow_->put_MessageDrain(container_->videoBoxHandle());
    }
    // The cached video size is refreshed from the new graph first. AdjustGraphSize then sizes the
    // window with four zeroed in-out values.
    get_OriginalVideoWidth(&videoWidth_);
    get_OriginalVideoHeight(&videoHeight_);
    std::int32_t l = 0, t = 0, w = 0, h = 0;
    AdjustGraphSize(&l, &t, &w, &h);
    // Shown once it has its final size: a window shown first repaints its whole surface for
    // every size it passes through on the way.
    if (attach) videoWindow_->put_Visible(-1);
}

bool ZelmarinMan::checkVideoMatchesContent()
{
    if (!readyTest()) return false;
    RecordedVideo recorded{zmContent_->VerMajor(), zmContent_->VideoFrameRate(), zmContent_->VideoDuration(), zmContent_->VideoWidth(),
                           zmContent_->VideoHeight()};
    // Versions other than 1 and 2 record nothing to compare, so they pass.
    if (recorded.verMajor != 1 && recorded.verMajor != 2) return true;
    GraphVideo graph;
    std::int16_t rate = 0;
    get_FrameRate(&rate);
    graph.frameRate = rate;
    // Version 2 also compares the duration and size, while version 1 compares only the frame rate.
    if (recorded.verMajor == 2) {
        get_Duration(&graph.durationMs);
        get_OriginalVideoHeight(&graph.height);
        get_OriginalVideoWidth(&graph.width);
    }
    return videoMatches(recorded, graph);
}

bool ZelmarinMan::openAllowed()
{
    if (videoWndOwner_ == -1) {
        raiseManagerError(ManError::NoOwner);
        return false;
    }
    // A read lets window events run; an open started from one of them would re-enter it.
    if (readingContent_) {
        raiseManagerError(ManError::ContentHandle);
        return false;
    }
    return true;
}

// --- The content open ---------------------------------------------------------------------------

HRESULT ZelmarinMan::put_ZMFileName(QString* name)
{
    if (!name) return E_POINTER;
    // openContent's result is ignored here: failures reach the host as raised manager errors, and
    // the put always returns S_OK.
    const ComPtr<ZelmarinMan> keepAlive(this);  // handlers run during the read may release us
    if (openAllowed()) openContent(*name, {});
    return S_OK;
}

HRESULT ZelmarinMan::StartOpen(const QString& name, std::function<void()> ready)
{
    const ComPtr<ZelmarinMan> keepAlive(this);
    // A pending open is completed first so two opens never overlap. S_OK means only that the open
    // was started ahead and is now pending; a synchronous open gives S_FALSE even when it
    // succeeded.
    FinishOpen(nullptr);
    return openAllowed() && openContent(name, std::move(ready)) ? S_OK : S_FALSE;
}

HRESULT ZelmarinMan::FinishOpen(std::int32_t*)
{
    if (!pendingContent_) return S_FALSE;
    const ComPtr<ZelmarinMan> keepAlive(this);
    // The pending open is cleared before contentRendered runs, so a re-entering call finds nothing
    // left to finish. A graph without IOpenAhead leaves Init_ErrorMediaFile, which is reported as
    // NoVideoSource.
    const ContentOpen open = *std::exchange(pendingContent_, std::nullopt);
    std::int32_t result = Init_ErrorMediaFile;
    if (const auto ahead = graph_.query<IOpenAhead>()) ahead->FinishOpen(&result);
    contentRendered(open, result);
    return S_OK;
}

HRESULT ZelmarinMan::Invoke(DispId id, InvokeKind kind, Args& args, Variant* result)
{
    const ComPtr<ZelmarinMan> keepAlive(this);
    // Every dispatched call first completes an open that is still pending, so each property sees
    // the finished item.
    FinishOpen(nullptr);
    return DispatchObject::Invoke(id, kind, args, result);
}

bool ZelmarinMan::openContent(const QString& hostName, std::function<void()> ready)
{
    // The old names go to recordLeaving once the new content has been read and its video name
    // found.
    const QString oldContent = zmFileName_, oldVideo = videoFileName_;
    qCDebug(managerLog) << "open content" << hostName;

    ResolvedName resolved = resolveContentName(hostName);
    zmFileName_ = resolved.local;
    if (zmFileName_.isEmpty()) {
        raiseManagerError(ManError::ContentHandle);
        return false;
    }
    bool unwritable = false;
    const bool downloaded = isDownloadName(zmFileName_);
    if (downloaded) {
        const net::TransferResult got = net::DownloadFolder::download(zmFileName_);
        // Both names now point at the downloaded file. A name that cannot be stored goes on to the
        // read-failure path and is reported as ContentRead.
        zmFileName_ = resolved.file = got.localPath;
        // A name that cannot be stored fails like a file that cannot be read.
        unwritable = got.status == net::TransferStatus::BadName || got.status == net::TransferStatus::WriteFailed;
        if (zmFileName_.isEmpty() && !unwritable) {
            raiseManagerError(ManError::Download);
            return false;
        }
    }

    // Network content, content it led to and anything the network brought count as network
    // content, judged by the file that is read (a drive name is mapped first).
    const bool network = resolved.network || hostNetwork_ || networkLinks_ > 0 || origins_.counts(resolved.file);
    bool ok = false, read = false;
    // A host may have dropped the document (zmContent set to nothing): nothing can be read.
    if (!unwritable && zmContent_) {
        const ComPtr<zmdata::_cZmFile> document = zmContent_;  // a handler run by the read may drop it
        readingContent_ = true;
        document->SetFileName(resolved.file);
        if (failed(document->Read(&ok))) ok = false;
        readingContent_ = false;
        // The generation rises after every read attempt; graphDocument_ records the one the new
        // graph was given.
        ++documentGeneration_;
        // A handler that replaced or dropped zmContent_ during the read makes the read count as
        // failed.
        read = zmContent_ == document;
        ok = ok && read;
    }
    if (!ok) {
        // A download that is no content file is not kept under a name later links could use.
        if (read && downloaded) QFile::remove(zmFileName_);
        zmFileName_.clear();
        raiseManagerError(ManError::ContentRead);
        return false;
    }
    if (network) origins_.remember(resolved.file);

    QString video;
    if (sourceOverride_) {
        video = videoSourceName_;
        sourceOverride_ = false;
    } else {
        video = trimSpaces(zmContent_->VideoURL());
        // A name with no recognised kind is relative to the content: base "dir/" with "clip.avi"
        // gives "dir/clip.avi".
        if (!video.isEmpty() && classifyName(video) == NameKind::Other) video = resolved.base + video;
    }
    if (video.isEmpty()) {
        zmFileName_.clear();
        raiseManagerError(ManError::NoVideoSource);
        return false;
    }

    // The history entry is saved before the release, because the snapshot reads the status and
    // position of the old graph.
    recordLeaving(oldContent, oldVideo);
    releaseManagerGraph();
    createManagerGraph();
    if (!graph_ || !control_) {
        zmFileName_.clear();
        videoSourceName_.clear();
        raiseManagerError(ManError::GraphCreate);
        return false;
    }
    graph_->Set_ZmDataDispatch(zmContent_.get());
    graphDocument_ = documentGeneration_;
    const ContentOpen open{hostName, resolved.base, video, network};
    std::int32_t result = Init_ErrorMediaFile;
    // The open runs ahead only when a ready callback is given, the graph supports IOpenAhead and
    // StartOpen returns S_OK. The result then arrives through FinishOpen.
    const auto ahead = ready ? graph_.query<IOpenAhead>() : ComPtr<IOpenAhead>();
    if (ahead && ahead->StartOpen(renderName(video), std::move(ready)) == S_OK) {
        pendingContent_ = open;
        return true;
    }
    // If StartOpen refused, FinishOpen fetches its result at once.
    if (ahead)
        ahead->FinishOpen(&result);
    else
        control_->RenderFile(renderName(video), &result);
    contentRendered(open, result);
    // False here means only that no open is pending; the render may have succeeded.
    return false;
}

// The content open after the graph's render, with its ErrorCode.
void ZelmarinMan::contentRendered(const ContentOpen& open, std::int32_t result)
{
    // An old content file version is accepted like success.
    if (result != Init_Succeeded && result != Init_OldZmfFileVersion) {
        zmFileName_.clear();
        videoSourceName_.clear();
        if (const std::int16_t code = renderError(result)) raiseManagerError(code);
        return;
    }

    // The status is set first so that a mismatch can release the graph: releaseManagerGraph skips
    // the teardown while the status is zmNotReady.
    status_ = zmStopped;
    if (!checkVideoMatchesContent()) {
        raiseManagerError(ManError::VideoMismatch);
        releaseManagerGraph();
        zmFileName_.clear();
        videoSourceName_.clear();
        return;
    }
    // Links resolve against the new content only now that it is the item.
    contentBase_ = open.base;
    networkContent_ = open.network;
    hostName_ = open.hostName;
    videoFileName_.clear();
    videoSourceName_ = open.video;
    placeVideoWindow();
    // The new graph takes the current effects setting as 1 or 0.
    graph_->put_EnableAllEffects(enableEffects_ ? 1 : 0);
}

// --- The plain-video open -------------------------------------------------------------------------

HRESULT ZelmarinMan::put_VideoFileName(QString* name)
{
    if (!name) return E_POINTER;
    const ComPtr<ZelmarinMan> keepAlive(this);
    if (!openAllowed()) return S_OK;
    const QString hostName = *name;
    qCDebug(managerLog) << "open video" << hostName;
    recordLeaving(zmFileName_, videoFileName_);
    releaseManagerGraph();
    createManagerGraph();
    videoFileName_ = trimSpaces(hostName);
    std::int32_t result = Init_ErrorMediaFile;
    if (control_) control_->RenderFile(renderName(videoFileName_), &result);
    // Only Init_Succeeded is accepted here, unlike the content open, and every failure is reported
    // as GraphCreate.
    if (result != Init_Succeeded) {
        raiseManagerError(ManError::GraphCreate);
        videoFileName_.clear();
        return S_OK;
    }
    // Clearing the content name marks the item as a plain video for the history and for navigate's
    // naming.
    zmFileName_.clear();
    videoSourceName_ = videoFileName_;
    hostName_ = hostName;
    networkContent_ = hostNetwork_;
    status_ = zmStopped;
    placeVideoWindow();
    return S_OK;
}

// --- History ---------------------------------------------------------------------------------------

ZelmarinNode ZelmarinMan::snapshot(const QString& name)
{
    ZelmarinNode node;
    node.FileName = name;
    node.Status = std::int16_t(status_);
    get_Position(&node.Position);
    node.EnableEffects = enableEffects_;
    return node;
}

void ZelmarinMan::recordLeaving(const QString& oldContentName, const QString& oldVideoName)
{
    // Nothing is saved when no item is loaded, navigation is off, or navigate is running, since
    // navigate saves its own entry.
    if (status_ == zmNotReady || !allowNavigation_ || navigating_) return;
    // The name the host gave, not the local copy or download it was read from.
    const bool named = !oldContentName.isEmpty() || !oldVideoName.isEmpty();
    // An item opened without a content or video name is saved with an empty name.
    history_.save(snapshot(named ? hostName_ : QString()), true);
}

HRESULT ZelmarinMan::navigate(int step)
{
    // A negative step goes back, and a step in a direction with no entry does nothing.
    if (step < 0 ? !history_.canBack() : !history_.canForward()) return S_OK;
    const ComPtr<ZelmarinMan> keepAlive(this);
    const bool named = !zmFileName_.isEmpty() || !videoFileName_.isEmpty();
    // The current state is saved at the present index before moving, so coming back restores it.
    history_.save(snapshot(named ? hostName_ : QString()), false);
    const ZelmarinNode target = history_.entry(history_.index() + step);
    navigating_ = true;
    QString name = target.FileName;
    // A "zmf" extension reopens as content and anything else as a plain video; both opens here are
    // synchronous.
    if (fileExtensionLower(name) == QLatin1String("zmf"))
        put_ZMFileName(&name);
    else
        put_VideoFileName(&name);
    // Position and effects are restored before the status, so playing resumes from the restored
    // position.
    std::int32_t position = target.Position;
    put_Position(&position);
    bool effects = target.EnableEffects;
    put_EnableEffects(&effects);
    switch (target.Status) {
    case zmPlaying: MediaPlay(); break;
    case zmPaused: MediaPause(); break;
    case zmStopped: MediaStop(); break;
    default: break;
    }
    // The index moves only after the opens, and navigating_ keeps recordLeaving from adding
    // entries in the meantime.
    history_.setIndex(history_.index() + step);
    navigating_ = false;
    return S_OK;
}

}  // namespace zm::manager
