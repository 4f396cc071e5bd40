#pragma once
// Puts a canvas's picture on its own X window, so a played frame reaches the screen without a
// copy in the process: a frame on a FramePool block goes by MIT-SHM from where it lies (the server
// reads the block), any other picture in requests of the X connection. Used only on an X display
// whose server passes shared memory by descriptor and shows 24-bit pixels as 32-bit words (the
// canvas's own format); elsewhere the canvas paints through Qt as any widget.
//
// Threads: the user-interface thread only (Qt's X connection).

#include <QImage>

#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace zm {

class X11Presenter {
public:
    // Whether the display is one this can put pictures on (the answer is kept).
    static bool available();

    X11Presenter();
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Puts `image` at the top left of `window`, done by the server when this returns (a block
    // is free to be written again). False when nothing could be put.
    bool put(std::uint32_t window, const QImage& image);
    // Server segments attached now (for tests).
    std::size_t segments() const { return segments_.size(); }

    // Segments kept attached at most: a frame's block is usually one of a few the pool reuses.
    static constexpr std::size_t kMostSegments = 4;

private:
    struct Segment {
        std::uint64_t serial = 0;  // the pool block's
        std::uint32_t id = 0;      // the server's
    };

    bool useWindow(std::uint32_t window);
    std::uint32_t segmentOf(const QImage& image);
    void dropUnmapped();
    void putInRequests(const QImage& image);
    void sync();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t gc_ = 0;
    std::vector<Segment> segments_;  // oldest first
};

}  // namespace zm
