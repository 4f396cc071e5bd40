#include "plugin/browser/PluginInstance.h"

#include "plugin/browser/Browser.h"
#include "plugin/browser/PageRules.h"
#include "plugin/browser/PluginWindow.h"
#include "plugin/browser/ZmTrojanDriver.h"

#include <cstring>
#include <new>
#include <set>
#include <utility>

namespace zm::npplugin {

namespace {

std::set<const PluginInstance*>& liveRecords()
{
    static std::set<const PluginInstance*> records;
    return records;
}

int handleOf(const NPWindow* window)
{
    return window ? static_cast<int>(reinterpret_cast<std::intptr_t>(window->window)) : 0;
}

}  // namespace

PluginInstance::PluginInstance(NPP npp, std::uint16_t mode, const EmbedAttributes& attributes)
    : mode_(mode), npp_(npp), videosource_(attributes.videosource), attributes_(attributes), networkDocument_(Browser::networkDocument(npp))
{
    liveRecords().insert(this);
}

PluginInstance::~PluginInstance()
{
    liveRecords().erase(this);
}

bool PluginInstance::isLive(const PluginInstance* record)
{
    return record && liveRecords().count(record) != 0;
}

PluginInstance* PluginInstance::create(NPP npp, std::uint16_t mode, const EmbedAttributes& attributes)
{
    void* memory = Browser::memAlloc(sizeof(PluginInstance));
    if (!memory) return nullptr;
    return new (memory) PluginInstance(npp, mode, attributes);
}

PluginInstance* PluginInstance::of(NPP npp)
{
    auto* record = npp ? static_cast<PluginInstance*>(npp->pdata) : nullptr;
    return isLive(record) ? record : nullptr;
}

PluginInstance* PluginInstance::ofWindow(int window)
{
    auto* record = static_cast<PluginInstance*>(WindowMessages::property(window, kInstanceProperty));
    return isLive(record) ? record : nullptr;
}

void PluginInstance::destroy(PluginInstance* record)
{
    if (!isLive(record)) return;
    record->releaseConverter();
    if (!isLive(record)) return;  // the converter's last events may have ended it already
    record->npp_ = nullptr;
    record->detach();
    record->~PluginInstance();
    Browser::memFree(record);
}

void PluginInstance::releaseConverter()
{
    if (!converter_) return;
    const std::shared_ptr<ZmTrojanDriver> converter = std::move(converter_);
    converter->mediaClear();
}

bool PluginInstance::othersConverting() const
{
    for (const PluginInstance* record : liveRecords())
        if (record != this && record->converter_) return true;
    return false;
}

bool PluginInstance::onFilePage() const
{
    return isFilePage(url_);
}

void PluginInstance::setWindow(NPWindow* window)
{
    const int handle = handleOf(window);
    if (hwnd_) {
        if (handle == hwnd_ || !handle) {
            if (!handle) detach();
            window_ = window;
            return;
        }
        detach();
    } else if (!handle) {
        window_ = window;
        return;
    }
    window_ = window;
    attach(handle);
}

void PluginInstance::attach(int window)
{
    previous_ = WindowMessages::subclass(window, &pluginWindowProc);
    hwnd_ = window;
    WindowMessages::setProperty(window, kInstanceProperty, this);
    WindowMessages::setBackground(window, 192, 192, 192);
}

void PluginInstance::detach()
{
    if (!hwnd_) return;
    // The property goes with the procedure, so a window given up never points at this record.
    WindowMessages::removeProperty(hwnd_, kInstanceProperty);
    WindowMessages::subclass(hwnd_, std::move(previous_));
    previous_ = nullptr;
    hwnd_ = 0;
}

NPError PluginInstance::newStream(const NPStream* stream)
{
    if (!stream || !stream->url) return NPERR_INVALID_PARAM;
    if (strnlen(stream->url, kMaxValueLength + 1) > kMaxValueLength) return NPERR_INVALID_URL;
    url_ = stream->url;
    // Made absolute once: a later stream (a link opened in this instance) keeps the page's video.
    videosource_ = resolveVideoSource(url_, videosource_).value_or(std::string());
    return NPERR_NO_ERROR;
}

void PluginInstance::linkRequested()
{
    if (converter_ && converter_->fromNetwork()) networkLinkPending_ = true;
}

void PluginInstance::streamAsFile()
{
    const bool network = networkDocument_ || std::exchange(networkLinkPending_, false);
    releaseConverter();
    if (!isLive(this)) return;
    std::shared_ptr<ZmTrojanDriver> converter = ZmTrojanDriver::create();
    if (!converter) return;
    converter_ = converter;
    if (network) converter->markFromNetwork();
    // The converter runs window events while it works, in which the browser may end this instance.
    const NPP npp = npp_;
    const std::string url = url_;
    for (const ConverterPut& put : setupPuts(attributes_, hwnd_, videosource_)) {
        converter->put(put);
        if (!isLive(this)) return;
    }
    Browser::status(npp, "Starting to load video ...");
    if (!isLive(this)) return;
    // The first open also loads the libraries and the media plug-ins: opened in one stage, its
    // window shows as soon as it can. Later ones preroll while the browser starts the rest.
    if (othersConverting())
        converter->startOpen(fileNamePut(url));
    else
        converter->put(fileNamePut(url));
}

}  // namespace zm::npplugin
