#include "maker/editor/SliderDrag.h"

#include <utility>

namespace zm::maker {

SliderDrag::SliderDrag(Hooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks))
{
    timer_.setInterval(kResumeIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SliderDrag::tick);
}

void SliderDrag::press()
{
    if (dragging_) return;
    runAfterDrag_ = hooks_.isRunMode();
    if (!hooks_.isPaused()) hooks_.pause();
    dragging_ = true;
}

void SliderDrag::release()
{
    if (std::exchange(runAfterDrag_, false)) timer_.start();
    dragging_ = false;
}

void SliderDrag::tick()
{
    // A seek still waiting for its frame: the next tick tries again.
    if (hooks_.seekWaiting()) return;
    timer_.stop();
    hooks_.run();
}

}  // namespace zm::maker
