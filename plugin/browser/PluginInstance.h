#pragma once
// One embedded content file: the browser instance it belongs to, its EMBED attributes, the
// window it subclasses and the converter that shows the content in it. The record lives in
// memory from the browser's allocator, in the instance's pdata.

#include "plugin/browser/EmbedAttributes.h"
#include "interfaces/NpApi.h"
#include "platform/ui/WindowMessages.h"

#include <memory>
#include <string>

namespace zm::npplugin {

class ZmTrojanDriver;

// The window property through which the plug-in window finds its record.
constexpr const char* kInstanceProperty = "instance->pdata";

class PluginInstance {
public:
    // Null when the browser's allocator fails.
    static PluginInstance* create(NPP npp, std::uint16_t mode, const EmbedAttributes& attributes);
    // The record behind an instance or a window; null unless it is a live record of ours, so
    // nothing else the browser or a window holds is ever taken for one (or freed as one).
    static PluginInstance* of(NPP npp);
    static PluginInstance* ofWindow(int window);
    // Clears and releases the converter, gives the window its procedure back and frees the record.
    static void destroy(PluginInstance* record);

    void setWindow(NPWindow* window);
    // Keeps the stream's URL and makes a relative video source absolute against it.
    NPError newStream(const NPStream* stream);
    // Sets up a converter and starts loading; an earlier converter is cleared and released first.
    // Its content counts as network content when the page came from the network, or when the
    // converter that asked for the stream showed network content.
    void streamAsFile();
    // The converter asks the browser to open a link: a stream it brings in comes from network
    // content when the converter's content is.
    void linkRequested();

    NPP npp() const { return npp_; }
    bool onFilePage() const;
    // Whether another live instance has a converter (has opened, or opens, its stream).
    bool othersConverting() const;
    const WindowProcedure& previousProcedure() const { return previous_; }

private:
    PluginInstance(NPP npp, std::uint16_t mode, const EmbedAttributes& attributes);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    static bool isLive(const PluginInstance* record);
    void attach(int window);
    void detach();
    void releaseConverter();

    NPWindow* window_ = nullptr;
    std::uint16_t mode_;
    int hwnd_ = 0;
    WindowProcedure previous_;
    std::shared_ptr<ZmTrojanDriver> converter_;
    NPP npp_;
    std::string url_;
    std::string videosource_;
    EmbedAttributes attributes_;
    bool networkDocument_ = false;
    bool networkLinkPending_ = false;
};

}  // namespace zm::npplugin
