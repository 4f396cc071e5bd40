/*
 * Benchmark probes share one helper. Each probe reads its environment variable once into a static
 * and keeps its own atomic flag, so each line is written at most once per process, even from
 * concurrent threads.
 */
#include "platform/ui/MeasuringProbe.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>

namespace zm {

namespace {

void tellOnce(bool enabled, std::atomic_bool& told, const char* line)
{
    if (!enabled || told.exchange(true)) return;
    std::fputs(line, stderr);
    // Flushing at once lets a benchmark reading stderr time the line when it is written.
    std::fflush(stderr);
}

}  // namespace

void MeasuringProbe::framePainted()
{
    static const bool enabled = qEnvironmentVariableIsSet("ZM_FIRST_FRAME_PROBE");
    static std::atomic_bool told{false};
    tellOnce(enabled, told, "first-frame\n");
}

void MeasuringProbe::playEnded()
{
    static const bool enabled = qEnvironmentVariableIsSet("ZM_PLAY_END_PROBE");
    static std::atomic_bool told{false};
    tellOnce(enabled, told, "play-end\n");
}

}  // namespace zm
