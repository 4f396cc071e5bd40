#pragma once
// A graph opened on a generated clip, with the waits the media tests share.

#include "platform/media/FilterGraph.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>

#include <gst/gst.h>

#include <memory>
#include <mutex>
#include <vector>

namespace zm::test {

// The clip's path, generated once into the test-media cache; empty (with a test failure) when it cannot be made.
QString clipPath(const mediagen::ClipSpec& clipSpec);

// The numbers of the frames that reach a pipeline's video sink, in the order they arrive, read on
// the sink's streaming thread: the playing itself, whatever the window then shows of it (a window
// thread that is behind gets only the newest of the frames that came meanwhile).
class PlayedFrames {
public:
    explicit PlayedFrames(GstElement* pipeline);
    ~PlayedFrames();
    PlayedFrames(const PlayedFrames&) = delete;
    PlayedFrames& operator=(const PlayedFrames&) = delete;

    bool attached() const { return pad_ != nullptr; }
    std::vector<int> numbers() const;
    // When each arrived (ms, from the log's start).
    std::vector<qint64> times() const;
    // Waits (bounded, handling events) until `count` frames arrived.
    bool waitFor(std::size_t count, int timeoutMs = 10000) const;

private:
    // Shared with the probe, which may still be running on the streaming thread when it is removed.
    struct Log {
        QElapsedTimer clock;
        std::mutex mutex;
        std::vector<int> numbers;
        std::vector<qint64> times;
    };
    static GstPadProbeReturn arrived(GstPad* pad, GstPadProbeInfo* info, gpointer log);

    GstPad* pad_ = nullptr;
    gulong probe_ = 0;
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

class OpenGraph {
public:
    // Builds a graph with a synchronised fake audio sink and renders the file; check ok().
    explicit OpenGraph(const QString& file);

    bool ok() const { return result_ == S_OK; }
    HRESULT result() const { return result_; }
    template <class I>
    ComPtr<I> as() const { return graph_.query<I>(); }
    ComPtr<IMediaGraph> media() const { return as<IMediaGraph>(); }

    // Waits (bounded) until every frame the pipeline delivered has been presented on the canvas.
    bool waitPresented(int timeoutMs = 5000);
    // Puts the position (seconds) and returns the frame number read from the presented frame.
    int showAt(double seconds);
    // The frame number shown now; -1 when unreadable.
    int shownNumber();
    // Holds the user-interface thread up, handling no events, until the running graph's position
    // reached `seconds` (or a bound passed), as a loaded machine would; false on the bound.
    bool holdUntilPlayed(double seconds, int timeoutMs = 10000);
    // Runs the graph until `count` more frames were played (or a generous bound passed), pauses
    // it and returns the numbers read from those frames, in the order played.
    std::vector<int> runAndRead(std::size_t count);

private:
    ComPtr<IGraphBuilder> graph_;
    HRESULT result_ = E_FAIL;
};

}  // namespace zm::test
