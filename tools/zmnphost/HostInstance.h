#pragma once
// One embedded element on the page as the browser side keeps it: the plug-in instance record
// (NPP), the element's attributes as argn/argv in page order, the instance's own window and
// the streams delivered to it.

#include "tools/zmnphost/BrowserFunctions.h"
#include "tools/zmnphost/EmbedParser.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace zm::nphost {

class PluginLibrary;
struct FetchedFile;

class HostInstance : public BrowserInstance {
public:
    struct Requests {
        std::function<void(HostInstance&, const QByteArray&)> status;
        std::function<NPError(HostInstance&, const QByteArray&, const char*)> getUrl;
        std::function<bool()> networkDocument;
    };

    HostInstance(PluginLibrary& library, QByteArray mimeType, const EmbedElement& element, QWidget* window, Requests requests);
    ~HostInstance() override;
    HostInstance(const HostInstance&) = delete;
    HostInstance& operator=(const HostInstance&) = delete;

    // NPP_New with the attributes; false when the plug-in refused the instance.
    bool create();
    // NPP_SetWindow with the instance's window, its position in the page and its size.
    void attachWindow();
    // The stream of `url` made from `file`: NPP_NewStream, NPP_WriteReady/NPP_Write with the
    // bytes, NPP_StreamAsFile with the local file when the plug-in asked for a file, and
    // NPP_DestroyStream. False when the plug-in refused the stream.
    bool deliver(const QUrl& url, const FetchedFile& file);
    // NPP_Destroy, once; saved data the plug-in hands back is freed.
    void destroy();

    bool created() const { return created_; }
    QWidget* window() const { return window_; }
    const EmbedElement& element() const { return element_; }
    PluginLibrary& library() const { return library_; }
    NPP npp() { return &npp_; }

    void status(const QByteArray& text) override;
    NPError getUrl(const QByteArray& url, const char* target) override;
    bool networkDocument() override;

private:
    PluginLibrary& library_;
    QByteArray mimeType_;
    EmbedElement element_;
    std::vector<char*> argn_, argv_;
    QPointer<QWidget> window_;
    NPWindow npWindow_{};
    NPP_t npp_{};
    Requests requests_;
    bool created_ = false;
};

}  // namespace zm::nphost
