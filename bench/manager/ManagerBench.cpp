// The playback manager against bare libraries doing the same work, runs paired and
// interleaved (the order alternates), each side reported as min and median (ms):
// - open of a content file with 100 objects over a 720p clip until its first frame is shown,
//   beside a bare GStreamer preroll of the same clip to its first frame;
// - a pointer move onto another of 100 objects until MouseOverHotSpot has been raised;
// - a 50 MB download from a loopback server through the transfer layer, beside a plain
//   libcurl download to a file.

#include "interfaces/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/net/DownloadFolder.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WindowHandles.h"
#include "tests/manager/ContentWriter.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace zm;
using namespace zm::manager;

struct Samples {
    std::vector<double> ms;
    // Converts the timer's nanoseconds to milliseconds, so 2,500,000 ns is stored as 2.5.
    void add(const QElapsedTimer& t) { ms.push_back(t.nsecsElapsed() / 1e6); }
    void report(benchmark::State& state, const std::string& side)
    {
        // A side with no samples adds no counters at all.
        if (ms.empty()) return;
        // Sorts in place, so median() gives the middle value only after report has run; paired
        // calls report before median. With 20 samples the middle is index 10, the upper of the two
        // middle values.
        std::sort(ms.begin(), ms.end());
        state.counters[side + "_min_ms"] = ms.front();
        state.counters[side + "_median_ms"] = ms[ms.size() / 2];
    }
    double median() const { return ms.empty() ? 0 : ms[ms.size() / 2]; }
};

// Runs the two sides in pairs, alternating which goes first.
void paired(benchmark::State& state, const std::function<void(Samples&)>& ours, const std::function<void(Samples&)>& bare)
{
    Samples a, b;
    // The order flips every iteration, so with 20 iterations each side goes first 10 times.
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            ours(a);
            bare(b);
        } else {
            bare(b);
            ours(a);
        }
        oursFirst = !oursFirst;
    }
    a.report(state, "manager");
    b.report(state, "bare");
    // The ratio is left out when the bare median is zero. For example, a manager median of 30 ms
    // beside a bare 20 ms gives 1.5.
    if (b.median() > 0) state.counters["ratio_median"] = a.median() / b.median();
}

QString clip720()
{
    mediagen::ClipSpec clipSpec;
    clipSpec.container = mediagen::Container::AviMjpeg;
    clipSpec.width = 1280;
    clipSpec.height = 720;
    clipSpec.frames = 50;
    // ensure returns the clip's path, or an empty string that Content treats as no clip.
    return mediagen::ClipGenerator::ensure(clipSpec);
}

// 100 objects in a 10 x 10 grid over the 1280 x 720 video.
std::vector<zmtest::ObjectSpec> grid()
{
    std::vector<zmtest::ObjectSpec> objects;
    for (int i = 0; i < 100; ++i) {
        zmtest::ObjectSpec o;
        o.name = QStringLiteral("o%1").arg(i);
        // Each grid cell is 1280/10 = 128 wide and 720/10 = 72 high, and the box is inset 4 px
        // within it. For example, i = 23 is column 3, row 2, giving a 120 x 64 box at (388, 148).
        o.box = QRect((i % 10) * 128 + 4, (i / 10) * 72 + 4, 120, 64);
        o.action = 1;
        o.link = QStringLiteral("page.html");
        o.lastFrame = 50;
        objects.push_back(o);
    }
    return objects;
}

// A host window with a manager in it; MouseOverHotSpot counts its events.
struct Host {
    explicit Host(QSize size = QSize(1280, 720))
    {
        window.resize(size);
        window.show();
        handle = WindowHandles::registerWidget(&window);
        man = ClassRegistry::create<_ZelmarinMan>(QString::fromLatin1(ProgID_ZelmarinMan));
        if (!man) return;
        // Counts only MouseOverHotSpot; HoverToEvent compares this count before and after each
        // pointer move.
        auto sink = EventSink::create([this](DispId id, Args&) {
            if (id == ManEventId::MouseOverHotSpot) ++overs;
        });
        connection = EventConnection(man.get(), DIID___ZelmarinMan, sink.get());
        // put_VideoWndOwner takes a pointer, so the handle is copied into a local int32.
        std::int32_t h = handle;
        man->put_VideoWndOwner(&h);
    }
    ~Host()
    {
        // Disconnects before the manager is released, so the sink stops counting while this Host
        // still exists.
        connection.disconnect();
        man.reset();
    }
    // A frame of the video has reached the shown video window (its surface exists before); the
    // wait wakes on the frame itself rather than on a poll.
    bool frameShown()
    {
        Canvas* canvas = window.findChild<Canvas*>();
        // Returns false at once when the manager has not yet put a Canvas under the owner window.
        if (!canvas) return false;
        WaitLoop loop;
        loop.wakeOn(canvas, &Canvas::framePresented);
        // Polls every 1 ms as well as waking on framePresented. Any frame presented since the
        // canvas was made satisfies the wait, and it gives up after 10,000 ms.
        loop.setPollInterval(1);
        return loop.wait(10000, [&] { return canvas->isVisible() && canvas->frameSerial() > 0; });
    }
    QWidget window;
    int handle = 0;
    ComPtr<_ZelmarinMan> man;
    EventConnection connection;
    int overs = 0;
};

