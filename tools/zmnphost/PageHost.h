#pragma once
// A small browser for pages that embed content: reads the page, finds its EMBED elements in
// page order, chooses a plug-in for each from the plug-in folder (by the type attribute, else
// by the extension of src), starts each chosen plug-in once, makes one instance per element
// with a window of its own, delivers the element's src as a stream, and answers the plug-in's
// browser calls: status texts on the status bar, links to the player's browser hand-off (or,
// for content without a frame name, as a new stream of the same instance), counted memory.
// A page shows at most kMostInstances elements; the instances start one at a time from the
// event loop, so the window, its timers and a close stay live while a large page loads, and each
// window paints its first frame before the next instance starts.
// Closing the page destroys every instance, shuts the plug-ins down and closes them.

#include "interfaces/NpApi.h"
#include "platform/system/BackgroundStart.h"
#include "tools/zmnphost/PageWindow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

namespace zm::nphost {

class HostInstance;
class PluginLibrary;
struct EmbedElement;

class PageHost : public QObject {
    Q_OBJECT
public:
    struct HandOff {
        QString url;      // as handed on, made absolute against the page
        QString target;   // the frame name the plug-in gave
        QString outcome;  // what the browser hand-off reported
    };

    // The most elements one page shows; each costs a plug-in instance with its own player.
    static constexpr int kMostInstances = 32;

    // <program folder>/plugins/browser
    static QString defaultPluginFolder();

    explicit PageHost(QString pluginFolder, QObject* parent = nullptr);
    ~PageHost() override;

    // The size of an element's window: its width and height attributes (leading digits after an
    // optional sign), saturated to 1..8192, 320 by 240 where one is missing or not positive.
    static QSize windowSize(const EmbedElement& element);

    // Opens the page named by a path, file: URL or http(s) URL and shows it; false (with the
    // reason in problems()) when the page cannot be read. The instances start afterwards, one
    // per turn of the event loop, until loaded() (or a close). Elements that cannot be shown, and
    // those past kMostInstances, are listed in problems() and the rest of the page still loads.
    bool open(const QString& page);
    // Destroys the instances, shuts the plug-ins down and closes the window. Asked for while a
    // plug-in call runs (a nested event loop), it happens once that call has returned.
    void close();
    bool isOpen() const { return open_; }
    // The page is open and not every instance has started yet.
    bool isLoading() const { return open_ && nextLoad_ < instances_.size(); }

    PageWindow* window() const { return window_.get(); }
    const QUrl& pageUrl() const { return pageUrl_; }
    // The page came from the network (a web address, a share, the private download folder):
    // every instance's content, and all it leads to, counts as network content.
    bool pageFromNetwork() const { return pageFromNetwork_; }
    int instanceCount() const { return int(instances_.size()); }
    QWidget* pluginWindow(int index) const;
    QString statusText() const { return statusText_; }
    const QStringList& statusLog() const { return statusLog_; }
    const std::vector<HandOff>& handOffs() const { return handOffs_; }
    const QStringList& problems() const { return problems_; }

signals:
    void statusChanged(const QString& text);
    // Every instance of the page has started.
    void loaded();
    // A problem as it is added to problems().
    void problemAdded(const QString& text);
    void closed();

private:
    class Busy;
    PluginLibrary* choosePlugin(const EmbedElement& element, QByteArray* mimeType) const;
    void addInstances(const std::vector<EmbedElement>& elements);
    void loadNextLater();
    void loadNextLater(QElapsedTimer since, int delayMs);
    bool exposurePending() const;
    static constexpr qint64 kExposureWaitMs = 200;
    static constexpr int kExposureCheckMs = 5;
    void loadNext();
    void load(HostInstance& instance);
    void deliver(HostInstance& instance, const QUrl& url);
    void instanceStatus(const QByteArray& text);
    NPError instanceGetUrl(HostInstance& instance, const QByteArray& url, const char* target);
    void problem(const QString& text);
    HostInstance* live(const HostInstance* instance) const;

    QString pluginFolder_;
    // GStreamer's plug-in registry, which the first embed's open needs, loads on a worker thread
    // while the page is read and laid out.
    BackgroundStart warmUp_;
    QUrl pageUrl_;
    bool pageFromNetwork_ = false;
    std::unique_ptr<PageWindow> window_;
    std::vector<std::unique_ptr<PluginLibrary>> libraries_;
    std::vector<std::unique_ptr<HostInstance>> instances_;
    std::size_t nextLoad_ = 0;  // the instance to start next
    NPNetscapeFuncs browser_{};
    bool open_ = false;
    int session_ = 0;  // tells queued work of an earlier page from this one
    int busy_ = 0;
    bool closePending_ = false;
    QString statusText_;
    QStringList statusLog_;
    std::vector<HandOff> handOffs_;
    QStringList problems_;
};

}  // namespace zm::nphost
