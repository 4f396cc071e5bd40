#pragma once
// Types, result codes and event codes of the media layer, with the values the system's
// callers compare against (the DirectShow numbers).

#include "platform/automation/Types.h"

#include <cstdint>

namespace zm {

// Seconds, as IMediaPosition counts.
using REFTIME = double;
// 100-nanosecond units, as IMediaSeeking and the sample times count.
using REFERENCE_TIME = std::int64_t;
// A window handle of the handle registry.
using OAHWND = std::intptr_t;
using OAEVENT = std::intptr_t;
using LONG_PTR = std::intptr_t;

enum OAFilterState : std::int32_t { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
enum PIN_DIRECTION : std::int32_t { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

// Media event codes.
constexpr std::int32_t EC_COMPLETE = 0x01;
constexpr std::int32_t EC_USERABORT = 0x02;
constexpr std::int32_t EC_ERRORABORT = 0x03;
constexpr std::int32_t EC_REPAINT = 0x05;
constexpr std::int32_t EC_VIDEO_SIZE_CHANGED = 0x0A;
constexpr std::int32_t EC_PAUSED = 0x0E;

// IMediaSeeking capabilities.
constexpr std::uint32_t AM_SEEKING_CanSeekAbsolute = 0x1;
constexpr std::uint32_t AM_SEEKING_CanSeekForwards = 0x2;
constexpr std::uint32_t AM_SEEKING_CanSeekBackwards = 0x4;
constexpr std::uint32_t AM_SEEKING_CanGetCurrentPos = 0x8;
constexpr std::uint32_t AM_SEEKING_CanGetStopPos = 0x10;
constexpr std::uint32_t AM_SEEKING_CanGetDuration = 0x20;
// IMediaSeeking position flags.
constexpr std::uint32_t AM_SEEKING_NoPositioning = 0x0;
constexpr std::uint32_t AM_SEEKING_AbsolutePositioning = 0x1;
constexpr std::uint32_t AM_SEEKING_RelativePositioning = 0x2;
constexpr std::uint32_t AM_SEEKING_IncrementalPositioning = 0x3;
constexpr std::uint32_t AM_SEEKING_PositioningBitsMask = 0x3;

// DirectShow's stock Infinite Pin Tee (ElementFilter::createStock).
constexpr Guid CLSID_InfTee = Guid::parse("022B8142-0946-11CF-BCB1-444553540000");

// The only time format here: 100-nanosecond media time.
constexpr Guid TIME_FORMAT_MEDIA_TIME = Guid::parse("7B785574-8C82-11CF-BC0C-00AA00AC74F6");

constexpr HRESULT VFW_S_STATE_INTERMEDIATE = 0x00040237;
constexpr HRESULT VFW_E_NOT_CONNECTED = hr(0x80040209);
constexpr HRESULT VFW_E_NOT_FOUND = hr(0x80040216);
constexpr HRESULT VFW_E_CANNOT_RENDER = hr(0x80040218);
constexpr HRESULT VFW_E_WRONG_STATE = hr(0x80040227);
constexpr HRESULT VFW_E_TIMEOUT = hr(0x8004022E);
constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = hr(0x80040240);

}  // namespace zm