struct Content {
    Content()
    {
        clip = clip720();
        if (clip.isEmpty()) return;
        zmtest::ContentSpec contentSpec;
        contentSpec.videoUrl = clip;
        contentSpec.objects = grid();
        contentSpec.width = 1280;
        contentSpec.height = 720;
        contentSpec.duration = 2.0f;
        path = dir.filePath(QStringLiteral("grid.zmf"));
        if (!zmtest::writeContent(path, contentSpec)) path.clear();
    }
    QTemporaryDir dir;
    QString clip;
    QString path;
};

void bareFirstFrame(const QString& clip)
{
    // Decodes the clip, converts it to BGRx and ends in an appsink. In PAUSED, the preroll pull
    // returns once the first frame reaches the sink, or after 10 seconds.
    const QString text = QStringLiteral("uridecodebin uri=%1 ! videoconvert ! video/x-raw,format=BGRx ! appsink name=sink")
                             .arg(QUrl::fromLocalFile(clip).toString());
    GstElement* pipeline = gst_parse_launch(text.toUtf8().constData(), nullptr);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    if (GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(sink), 10 * GST_SECOND)) gst_sample_unref(sample);
    gst_object_unref(sink);
    // The pipeline is brought to NULL before its last reference is dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

// The argument is the owner window's width; its height keeps the video's shape.
void OpenToFirstFrame(benchmark::State& state)
{
    Content content;
    // The height keeps 16:9: a width of 1280 gives 720, and 640 gives 360.
    Host host(QSize(int(state.range(0)), int(state.range(0)) * 9 / 16));
    if (content.path.isEmpty() || !host.man) return state.SkipWithError("no clip or no manager");
    paired(
        state,
        [&](Samples& s) {
            host.man->MediaClear();
            // Runs pending deleteLater deletions from MediaClear now, so that teardown stays
            // outside the timed span.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // put_ZMFileName takes a pointer, hence the local copy.
            QString name = content.path;
            QElapsedTimer t;
            t.start();
            host.man->put_ZMFileName(&name);
            if (!host.frameShown()) state.SkipWithError("no frame");
            s.add(t);
        },
        [&](Samples& s) {
            QElapsedTimer t;
            t.start();
            bareFirstFrame(content.clip);
            s.add(t);
        });
}

void HoverToEvent(benchmark::State& state)
{
    Content content;
    Host host;
    if (content.path.isEmpty() || !host.man) return state.SkipWithError("no clip or no manager");
    QString name = content.path;
    host.man->put_ZMFileName(&name);
    std::int32_t start = 0;
    // Starts at position 0 and waits for the first frame, then drains events so the timed loop
    // begins idle.
    host.man->put_Position(&start);
    host.frameShown();
    Pump::run();
    // (2, 2) lies outside every box, since each box starts 4 px into its cell, so the first timed
    // move enters a hotspot.
    QTest::mouseMove(host.window.windowHandle(), QPoint(2, 2));
    Samples s;
    int i = 0;
    for (auto _ : state) {
        // Walks cells 0 to 99 and wraps, so each move lands on a different object. The target is
        // the cell's center: cell 23 gives (448, 180), inside its box.
        const int cell = i++ % 100;
        const QPoint at((cell % 10) * 128 + 64, (cell / 10) * 72 + 36);
        const int before = host.overs;
        QElapsedTimer t;
        t.start();
        QTest::mouseMove(host.window.windowHandle(), at);
        while (host.overs == before && t.elapsed() < 1000) QCoreApplication::processEvents();
        s.add(t);
    }
    s.report(state, "hover");
}

void plainCurl(const QString& url, const QString& target)
{
    // No write callback is set, so libcurl's default writes the body into the FILE passed as
    // WRITEDATA.
    FILE* file = std::fopen(QFile::encodeName(target).constData(), "wb");
    CURL* curl = curl_easy_init();
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    std::fclose(file);
}

void Download50MB(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.avi"));
    {
        QFile f(big);
        f.open(QIODevice::WriteOnly);
        // 50 << 20 is 52,428,800 bytes. The file closes at the end of the block, so the server
        // serves it complete.
        f.write(QByteArray(50 << 20, 'z'));
    }
    zmtest::LoopbackHttpServer server;
    server.route(QStringLiteral("/big.avi"), zmtest::LoopbackHttpServer::Reply::fromFile(big));
    const QString url = server.url(QStringLiteral("/big.avi"));
    paired(
        state,
        [&](Samples& s) {
            QElapsedTimer t;
            t.start();
            // A failed download marks the benchmark as skipped, but its time is still recorded.
            if (!net::DownloadFolder::download(url).ok()) state.SkipWithError("download failed");
            s.add(t);
        },
        [&](Samples& s) {
            QElapsedTimer t;
            t.start();
            plainCurl(url, dir.filePath(QStringLiteral("plain.avi")));
            s.add(t);
        });
}

}  // namespace

// Each width runs 20 pairs, so each side goes first 10 times.
BENCHMARK(OpenToFirstFrame)->Arg(1280)->Arg(640)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverToEvent)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Download50MB)->Iterations(6)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Sets the offscreen platform even when one is already set. The audio sink defaults to
    // fakesink only when ZM_AUDIO_SINK is unset.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("ZM_AUDIO_SINK").isEmpty()) qputenv("ZM_AUDIO_SINK", "fakesink");
    QApplication app(argc, argv);
    // GStreamer and libcurl are initialised before any benchmark uses them.
    gst_init(&argc, &argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
