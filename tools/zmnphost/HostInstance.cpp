/*
 * Drives one plug-in instance through the plug-in interface from the browser's side. The
 * constructor prepares the instance record and the argn/argv arrays; create calls the plug-in's
 * new function, attachWindow passes the widget's window, deliver feeds one fetched file as a
 * stream, and destroy ends the instance. Only a successful create sets created_ and only destroy
 * clears it, and attachWindow, deliver and destroy do nothing until create has succeeded. Plug-in
 * callbacks come back through ndata to status, getUrl and networkDocument, which forward to the
 * owner's Requests.
 */
#include "tools/zmnphost/HostInstance.h"

#include "platform/ui/WindowHandles.h"
#include "tools/zmnphost/PageSource.h"
#include "tools/zmnphost/PluginLibrary.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zm::nphost {

namespace {

// NPRect fields are 16-bit unsigned: 70000 becomes 65535 and -5 becomes 0.
std::uint16_t clampToRect(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)); }

}  // namespace

HostInstance::HostInstance(PluginLibrary& library, QByteArray mimeType, const EmbedElement& element, QWidget* window, Requests requests)
    : library_(library), mimeType_(std::move(mimeType)), element_(element), window_(window), requests_(std::move(requests))
{
    // Stored as a BrowserInstance pointer because that is the type BrowserFunctions casts ndata
    // back to.
    npp_.ndata = static_cast<BrowserInstance*>(this);
    // argn/argv point into element_, which lives as long as the instance.
    for (EmbedAttribute& a : element_.attributes) {
        // These are pointers into element_'s strings, so element_ must not be changed after
        // construction or they may dangle.
        argn_.push_back(a.name.data());
        argv_.push_back(a.value.data());
    }
}

HostInstance::~HostInstance() { destroy(); }

bool HostInstance::create()
{
    const NPPluginFuncs& f = library_.functions();
    // The attribute count is passed as int16, so more than 32767 attributes, or a plug-in without
    // a new function, refuses the instance.
    if (!f.newp || argn_.size() > std::size_t(std::numeric_limits<std::int16_t>::max())) return false;
    // Embedded mode, and no saved data is handed back to the plug-in.
    const NPError result = f.newp(mimeType_.data(), &npp_, NP_EMBED, static_cast<std::int16_t>(argn_.size()), argn_.data(), argv_.data(), nullptr);
    created_ = result == NPERR_NO_ERROR;
    return created_;
}

void HostInstance::attachWindow()
{
    const NPPluginFuncs& f = library_.functions();
    if (!created_ || !f.setwindow || !window_) return;
    // The position is relative to the parent widget; a top-level widget is reported at 0,0.
    const QPoint at = window_->parentWidget() ? window_->pos() : QPoint();
    // The registered integer handle travels in the pointer-sized window field.
    npWindow_.window = reinterpret_cast<void*>(static_cast<std::intptr_t>(WindowHandles::registerWidget(window_)));
    npWindow_.x = at.x();
    npWindow_.y = at.y();
    npWindow_.width = static_cast<std::uint32_t>(window_->width());
    npWindow_.height = static_cast<std::uint32_t>(window_->height());
    // NPRect is top, left, bottom, right, so the clip covers the whole window from its own origin.
    npWindow_.clipRect = NPRect{0, 0, clampToRect(window_->height()), clampToRect(window_->width())};
    npWindow_.type = NPWindowTypeWindow;
    f.setwindow(&npp_, &npWindow_);
}

bool HostInstance::deliver(const QUrl& url, const FetchedFile& file)
{
    const NPPluginFuncs& f = library_.functions();
    if (!created_ || !f.newstream || !f.destroystream) return false;
    const QByteArray urlText = url.toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray& bytes = file.bytes;
    NPStream stream{};
    stream.ndata = static_cast<BrowserInstance*>(this);
    stream.url = urlText.constData();
    // The total length is capped at the uint32 maximum.
    stream.end = static_cast<std::uint32_t>(std::min<qint64>(bytes.size(), std::numeric_limits<std::uint32_t>::max()));
    if (!file.localPath.isEmpty())
        stream.lastmodified = static_cast<std::uint32_t>(std::max<qint64>(0, QFileInfo(file.localPath).lastModified().toSecsSinceEpoch()));
    std::uint16_t type = NP_NORMAL;
    // The plug-in may change `type` from NP_NORMAL to ask for a file instead of, or as well as,
    // the bytes.
    if (f.newstream(&npp_, mimeType_.data(), &stream, 0, &type) != NPERR_NO_ERROR) return false;

    NPReason reason = NPRES_DONE;
    // NP_ASFILEONLY receives no write calls, only the file below.
    if (type != NP_ASFILEONLY && f.writeready && f.write) {
        qint64 offset = 0;
        while (offset < bytes.size()) {
            const std::int32_t ready = f.writeready(&npp_, &stream);
            if (ready <= 0) {
                reason = NPRES_USER_BREAK;  // a plug-in that takes nothing now never will: nothing here waits for it
                break;
            }
            // The smallest of what the plug-in will take, what remains and 1 MiB: ready 65536 with
            // 10 bytes left writes 10.
            const auto chunk = static_cast<std::int32_t>(std::min<qint64>({qint64(ready), bytes.size() - offset, qint64(1) << 20}));
            // The offset is passed as int32, clamped at its maximum for files over 2 GiB.
            const std::int32_t taken = f.write(&npp_, &stream, static_cast<std::int32_t>(std::min<qint64>(offset, std::numeric_limits<std::int32_t>::max())),
                                               chunk, const_cast<char*>(bytes.constData() + offset));
            if (taken <= 0) {
                reason = NPRES_USER_BREAK;
                break;
            }
            // A plug-in claiming more than it was offered advances by the chunk only, so offset
            // never passes the end.
            offset += std::min(taken, chunk);
        }
    }
    // The file is handed over only after a complete delivery.
    if (reason == NPRES_DONE && (type == NP_ASFILE || type == NP_ASFILEONLY) && f.asfile)
        f.asfile(&npp_, &stream, QFile::encodeName(file.localPath).constData());
    // Every stream that newstream accepted is closed, with DONE or USER_BREAK.
    f.destroystream(&npp_, &stream, reason);
    return true;
}

void HostInstance::destroy()
{
    if (!created_) return;
    // Cleared first, so a second call, including the one from the destructor, returns at once.
    created_ = false;
    const NPPluginFuncs& f = library_.functions();
    if (!f.destroy) return;
    NPSavedData* saved = nullptr;
    f.destroy(&npp_, &saved);
    if (saved) {
        // The buffer goes before its record; both go through memFree, so a pointer memAlloc never
        // produced is only counted as stray.
        BrowserFunctions::memFree(saved->buf);
        BrowserFunctions::memFree(saved);
    }
}

void HostInstance::status(const QByteArray& text)
{
    if (requests_.status) requests_.status(*this, text);
}

NPError HostInstance::getUrl(const QByteArray& url, const char* target)
{
    return requests_.getUrl ? requests_.getUrl(*this, url, target) : NPERR_GENERIC_ERROR;
}

// False when the owner gave no function.
bool HostInstance::networkDocument() { return requests_.networkDocument && requests_.networkDocument(); }

}  // namespace zm::nphost
