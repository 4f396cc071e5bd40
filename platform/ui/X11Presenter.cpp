#include "platform/ui/X11Presenter.h"

#include "platform/ui/FramePool.h"

#include <QGuiApplication>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace zm {
namespace {

template <typename T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

xcb_connection_t* qtConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// MIT-SHM from 1.2 on takes a segment by descriptor; the server stores 24-bit pixels in 32-bit
// words, least significant byte first (blue, green, red, pad: Format_RGB32 in memory).
bool serverTakes(xcb_connection_t* c)
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return false;
    const Reply<xcb_shm_query_version_reply_t> version(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 2)) return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == 24) return it.data->bits_per_pixel == 32;
    return false;
}

bool isBgrx(xcb_connection_t* c, xcb_visualid_t visual)
{
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(c)); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth))
            for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return depth.data->depth == 24 && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000
                           && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    return false;
}

}  // namespace

bool X11Presenter::available()
{
    static const bool yes = [] {
        // Qt's own switch for displays whose shared memory does not work though offered.
        if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) return false;
        xcb_connection_t* c = qtConnection();
        return c && qGuiApp->devicePixelRatio() == 1.0 && serverTakes(c);
    }();
    return yes;
}

X11Presenter::X11Presenter() : connection_(available() ? qtConnection() : nullptr) {}

X11Presenter::~X11Presenter()
{
    // The connection goes with the application; what the server held goes with it.
    if (!connection_ || qtConnection() != connection_) return;
    if (gc_) xcb_free_gc(connection_, gc_);
    for (const Segment& s : segments_) xcb_shm_detach(connection_, s.id);
    xcb_flush(connection_);
}

bool X11Presenter::put(std::uint32_t window, const QImage& picture)
{
    if (!connection_ || picture.isNull() || !useWindow(window)) return false;
    const QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGB32);
    const std::uint32_t segment = image.bytesPerLine() == image.width() * 4 ? segmentOf(image) : 0;
    if (segment) {
        const auto w = std::uint16_t(image.width()), h = std::uint16_t(image.height());
        xcb_shm_put_image(connection_, window, gc_, w, h, 0, 0, w, h, 0, 0, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
        sync();  // the server has read the block before its frame can be let go and the block reused
    } else {
        putInRequests(image);
    }
    return true;
}

// A new window (the canvas's native window is made again when it moves to another parent) takes
// a graphics context of its own, once its depth and pixel layout are known to be ours.
bool X11Presenter::useWindow(std::uint32_t window)
{
    if (window == window_ && gc_) return true;
    if (gc_) xcb_free_gc(connection_, gc_);
    gc_ = 0;
    window_ = 0;
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!attributes || !geometry || geometry->depth != 24 || !isBgrx(connection_, attributes->visual)) return false;
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    window_ = window;
    return true;
}

// The server's segment for the pool block the image lies on, attached on first use; 0 when the
// image is not on a block or the server refused it.
std::uint32_t X11Presenter::segmentOf(const QImage& image)
{
    FramePool::Shared shared;
    if (!FramePool::share(image, shared)) return 0;
    const auto known = std::find_if(segments_.begin(), segments_.end(), [&](const Segment& s) { return s.serial == shared.serial; });
    if (known != segments_.end()) {
        const Segment s = *known;
        segments_.erase(known);
        segments_.push_back(s);
        close(shared.fd);
        return s.id;
    }
    dropUnmapped();
    while (segments_.size() >= kMostSegments) {
        xcb_shm_detach(connection_, segments_.front().id);
        segments_.erase(segments_.begin());
    }
    Segment s{shared.serial, xcb_generate_id(connection_)};
    // The connection sends the descriptor and closes it.
    const std::unique_ptr<xcb_generic_error_t, FreeReply<xcb_generic_error_t>> error(
        xcb_request_check(connection_, xcb_shm_attach_fd_checked(connection_, s.id, shared.fd, 1)));
    if (error) return 0;
    segments_.push_back(s);
    return s.id;
}

// A block the pool has unmapped is still held by the server while its segment stays attached.
void X11Presenter::dropUnmapped()
{
    const auto gone = std::remove_if(segments_.begin(), segments_.end(), [this](const Segment& s) {
        if (FramePool::mapped(s.serial)) return false;
        xcb_shm_detach(connection_, s.id);
        return true;
    });
    segments_.erase(gone, segments_.end());
}

// Rows in as many requests as the server's request size needs.
void X11Presenter::putInRequests(const QImage& picture)
{
    const QImage image = picture.bytesPerLine() == picture.width() * 4 ? picture : picture.copy();
    const std::size_t stride = std::size_t(image.width()) * 4;
    const std::size_t room = std::size_t(xcb_get_maximum_request_length(connection_)) * 4 - 64;
    const int rows = std::max(1, int(room / stride));
    for (int y = 0; y < image.height(); y += rows) {
        const int n = std::min(rows, image.height() - y);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(image.width()), std::uint16_t(n), 0,
                      std::int16_t(y), 0, 24, std::uint32_t(stride * std::size_t(n)), image.constScanLine(y));
    }
    xcb_flush(connection_);
}

void X11Presenter::sync()
{
    const Reply<xcb_get_input_focus_reply_t> reply(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace zm
