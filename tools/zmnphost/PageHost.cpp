#include "tools/zmnphost/PageHost.h"

#include "platform/media/MediaPipeline.h"
#include "platform/system/CodePage.h"
#include "platform/system/PathModel.h"
#include "platform/system/Pump.h"
#include "platform/system/BrowserHandoff.h"
#include "tools/zmnphost/EmbedParser.h"
#include "tools/zmnphost/HostLog.h"
#include "tools/zmnphost/HostInstance.h"
#include "tools/zmnphost/PageSource.h"
#include "tools/zmnphost/PluginLibrary.h"

#include <QCoreApplication>
#include <QWindow>
#include <QTimer>

#include <algorithm>

namespace zm::nphost {

namespace {

constexpr int kDefaultWidth = 320, kDefaultHeight = 240, kLargest = 8192;

// Leading decimal digits after an optional sign, saturated; 0 when there are none.
int leadingNumber(const std::string* value)
{
    if (!value) return 0;
    std::size_t i = 0;
    while (i < value->size() && ((*value)[i] == ' ' || (*value)[i] == '\t')) ++i;
    bool negative = false;
    if (i < value->size() && ((*value)[i] == '+' || (*value)[i] == '-')) negative = (*value)[i++] == '-';
    long long n = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) n = std::min<long long>(n * 10 + ((*value)[i] - '0'), kLargest);
    return negative ? -int(n) : int(n);
}

QString quoted(const std::string* value, int limit = 200)
{
    if (!value) return QStringLiteral("(none)");
    const QString text = CodePage::toUnicode(QByteArray::fromStdString(value->substr(0, std::size_t(limit))));
    return QLatin1Char('"') + text + (value->size() > std::size_t(limit) ? QStringLiteral("...\"") : QStringLiteral("\""));
}

}  // namespace

