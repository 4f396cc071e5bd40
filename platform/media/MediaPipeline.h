#pragma once
// The GStreamer engine of a filter graph: builds the pipeline for a URI, prerolls it, drives its
// state, positions frame-exactly and hands each new frame to the user-interface thread.
// Called on the user-interface thread; GStreamer's threads only post frames and events.

#include "platform/media/FrameTiming.h"
#include "platform/media/MediaEventQueue.h"
#include "platform/media/MediaTypes.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

typedef struct _GstElement GstElement;

namespace zm {

class MediaPipeline : public QObject {
    Q_OBJECT

public:
    struct Setup {
        QString audioSink = QStringLiteral("autoaudiosink");  // factory used without audio renderer
        std::vector<GstElement*> videoFilters;                 // borrowed; between BGRx (or BGR) and the sink, in order
        std::vector<GstElement*> videoRenderers;               // borrowed; fed beside our own video sink
        GstElement* audioRenderer = nullptr;                   // borrowed
        GstElement* tee = nullptr;  // borrowed; after the filters, the branch point of the sink and renderers
        int prerollTimeoutMs = 10000;
    };
    struct StreamInfo {
        bool hasVideo = false;
        bool hasAudio = false;
        int width = 0;
        int height = 0;
        FrameTiming timing;          // frame rate and duration
        std::int64_t duration = -1;  // ns, -1 when unknown
        bool seekable = false;
    };

    // Initialises GStreamer (its plug-in registry read), as the first pipeline would; any thread,
    // any number of times. A program may call it ahead on a worker thread.
    static void initialise();

    explicit MediaPipeline(QObject* parent = nullptr);
    ~MediaPipeline() override;

    // Builds and prerolls the pipeline for a URI (file:// for local files). On failure the
    // pipeline is gone again, an EC_ERRORABORT is queued and the result says why.
    HRESULT open(const QString& uri, const Setup& setup);
    // The same open in two stages: startOpen builds the pipeline and leaves it prerolling on the
    // streaming threads (S_OK), or fails at once as open would; `ready` then comes on this
    // thread once finishOpen will not wait (prerolled, failed or timed out). finishOpen ends it
    // as open would, S_FALSE when none is pending. Every other call ends a pending open first.
    HRESULT startOpen(const QString& uri, const Setup& setup, std::function<void()> ready = {});
    HRESULT finishOpen();
    bool isOpen() const;
    const StreamInfo& info() const;
    // The error text of the last failure (for error info).
    QString lastError() const;

    HRESULT run();
    HRESULT pause();
    // Paused, keeping position and frame, and marked stopped.
    HRESULT stop();
    OAFilterState state() const;
    // Waits up to timeoutMs for the last state change to settle; false while it is under way.
    bool waitSettled(int timeoutMs);

    // Frame-exact position put (ns): shows the frame containing t + 1 ms, clamped to the last.
    HRESULT setPosition(std::int64_t t);
    // While paused the start of the frame shown; while running the pipeline position, never
    // before the frame shown (ns).
    std::int64_t position();
    HRESULT setStopTime(std::int64_t t);  // < 0: to the end
    std::int64_t stopTime() const;
    HRESULT setRate(double rate);
    double rate() const;
    // Linear volume 0..1 and panorama -1..1 of the audio branch; E_NOTIMPL without audio.
    HRESULT setVolume(double linear);
    HRESULT setBalance(double pan);

    MediaEventQueue& events();
    GstElement* pipeline() const;
    // Frames handed to the user-interface thread so far, less those a positioning dropped
    // before they arrived.
    std::uint64_t framesPresented() const;
    // The size the frames are shown at: each played frame comes scaled to it as well, made on the
    // video sink's thread (any thread).
    void setShownSize(QSize size);

signals:
    // On the user-interface thread, once for each new frame shown (BGRx as QImage::Format_RGB32);
    // atSize is the frame scaled to the size shown when it was made on its way, else null.
    void framePresented(const QImage& frame, qint64 streamTime, const QImage& atSize);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace zm
