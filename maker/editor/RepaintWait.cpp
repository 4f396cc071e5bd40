/*
 * Waits on a canvas's presented-frame serial inside a nested loop, once after a seek or repeatedly
 * for the preview. dead_ refuses a second call while one is waiting, and run_ is the stop flag
 * that ComeBackToLive clears.
 */
#include "maker/editor/RepaintWait.h"

#include "maker/editor/VideoDisplay.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"

#include <utility>

namespace zm::maker {

void RepaintWait::HowToDie(Canvas* surface, int timeoutMs)
{
    surface_ = surface;
    timeoutMs_ = timeoutMs;
}

bool RepaintWait::YouAreDead(VideoDisplay* display, double position)
{
    if (dead_) return false;
    dead_ = true;
    run_ = true;
    bool shown = true;
    if (display) shown = seek(*display, position);
    else preview();
    dead_ = false;
    return shown;
}

bool RepaintWait::seek(VideoDisplay& display, double position)
{
    Canvas* canvas = display.canvas();
    if (!canvas) return false;
    const std::uint64_t before = canvas->frameSerial();
    if (failed(display.setCurrentPosition(position))) return false;
    WaitLoop loop;
    loop.wakeOn(canvas, &Canvas::framePresented);
    const QPointer<Canvas> guard(canvas);
    // The canvas may be destroyed during the nested loop, so the guard is checked again after the
    // wait. A stop request also ends the wait, and the result is then false.
    return loop.wait(bound(), [&] { return !run_ || !guard || guard->frameSerial() > before; }) && guard &&
           guard->frameSerial() > before;
}

void RepaintWait::preview()
{
    while (run_ && surface_) {
        const std::uint64_t before = surface_->frameSerial();
        WaitLoop loop;
        loop.wakeOn(surface_.data(), &Canvas::framePresented);
        // Each cycle is bounded so that the run flag is seen even when no frame comes.
        loop.wait(timeoutMs_, [&] { return !run_ || !surface_ || surface_->frameSerial() > before; });
        // A timed-out cycle or a stop skips the redraw and returns to the loop test.
        if (!run_ || !surface_ || surface_->frameSerial() == before) continue;
        Pump::run();
        emit OnRedrawHots();
    }
}

}  // namespace zm::maker
