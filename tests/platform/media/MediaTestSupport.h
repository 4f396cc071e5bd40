#pragma once
// A graph opened on a generated clip, with the waits the media tests share.

#include "platform/media/FilterGraph.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QImage>
#include <QString>

#include <vector>

namespace zm::test {

// The clip's path, generated once into the test-media cache; empty (with a test failure) when it cannot be made.
QString clipPath(const mediagen::ClipSpec& clipSpec);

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
    // Runs the graph until `count` more frames were presented (or a generous bound passed), pauses
    // it and returns the numbers read from those frames, in the order presented.
    std::vector<int> runAndRead(std::size_t count);

private:
    ComPtr<IGraphBuilder> graph_;
    HRESULT result_ = E_FAIL;
};

}  // namespace zm::test