// Counts the plug-in calls under way; a close asked for meanwhile runs once the last returns.
class PageHost::Busy {
public:
    explicit Busy(PageHost& host) : host_(host) { ++host_.busy_; }
    ~Busy()
    {
        if (--host_.busy_ == 0 && host_.closePending_) {
            PageHost* host = &host_;
            QTimer::singleShot(0, host, [host] { host->close(); });
        }
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    PageHost& host_;
};

QString PageHost::defaultPluginFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/browser"); }

QSize PageHost::windowSize(const EmbedElement& element)
{
    const int w = leadingNumber(element.find("width")), h = leadingNumber(element.find("height"));
    return QSize(w > 0 ? w : kDefaultWidth, h > 0 ? h : kDefaultHeight);
}

PageHost::PageHost(QString pluginFolder, QObject* parent)
    : QObject(parent), pluginFolder_(std::move(pluginFolder)), warmUp_({[] { MediaPipeline::initialise(); }})
{
}

PageHost::~PageHost()
{
    closePending_ = false;
    busy_ = 0;
    close();
}

bool PageHost::open(const QString& page)
{
    close();
    problems_.clear();
    statusLog_.clear();
    statusText_.clear();
    handOffs_.clear();
    const auto url = PageSource::pageUrl(page);
    if (!url) {
        problem(QStringLiteral("cannot open the page %1").arg(page));
        return false;
    }
    pageUrl_ = *url;
    const FetchedFile file = PageSource::fetchPage(pageUrl_);
    if (!file.ok()) {
        problem(file.error);
        return false;
    }
    pageFromNetwork_ = PageSource::fromNetwork(pageUrl_, file);
    const std::vector<EmbedElement> elements = parseEmbeds(std::string_view(file.bytes.constData(), std::size_t(file.bytes.size())));

    ++session_;
    open_ = true;
    nextLoad_ = 0;
    browser_ = BrowserFunctions::table();
    QStringList scanProblems;
    libraries_ = PluginLibrary::scan(pluginFolder_, &scanProblems);
    for (const QString& text : scanProblems) problem(text);
    window_ = std::make_unique<PageWindow>();
    window_->setWindowTitle(pageUrl_.toString());
    window_->onClose([this] { close(); });
    addInstances(elements);
    // Plug-ins no element chose are closed again.
    libraries_.erase(std::remove_if(libraries_.begin(), libraries_.end(), [](const auto& l) { return !l->started(); }), libraries_.end());

    window_->fitToPage(QSize(1600, 1000));
    window_->show();
    Pump::run();  // lays the page out, so each window knows its place
    if (open_) loadNextLater();
    return true;
}

void PageHost::addInstances(const std::vector<EmbedElement>& elements)
{
    HostInstance::Requests requests;
    requests.status = [this](HostInstance&, const QByteArray& text) { instanceStatus(text); };
    requests.getUrl = [this](HostInstance& instance, const QByteArray& link, const char* target) {
        return instanceGetUrl(instance, link, target);
    };
    requests.networkDocument = [this] { return pageFromNetwork_; };
    const std::size_t shown = std::min(elements.size(), std::size_t(kMostInstances));
    if (elements.size() > shown)
        problem(QStringLiteral("%1 embedded elements are not shown: a page shows at most its first %2").arg(elements.size() - shown).arg(kMostInstances));
    for (std::size_t i = 0; i < shown; ++i) {
        const EmbedElement& element = elements[i];
        QByteArray mimeType;
        PluginLibrary* library = choosePlugin(element, &mimeType);
        if (!library) {
            problem(QStringLiteral("no plug-in for the element with type %1 and src %2").arg(quoted(element.find("type")), quoted(element.find("src"))));
            continue;
        }
        if (const NPError error = library->start(&browser_); error != NPERR_NO_ERROR) {
            problem(QStringLiteral("the plug-in %1 did not start (error %2)").arg(library->path()).arg(error));
            continue;
        }
        QWidget* window = window_->addPluginWindow(windowSize(element));
        instances_.push_back(std::make_unique<HostInstance>(*library, mimeType, element, window, requests));
    }
}

// A first frame shown on a canvas since the last start, or on its way as a queued call (which runs
// before this one), is painted before the next start begins: the first instance's always (it opens
// in one stage), a later one's whose open ended meanwhile (the plug-in opens those in two stages).
// The repaint is a low-priority event, which frames of the instances already playing would keep
// behind them, so it is delivered here, at once: the window's, and those of canvases that are
// windows of their own (they put their pictures on the screen themselves). Such a window paints
// once the display has exposed it, so the next start waits for that too, a short while at most.
void PageHost::loadNextLater()
{
    QElapsedTimer since;
    since.start();
    loadNextLater(since, 0);
}

// While a window waits for its exposure, the check comes again after a few milliseconds, so the
// wait leaves the processor to the display and the streams.
void PageHost::loadNextLater(QElapsedTimer since, int delayMs)
{
    const int session = session_;
    QTimer::singleShot(delayMs, this, [this, session, since] {
        if (session != session_) return;
        if (window_ && exposurePending() && since.elapsed() < kExposureWaitMs) return loadNextLater(since, kExposureCheckMs);
        if (window_) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        if (nextLoad_ > 0) qCDebug(hostLog) << "instance" << nextLoad_ << "painted";
        loadNext();
    });
}

// A window of its own in the page that is in view but not yet exposed by the display.
bool PageHost::exposurePending() const
{
    const QWindow* page = window_->windowHandle();
    for (const QWidget* w : window_->findChildren<QWidget*>()) {
        const QWindow* own = w->windowHandle();
        if (own && own != page && w->isVisible() && !own->isExposed() && !w->visibleRegion().isEmpty()) return true;
    }
    return false;
}

// One instance per call, so whatever waits in the event loop (a close, the user, a timer, the
// repaint of the window started last) runs between two of them.
void PageHost::loadNext()
{
    if (!open_ || closePending_) return;
    if (nextLoad_ < instances_.size()) load(*instances_[nextLoad_++]);
    if (!open_ || closePending_) return;
    if (nextLoad_ < instances_.size())
        loadNextLater();
    else
        emit loaded();
}

PluginLibrary* PageHost::choosePlugin(const EmbedElement& element, QByteArray* mimeType) const
{
    if (const std::string* type = element.find("type"); type && !type->empty()) {
        const QString named = QString::fromLatin1(QByteArray::fromStdString(*type));
        for (const auto& library : libraries_)
            if (const auto t = library->typeNamed(named)) {
                *mimeType = *t;
                return library.get();
            }
    }
    // By the name as written: a name the page may not use still finds its plug-in, which then
    // gets no stream.
    const std::string* src = element.find("src");
    const QString extension =
        src ? PageSource::extension(QUrl(PathModel::withSlashes(CodePage::toUnicode(QByteArray::fromStdString(*src)).trimmed()))) : QString();
    for (const auto& library : libraries_)
        if (const auto t = library->typeForExtension(extension)) {
            *mimeType = *t;
            return library.get();
        }
    return nullptr;
}

void PageHost::load(HostInstance& instance)
{
    const Busy busy(*this);
    qCDebug(hostLog) << "instance" << nextLoad_ << "start";
    if (!instance.create()) {
        problem(QStringLiteral("the plug-in refused the element with src %1").arg(quoted(instance.element().find("src"))));
        return;
    }
    instance.attachWindow();
    const std::string* src = instance.element().find("src");
    if (!src) return;
    const auto url = PageSource::resolve(pageUrl_, CodePage::toUnicode(QByteArray::fromStdString(*src)));
    if (!url) {
        problem(QStringLiteral("the page may not embed %1").arg(quoted(src)));
        return;
    }
    deliver(instance, *url);
}

void PageHost::deliver(HostInstance& instance, const QUrl& url)
{
    const Busy busy(*this);
    const FetchedFile file = PageSource::fetchEmbedded(url);
    if (!file.ok()) {
        problem(file.error);
        return;
    }
    if (!instance.deliver(url, file)) problem(QStringLiteral("the plug-in refused the stream of %1").arg(url.toString()));
}

void PageHost::close()
{
    if (!open_) return;
    if (busy_ > 0) {
        closePending_ = true;
        return;
    }
    closePending_ = false;
    open_ = false;
    ++session_;
    for (auto& instance : instances_) instance->destroy();
    // What the plug-ins let go of ends before their windows and code go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    instances_.clear();
    for (auto& library : libraries_) library->shutdown();
    libraries_.clear();
    if (window_) {
        window_->onClose({});
        window_->hide();
        window_.release()->deleteLater();  // close() may run inside the window's own close event
    }
    emit closed();
}

QWidget* PageHost::pluginWindow(int index) const
{
    return index >= 0 && index < instanceCount() ? instances_[std::size_t(index)]->window() : nullptr;
}

void PageHost::instanceStatus(const QByteArray& text)
{
    statusText_ = CodePage::toUnicode(text);
    statusLog_ << statusText_;
    if (window_) window_->showStatus(statusText_);
    emit statusChanged(statusText_);
}

NPError PageHost::instanceGetUrl(HostInstance& instance, const QByteArray& link, const char* target)
{
    const QString reference = CodePage::toUnicode(link);
    const QString frame = target ? CodePage::toUnicode(QByteArray(target)) : QString();
    const bool self = frame.isEmpty() || frame.compare(QLatin1String("_self"), Qt::CaseInsensitive) == 0;
    const auto embedded = self ? PageSource::resolve(pageUrl_, reference) : std::nullopt;
    if (embedded && instance.library().typeForExtension(PageSource::extension(*embedded))) {
        // A new stream for the same instance, once the plug-in's call has returned: the plug-in
        // may replace what is calling it.
        const HostInstance* which = &instance;
        const int session = session_;
        const QUrl url = *embedded;
        QTimer::singleShot(0, this, [this, which, session, url] {
            if (session != session_ || closePending_) return;
            if (HostInstance* target = live(which)) deliver(*target, url);
        });
        return NPERR_NO_ERROR;
    }
    const auto url = PageSource::resolve(pageUrl_, reference, PageSource::Use::Link);
    if (!url) {
        problem(QStringLiteral("the page may not open %1").arg(reference.left(200)));
        return NPERR_INVALID_URL;
    }
    HandOff handOff{url->toString(QUrl::FullyEncoded), frame, {}};
    handOff.outcome = BrowserHandoff().handOff(handOff.url);
    handOffs_.push_back(handOff);
    return handOff.outcome == QLatin1String("refused") ? NPERR_INVALID_URL : NPERR_NO_ERROR;
}

void PageHost::problem(const QString& text)
{
    problems_ << text;
    emit problemAdded(text);
}

HostInstance* PageHost::live(const HostInstance* instance) const
{
    for (const auto& i : instances_)
        if (i.get() == instance) return i.get();
    return nullptr;
}

}  // namespace zm::nphost
