#pragma once
// The position slider's drag. A left press pauses the video unless it is paused and remembers
// whether the preview ran; the release then restarts the preview through the resume timer, which
// tries every 100 ms and runs it at the first tick at which no seek is waiting.

#include <QObject>
#include <QTimer>

#include <functional>

namespace zm::maker {

class SliderDrag : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> isRunMode;    // the preview runs
        std::function<bool()> isPaused;     // the video is paused
        std::function<bool()> seekWaiting;  // a seek waits for its frame
        std::function<void()> pause;        // the Run menu's Pause
        std::function<void()> run;          // the Run menu's Run
    };
    static constexpr int kResumeIntervalMs = 100;

    explicit SliderDrag(Hooks hooks, QObject* parent = nullptr);

    void press();
    void release();
    bool dragging() const { return dragging_; }
    // The resume timer: enabled only by a release after a drag that paused the preview.
    const QTimer& resumeTimer() const { return timer_; }

private:
    void tick();

    Hooks hooks_;
    QTimer timer_;
    bool dragging_ = false;
    bool runAfterDrag_ = false;
};

}  // namespace zm::maker
