#pragma once
// The editing window's repaint wait: a seek waits until the canvas has presented the frame that
// follows it, and the run-mode preview redraws the hotspots after each presented frame until it
// is told to stop. Driven by the canvas's presented-frame serial in a nested event loop; every
// wait is bounded (the time-out once enabled, a longer bound before), so a frame that never
// comes cannot hang the window.

#include <QObject>
#include <QPointer>

#include <cstdint>

namespace zm {
class Canvas;
}

namespace zm::maker {

class VideoDisplay;

class RepaintWait : public QObject {
    Q_OBJECT
public:
    // How long a seek waits while the time-out is not enabled (before the first Pause).
    static constexpr int kUnarmedBoundMs = 5000;

    bool IsDead() const { return dead_; }
    bool TimeoutEnabled() const { return timeoutEnabled_; }
    void ToggleTimeOut(bool enabled) { timeoutEnabled_ = enabled; }

    // Binds the wait to the surface the frames are presented on, with its time-out (ms).
    void HowToDie(Canvas* surface, int timeoutMs);
    // With a display: seeks it to `position` and waits for the frame that follows; true when it
    // was presented, false when the seek was refused, timed out, or another wait runs (then
    // nothing is done). Without one: the preview loop, raising OnRedrawHots after each presented
    // frame until ComeBackToLive.
    bool YouAreDead(VideoDisplay* display, double position);
    void ComeBackToLive() { run_ = false; }

signals:
    void OnRedrawHots();

private:
    int bound() const { return timeoutEnabled_ ? timeoutMs_ : kUnarmedBoundMs; }
    bool seek(VideoDisplay& display, double position);
    void preview();

    QPointer<Canvas> surface_;
    int timeoutMs_ = 500;
    bool dead_ = false;
    bool run_ = false;
    bool timeoutEnabled_ = false;
};

}  // namespace zm::maker
