/*
 * Writes "first-frame" to stderr on the first call, and only when ZM_FIRST_FRAME_PROBE is set; the
 * atomic exchange lets just one of several concurrent painters write it.
 */
#include "platform/ui/FirstFrameProbe.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>

namespace zm {

void FirstFrameProbe::framePainted()
{
    static const bool enabled = qEnvironmentVariableIsSet("ZM_FIRST_FRAME_PROBE");
    static std::atomic_bool told{false};
    if (!enabled || told.exchange(true)) return;
    std::fputs("first-frame\n", stderr);
    std::fflush(stderr);
}

}  // namespace zm
