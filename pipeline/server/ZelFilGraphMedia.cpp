// The media interfaces of ZelFilGraph, forwarded member by member to the graph's own.

#include "pipeline/server/ZelFilGraph.h"

namespace zm::pipeline {

// Each method in this file tests one interface pointer of the graph and forwards its arguments to
// it unchanged. When that pointer is null, the method returns ZEL_E_NO_GRAPH and leaves any out
// parameter untouched. The event calls that follow go to event_.
HRESULT ZelFilGraph::GetEventHandle(OAEVENT* handle)
{
    return event_ ? event_->GetEventHandle(handle) : ZEL_E_NO_GRAPH;
}

// The timeout and the three out pointers are handed to event_ as given, so how long the call
// blocks and what fills code, param1 and param2 are decided there.
HRESULT ZelFilGraph::GetEvent(std::int32_t* code, LONG_PTR* param1, LONG_PTR* param2, std::int32_t msTimeout)
{
    return event_ ? event_->GetEvent(code, param1, param2, msTimeout) : ZEL_E_NO_GRAPH;
}

// The wait happens inside event_, and evCode is filled there; with no event_ the call returns at
// once.
HRESULT ZelFilGraph::WaitForCompletion(std::int32_t msTimeout, std::int32_t* evCode)
{
    return event_ ? event_->WaitForCompletion(msTimeout, evCode) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::CancelDefaultHandling(std::int32_t code)
{
    return event_ ? event_->CancelDefaultHandling(code) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::RestoreDefaultHandling(std::int32_t code)
{
    return event_ ? event_->RestoreDefaultHandling(code) : ZEL_E_NO_GRAPH;
}

// The code and both parameter values go to event_ exactly as the caller passes them, with no check
// here that they came from GetEvent.
HRESULT ZelFilGraph::FreeEventParams(std::int32_t code, LONG_PTR param1, LONG_PTR param2)
{
    return event_ ? event_->FreeEventParams(code, param1, param2) : ZEL_E_NO_GRAPH;
}

// From here through CanSeekBackward the calls go to position_. REFTIME values pass through with no
// conversion or range check in this class.
HRESULT ZelFilGraph::get_Duration(REFTIME* length)
{
    return position_ ? position_->get_Duration(length) : ZEL_E_NO_GRAPH;
}

// A new position is not clamped against get_Duration here; position_ alone accepts or refuses it.
HRESULT ZelFilGraph::put_CurrentPosition(REFTIME time)
{
    return position_ ? position_->put_CurrentPosition(time) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_CurrentPosition(REFTIME* time)
{
    return position_ ? position_->get_CurrentPosition(time) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_StopTime(REFTIME* time)
{
    return position_ ? position_->get_StopTime(time) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_StopTime(REFTIME time)
{
    return position_ ? position_->put_StopTime(time) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_PrerollTime(REFTIME* time)
{
    return position_ ? position_->get_PrerollTime(time) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_PrerollTime(REFTIME time)
{
    return position_ ? position_->put_PrerollTime(time) : ZEL_E_NO_GRAPH;
}

// The rate is passed as given, so position_ decides whether to accept zero or negative rates.
HRESULT ZelFilGraph::put_Rate(double rate)
{
    return position_ ? position_->put_Rate(rate) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Rate(double* rate)
{
    return position_ ? position_->get_Rate(rate) : ZEL_E_NO_GRAPH;
}

// The flag is written by position_ only; with no position_ it keeps whatever the caller put there.
HRESULT ZelFilGraph::CanSeekForward(std::int32_t* canSeek)
{
    return position_ ? position_->CanSeekForward(canSeek) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::CanSeekBackward(std::int32_t* canSeek)
{
    return position_ ? position_->CanSeekBackward(canSeek) : ZEL_E_NO_GRAPH;
}

// Volume and balance go to audio_. Each pointer is tested on its own, so audio_ can be null while
// video_ or window_ still answer.
HRESULT ZelFilGraph::put_Volume(std::int32_t volume)
{
    return audio_ ? audio_->put_Volume(volume) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Volume(std::int32_t* volume)
{
    return audio_ ? audio_->get_Volume(volume) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_Balance(std::int32_t balance)
{
    return audio_ ? audio_->put_Balance(balance) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Balance(std::int32_t* balance)
{
    return audio_ ? audio_->get_Balance(balance) : ZEL_E_NO_GRAPH;
}

// Frame timing, bit rates, video size and the source and destination rectangles go to video_.
HRESULT ZelFilGraph::get_AvgTimePerFrame(REFTIME* time)
{
    return video_ ? video_->get_AvgTimePerFrame(time) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_BitRate(std::int32_t* rate)
{
    return video_ ? video_->get_BitRate(rate) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_BitErrorRate(std::int32_t* rate)
{
    return video_ ? video_->get_BitErrorRate(rate) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_VideoWidth(std::int32_t* width)
{
    return video_ ? video_->get_VideoWidth(width) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_VideoHeight(std::int32_t* height)
{
    return video_ ? video_->get_VideoHeight(height) : ZEL_E_NO_GRAPH;
}

// The single-edge setters and getters each forward one value. Combining them into a rectangle is
// left to video_.
HRESULT ZelFilGraph::put_SourceLeft(std::int32_t v)
{
    return video_ ? video_->put_SourceLeft(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_SourceLeft(std::int32_t* v)
{
    return video_ ? video_->get_SourceLeft(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_SourceWidth(std::int32_t v)
{
    return video_ ? video_->put_SourceWidth(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_SourceWidth(std::int32_t* v)
{
    return video_ ? video_->get_SourceWidth(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_SourceTop(std::int32_t v)
{
    return video_ ? video_->put_SourceTop(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_SourceTop(std::int32_t* v)
{
    return video_ ? video_->get_SourceTop(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_SourceHeight(std::int32_t v)
{
    return video_ ? video_->put_SourceHeight(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_SourceHeight(std::int32_t* v)
{
    return video_ ? video_->get_SourceHeight(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_DestinationLeft(std::int32_t v)
{
    return video_ ? video_->put_DestinationLeft(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_DestinationLeft(std::int32_t* v)
{
    return video_ ? video_->get_DestinationLeft(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_DestinationWidth(std::int32_t v)
{
    return video_ ? video_->put_DestinationWidth(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_DestinationWidth(std::int32_t* v)
{
    return video_ ? video_->get_DestinationWidth(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_DestinationTop(std::int32_t v)
{
    return video_ ? video_->put_DestinationTop(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_DestinationTop(std::int32_t* v)
{
    return video_ ? video_->get_DestinationTop(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_DestinationHeight(std::int32_t v)
{
    return video_ ? video_->put_DestinationHeight(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_DestinationHeight(std::int32_t* v)
{
    return video_ ? video_->get_DestinationHeight(v) : ZEL_E_NO_GRAPH;
}

// All four values reach video_ in one call rather than as four put_ calls, so video_ sees the
// whole rectangle at once.
HRESULT ZelFilGraph::SetSourcePosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    return video_ ? video_->SetSourcePosition(left, top, width, height) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::GetSourcePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    return video_ ? video_->GetSourcePosition(left, top, width, height) : ZEL_E_NO_GRAPH;
}

// Takes no arguments; what the default rectangle is comes from video_.
HRESULT ZelFilGraph::SetDefaultSourcePosition()
{
    return video_ ? video_->SetDefaultSourcePosition() : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::SetDestinationPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    return video_ ? video_->SetDestinationPosition(left, top, width, height) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::GetDestinationPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    return video_ ? video_->GetDestinationPosition(left, top, width, height) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::SetDefaultDestinationPosition()
{
    return video_ ? video_->SetDefaultDestinationPosition() : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::GetVideoSize(std::int32_t* width, std::int32_t* height)
{
    return video_ ? video_->GetVideoSize(width, height) : ZEL_E_NO_GRAPH;
}

// start, count and the palette buffer reach video_ unchecked, and retrieved reports what video_
// wrote.
HRESULT ZelFilGraph::GetVideoPaletteEntries(std::int32_t start, std::int32_t count, std::int32_t* retrieved, std::int32_t* palette)
{
    return video_ ? video_->GetVideoPaletteEntries(start, count, retrieved, palette) : ZEL_E_NO_GRAPH;
}

// bufferSize and image are passed straight on, so the buffer-size protocol belongs to video_.
HRESULT ZelFilGraph::GetCurrentImage(std::int32_t* bufferSize, std::int32_t* image)
{
    return video_ ? video_->GetCurrentImage(bufferSize, image) : ZEL_E_NO_GRAPH;
}

// The answer is the returned HRESULT itself, so when video_ is null the caller receives
// ZEL_E_NO_GRAPH in place of a yes or no.
HRESULT ZelFilGraph::IsUsingDefaultSource()
{
    return video_ ? video_->IsUsingDefaultSource() : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::IsUsingDefaultDestination()
{
    return video_ ? video_->IsUsingDefaultDestination() : ZEL_E_NO_GRAPH;
}

// From here on the window calls go to window_. The caption is passed by const reference, and
// get_Caption writes into a QString the caller owns.
HRESULT ZelFilGraph::put_Caption(const QString& caption)
{
    return window_ ? window_->put_Caption(caption) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Caption(QString* caption)
{
    return window_ ? window_->get_Caption(caption) : ZEL_E_NO_GRAPH;
}

// Style values are plain int32 bit sets forwarded without masking or validation.
HRESULT ZelFilGraph::put_WindowStyle(std::int32_t style)
{
    return window_ ? window_->put_WindowStyle(style) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_WindowStyle(std::int32_t* style)
{
    return window_ ? window_->get_WindowStyle(style) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_WindowStyleEx(std::int32_t style)
{
    return window_ ? window_->put_WindowStyleEx(style) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_WindowStyleEx(std::int32_t* style)
{
    return window_ ? window_->get_WindowStyleEx(style) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_AutoShow(std::int32_t autoShow)
{
    return window_ ? window_->put_AutoShow(autoShow) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_AutoShow(std::int32_t* autoShow)
{
    return window_ ? window_->get_AutoShow(autoShow) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_WindowState(std::int32_t state)
{
    return window_ ? window_->put_WindowState(state) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_WindowState(std::int32_t* state)
{
    return window_ ? window_->get_WindowState(state) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_BackgroundPalette(std::int32_t v)
{
    return window_ ? window_->put_BackgroundPalette(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_BackgroundPalette(std::int32_t* v)
{
    return window_ ? window_->get_BackgroundPalette(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_Visible(std::int32_t visible)
{
    return window_ ? window_->put_Visible(visible) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Visible(std::int32_t* visible)
{
    return window_ ? window_->get_Visible(visible) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_Left(std::int32_t v)
{
    return window_ ? window_->put_Left(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Left(std::int32_t* v)
{
    return window_ ? window_->get_Left(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_Width(std::int32_t v)
{
    return window_ ? window_->put_Width(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Width(std::int32_t* v)
{
    return window_ ? window_->get_Width(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_Top(std::int32_t v)
{
    return window_ ? window_->put_Top(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Top(std::int32_t* v)
{
    return window_ ? window_->get_Top(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_Height(std::int32_t v)
{
    return window_ ? window_->put_Height(v) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Height(std::int32_t* v)
{
    return window_ ? window_->get_Height(v) : ZEL_E_NO_GRAPH;
}

// Owner and message-drain handles are OAHWND values passed on unchanged.
HRESULT ZelFilGraph::put_Owner(OAHWND owner)
{
    return window_ ? window_->put_Owner(owner) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_Owner(OAHWND* owner)
{
    return window_ ? window_->get_Owner(owner) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_MessageDrain(OAHWND drain)
{
    return window_ ? window_->put_MessageDrain(drain) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_MessageDrain(OAHWND* drain)
{
    return window_ ? window_->get_MessageDrain(drain) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_BorderColor(std::int32_t* colour)
{
    return window_ ? window_->get_BorderColor(colour) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_BorderColor(std::int32_t colour)
{
    return window_ ? window_->put_BorderColor(colour) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_FullScreenMode(std::int32_t* mode)
{
    return window_ ? window_->get_FullScreenMode(mode) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::put_FullScreenMode(std::int32_t mode)
{
    return window_ ? window_->put_FullScreenMode(mode) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::SetWindowForeground(std::int32_t focus)
{
    return window_ ? window_->SetWindowForeground(focus) : ZEL_E_NO_GRAPH;
}

// The window message is forwarded with its wParam and lParam as LONG_PTR, unchanged.
HRESULT ZelFilGraph::NotifyOwnerMessage(OAHWND window, std::int32_t message, LONG_PTR wParam, LONG_PTR lParam)
{
    return window_ ? window_->NotifyOwnerMessage(window, message, wParam, lParam) : ZEL_E_NO_GRAPH;
}

// Like SetSourcePosition, all four values reach window_ in one call.
HRESULT ZelFilGraph::SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    return window_ ? window_->SetWindowPosition(left, top, width, height) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::GetWindowPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    return window_ ? window_->GetWindowPosition(left, top, width, height) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::GetMinIdealImageSize(std::int32_t* width, std::int32_t* height)
{
    return window_ ? window_->GetMinIdealImageSize(width, height) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::GetMaxIdealImageSize(std::int32_t* width, std::int32_t* height)
{
    return window_ ? window_->GetMaxIdealImageSize(width, height) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::GetRestorePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    return window_ ? window_->GetRestorePosition(left, top, width, height) : ZEL_E_NO_GRAPH;
}

// The hide flag is an int32 passed as is; IsCursorHidden reads it back through window_.
HRESULT ZelFilGraph::HideCursor(std::int32_t hide)
{
    return window_ ? window_->HideCursor(hide) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::IsCursorHidden(std::int32_t* hidden)
{
    return window_ ? window_->IsCursorHidden(hidden) : ZEL_E_NO_GRAPH;
}

}  // namespace zm::pipeline
