#pragma once
// The editing window's video display control: the members, events and state numbers the window
// relies on, over one graph of the media layer whose canvas shows the frames. Setting FileName
// opens the file and later raises OpenComplete or Error; a failed open keeps the video that was
// open. An accepted seek presents exactly one frame (the canvas's serial grows by one) or fails.

#include "platform/media/FilterGraph.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace zm {
class Canvas;
}

namespace zm::maker {

class VideoDisplay : public QWidget {
    Q_OBJECT
public:
    // The 16-bit codes of the Error event.
    enum ErrorCode : std::int16_t {
        ErrorMissingFile = 3,    // no file of that name
        ErrorUndecodable = 534,  // the file cannot be decoded
        ErrorSuperseded = 600,   // another FileName was set before this open reported
        ErrorNoVideo = 613,      // the file has no picture
    };
    enum State : std::int32_t { NoMedia = -1, Stopped = 0, Paused = 1, Running = 2 };

    explicit VideoDisplay(QWidget* parent = nullptr);
    ~VideoDisplay() override;

    QString FileName() const { return fileName_; }
    // Opens `name` (the empty text unloads); OpenComplete or Error follows from the event loop.
    void setFileName(const QString& name);
    double Duration() const;
    double CurrentPosition() const;
    // Seeks (seconds). While paused or stopped the new frame is presented on the canvas.
    HRESULT setCurrentPosition(double seconds);
    std::int32_t CurrentState() const;
    double Rate() const { return rate_; }
    void setRate(double rate);
    // The media's filter graph (its IMediaControl, IMediaPosition, IBasicVideo and IVideoWindow).
    ComPtr<IUnknown> FilterGraph() const;
    HRESULT Run();
    HRESULT Pause();
    HRESULT Stop();

    // The canvas the frames are shown on (it is also the drawing surface); null without media.
    Canvas* canvas() const;
    // The video's own size in pixels (0 without media).
    QSize videoSize() const;
    double secondsPerFrame() const;

signals:
    void OpenComplete();
    void Error(std::int16_t code, const QString& description, const QString& source, bool* cancelDisplay);
    void StateChange(std::int32_t oldState, std::int32_t newState);
    void PositionChange(double oldPosition, double newPosition);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void unload();
    void setState(std::int32_t state);
    void raiseError(std::uint64_t open, std::int16_t code, const QString& description);
    void pollEvents();
    void place();

    ComPtr<IGraphBuilder> graph_;
    QString fileName_;
    std::int32_t state_ = NoMedia;
    double rate_ = 1.0;
    std::uint64_t opens_ = 0;  // numbers each FileName put, so a superseded report can be told
    class QTimer* events_ = nullptr;
};

}  // namespace zm::maker
