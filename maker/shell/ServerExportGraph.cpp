/*
 * Wraps a graph created through the class registry. It queries the graph for the media control,
 * export filter and event interfaces, and the media control for the position interface. Every
 * method checks its interface first and returns E_NOINTERFACE, 0 or nothing when that interface is
 * missing, so a graph that could not be created fails each call. The expected order is: settings
 * and file name, then MakerRenderFile, then showIn and playback with ended polled until it
 * latches, and release last.
 */
#include "maker/shell/ServerExportGraph.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/ui/WindowHandles.h"

#include <QWidget>

#include <cmath>

namespace zm::maker {

ServerExportGraph::ServerExportGraph()
{
    rmFilGraph = ClassRegistry::create<IZelFilGraph>(CLSID_ZelFilGraph.toString());
    if (!rmFilGraph) return;
    rmMediaControl = rmFilGraph.query<IZelMediaControl>();
    if (rmMediaControl) rmMediaPosition = rmMediaControl.query<IMediaPosition>();
    rmFilter = rmFilGraph.query<IAMtoRM>();
    rmMediaEvent = rmFilGraph.query<IMediaEvent>();
}

ServerExportGraph::~ServerExportGraph()
{
    release();
}

HRESULT ServerExportGraph::put_Settings(const ExportSettings& s)
{
    if (!rmFilter) return E_NOINTERFACE;
    HRESULT r = S_OK;
    // Every setter is still tried after a failure; r keeps the first failing result.
    const auto keep = [&r](HRESULT each) {
        if (failed(each) && !failed(r)) r = each;
    };
    keep(rmFilter->put_FrameRate(s.frameRate));
    keep(rmFilter->put_SpeedVsQuality(s.speedVsQuality));
    keep(rmFilter->put_AudioCodec(s.audioCodec));
    keep(rmFilter->put_Author(s.author));
    keep(rmFilter->put_Title(s.title));
    keep(rmFilter->put_Copyright(s.copyright));
    keep(rmFilter->put_RMAFilename(s.audioPath));
    keep(rmFilter->put_RMVFilename(s.videoPath));
    return r;
}

HRESULT ServerExportGraph::put_ZelmarinFilename(const QString& path)
{
    return rmFilGraph ? rmFilGraph->put_ZelmarinFilename(path) : E_NOINTERFACE;
}

std::int32_t ServerExportGraph::MakerRenderFile(const QString& video)
{
    // A graph that could not be made, or a call that failed outright, is a failed build too.
    std::int32_t code = -1;
    // On failure a code left at 0 becomes -1, so a failed build never returns 0. The video window
    // is queried only after the render call succeeds, so showIn does nothing before that.
    if (!rmMediaControl || !rmFilter || failed(rmMediaControl->MakerRenderFile(video, &code))) return code == 0 ? -1 : code;
    rmVideoWindow = rmFilGraph.query<IVideoWindow>();
    return code;
}

void ServerExportGraph::showIn(QWidget* preview)
{
    if (!rmVideoWindow || !preview) return;
    constexpr std::int32_t kClipChildrenAndSiblings = 0x6000000;
    rmVideoWindow->put_WindowStyle(kClipChildrenAndSiblings);
    rmVideoWindow->put_Left(0);
    rmVideoWindow->put_Top(0);
    rmVideoWindow->put_Width(preview->width());
    rmVideoWindow->put_Height(preview->height());
    rmVideoWindow->put_Owner(WindowHandles::registerWidget(preview));
}

double ServerExportGraph::Duration()
{
    REFTIME length = 0;
    // A missing interface or a failed query reports a length of 0.
    if (!rmMediaPosition || failed(rmMediaPosition->get_Duration(&length))) return 0;
    return length;
}

HRESULT ServerExportGraph::put_CurrentPosition(double seconds)
{
    return rmMediaPosition ? rmMediaPosition->put_CurrentPosition(seconds) : E_NOINTERFACE;
}

HRESULT ServerExportGraph::Run()
{
    return rmMediaControl ? rmMediaControl->Run() : E_NOINTERFACE;
}

HRESULT ServerExportGraph::Pause()
{
    return rmMediaControl ? rmMediaControl->Pause() : E_NOINTERFACE;
}

HRESULT ServerExportGraph::Stop()
{
    return rmMediaControl ? rmMediaControl->Stop() : E_NOINTERFACE;
}

void ServerExportGraph::GetState(std::int32_t msTimeout)
{
    OAFilterState state = State_Stopped;
    if (rmMediaControl) rmMediaControl->GetState(msTimeout, &state);
}

std::int32_t ServerExportGraph::Positon()
{
    std::int32_t ms = 0;
    if (rmFilter) rmFilter->get_Positon(&ms);
    return ms;
}

bool ServerExportGraph::ended()
{
    std::int32_t code = 0;
    LONG_PTR p1 = 0;
    LONG_PTR p2 = 0;
    // Drains the queued events without waiting (timeout 0) and frees each one's parameters. Once a
    // completion or abort event is seen, ended_ stays true and later calls read no more events.
    while (!ended_ && rmMediaEvent && succeeded(rmMediaEvent->GetEvent(&code, &p1, &p2, 0))) {
        rmMediaEvent->FreeEventParams(code, p1, p2);
        ended_ = code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT;
    }
    return ended_;
}

void ServerExportGraph::release()
{
    // The video window is hidden and detached from its owner before all pointers are dropped.
    // Running release twice is harmless, since the destructor calls it again.
    if (rmVideoWindow) {
        rmVideoWindow->put_Visible(0);
        rmVideoWindow->put_Owner(0);
    }
    rmVideoWindow = {};
    rmFilter = {};
    rmMediaEvent = {};
    rmMediaControl = {};
    rmMediaPosition = {};
    rmFilGraph = {};
}

}  // namespace zm::maker
