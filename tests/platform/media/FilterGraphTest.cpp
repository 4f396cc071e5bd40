// The filter graph over real pipelines on generated clips: what RenderFile answers, states and
// positions, media events, errors, added filters and the video window.

#include "tests/platform/media/MediaTestSupport.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/media/ElementFilter.h"
#include "platform/media/MediaPipeline.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FramePool.h"
#include "platform/ui/FrameScale.h"
#include "platform/ui/X11Presenter.h"
#include "platform/ui/WindowHandles.h"
#include "tools/mediagen/FrameCode.h"
#include "tests/support/TestNeeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include <unistd.h>

namespace zm::test {
namespace {

using mediagen::ClipSpec;
using mediagen::Container;
using mediagen::FrameCode;

ClipSpec clip(Container container, int rateNum = 25, int rateDen = 1, bool audio = false, int frames = 100)
{
    ClipSpec clipSpec;
    clipSpec.container = container;
    clipSpec.rateNum = rateNum;
    clipSpec.rateDen = rateDen;
    clipSpec.audio = audio;
    clipSpec.frames = frames;
    return clipSpec;
}

// Waits (bounded) for a condition that no signal announces.
bool eventually(const std::function<bool()>& done, int timeoutMs = 5000)
{
    WaitLoop loop;
    loop.setPollInterval(10);
    return loop.wait(timeoutMs, done);
}

double position(const OpenGraph& g)
{
    double p = -1;
    EXPECT_EQ(S_OK, g.as<IMediaPosition>()->get_CurrentPosition(&p));
    return p;
}

OAFilterState state(const OpenGraph& g)
{
    OAFilterState s = State_Stopped;
    EXPECT_EQ(S_OK, g.as<IMediaControl>()->GetState(2000, &s));
    return s;
}

class RenderFileAnswers : public testing::TestWithParam<ClipSpec> {};

TEST_P(RenderFileAnswers, SizeRateAndDuration)
{
    const ClipSpec clipSpec = GetParam();
    if (!mediagen::ClipGenerator::available(clipSpec.container)) ZM_MISSING() << "no encoder for this container";
    OpenGraph g(clipPath(clipSpec));
    ASSERT_TRUE(g.ok()) << std::hex << g.result();
    std::int32_t w = 0, h = 0;
    EXPECT_EQ(S_OK, g.as<IBasicVideo>()->get_SourceWidth(&w));
    EXPECT_EQ(S_OK, g.as<IBasicVideo>()->get_SourceHeight(&h));
    EXPECT_EQ(clipSpec.width, w);
    EXPECT_EQ(clipSpec.height, h);
    EXPECT_EQ(S_OK, g.as<IBasicVideo>()->GetVideoSize(&w, &h));
    EXPECT_EQ(clipSpec.width, w);
    REFTIME perFrame = 0;
    EXPECT_EQ(S_OK, g.as<IBasicVideo>()->get_AvgTimePerFrame(&perFrame));
    EXPECT_NEAR(double(clipSpec.rateDen) / clipSpec.rateNum, perFrame, 1e-6);
    REFTIME duration = 0;
    EXPECT_EQ(S_OK, g.as<IMediaPosition>()->get_Duration(&duration));
    EXPECT_NEAR(double(clipSpec.duration()) / 1e9, duration, 0.5 * perFrame);
    EXPECT_EQ(clipSpec.frames, g.media()->frameCount());
    std::int32_t volume = 1;
    EXPECT_EQ(clipSpec.audio ? S_OK : E_NOTIMPL, g.as<IBasicAudio>()->get_Volume(&volume));
    EXPECT_EQ(State_Stopped, state(g));
    EXPECT_EQ(0.0, position(g));
    // The first frame is shown once rendered.
    EXPECT_TRUE(g.waitPresented());
    EXPECT_EQ(0, g.shownNumber());
}

INSTANTIATE_TEST_SUITE_P(Containers, RenderFileAnswers,
                         testing::Values(clip(Container::AviMjpeg), clip(Container::AviRaw, 30000, 1001),
                                         clip(Container::MovMjpeg, 25, 1, true), clip(Container::MovH264, 30000, 1001),
                                         clip(Container::Mpeg, 25, 1, true), clip(Container::Dat, 30000, 1001)));

class Playback : public testing::TestWithParam<Container> {};

TEST_P(Playback, RunPauseStopKeepPositionAndFrame)
{
    OpenGraph g(clipPath(clip(GetParam(), 25, 1, true)));
    ASSERT_TRUE(g.ok());
    auto control = g.as<IMediaControl>();
    ASSERT_EQ(S_OK, control->Run());
    EXPECT_EQ(State_Running, state(g));
    ASSERT_TRUE(eventually([&] { return position(g) > 0.3; }));
    ASSERT_EQ(S_OK, control->Pause());
    EXPECT_EQ(State_Paused, state(g));
    ASSERT_TRUE(g.waitPresented());
    const double paused = position(g);
    const int frame = g.shownNumber();
    EXPECT_GT(frame, 0);
    // While paused the position is the start of the frame shown.
    EXPECT_NEAR(frame * 0.04, paused, 1e-6);
    ASSERT_EQ(S_OK, control->Stop());
    EXPECT_EQ(State_Stopped, state(g));
    EXPECT_NEAR(paused, position(g), 1e-9);
    EXPECT_EQ(frame, g.shownNumber());
    // Running again goes on from there.
    ASSERT_EQ(S_OK, control->Run());
    ASSERT_TRUE(eventually([&] { return position(g) > paused + 0.1; }));
    // A put while running is frame-exact too, and playback goes on from that frame.
    ASSERT_EQ(S_OK, g.as<IMediaPosition>()->put_CurrentPosition(0.2));
    const double after = position(g);
    EXPECT_GE(after, 0.2 - 0.001);  // while running: the pipeline position, timestamps as the file has them
    EXPECT_LT(after, 1.5);
    EXPECT_EQ(State_Running, state(g));
    ASSERT_TRUE(eventually([&] { return position(g) > after + 0.1; }));
    ASSERT_EQ(S_OK, control->Stop());
}


TEST(FilterGraph, EndOfStreamCompletes)
{
    OpenGraph g(clipPath(clip(Container::AviMjpeg, 25, 1, false, 25)));
    ASSERT_TRUE(g.ok());
    auto events = g.as<IMediaEvent>();
    std::int32_t code = -1;
    // Not running and not complete: nothing to wait for.
    EXPECT_EQ(VFW_E_WRONG_STATE, events->WaitForCompletion(0, &code));
    ASSERT_EQ(S_OK, g.as<IMediaPosition>()->put_CurrentPosition(0.6));
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    EXPECT_EQ(E_ABORT, events->WaitForCompletion(0, &code));
    EXPECT_EQ(S_OK, events->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    LONG_PTR p1 = 0, p2 = 0;
    ASSERT_EQ(S_OK, events->GetEvent(&code, &p1, &p2, 1000));
    EXPECT_EQ(EC_COMPLETE, code);
    EXPECT_EQ(E_ABORT, events->GetEvent(&code, &p1, &p2, 0));
    ASSERT_TRUE(g.waitPresented());
    EXPECT_EQ(24, g.shownNumber());
}

// A user-interface thread that falls behind a playing video gets the newest frame, not every frame
// that came meanwhile (each holding its buffer until it is shown).
TEST(FilterGraph, AUserInterfaceThreadThatFallsBehindGetsTheNewestFrameNotABacklog)
{
    OpenGraph g(clipPath(clip(Container::AviMjpeg)));
    ASSERT_TRUE(g.ok());
    ASSERT_TRUE(g.waitPresented());
    auto* canvas = qobject_cast<Canvas*>(g.media()->videoWidget());
    ASSERT_NE(canvas, nullptr);
    std::vector<int> numbers;
    QObject::connect(canvas, &Canvas::framePresented, [&] { numbers.push_back(g.shownNumber()); });
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    ASSERT_TRUE(g.holdUntilPlayed(1.2));  // about 30 frames' time without events
    QCoreApplication::sendPostedEvents();
    g.as<IMediaControl>()->Pause();
    ASSERT_FALSE(numbers.empty());
    EXPECT_LE(numbers.size(), 2u) << testing::PrintToString(numbers);
    EXPECT_GE(numbers.back(), 15) << testing::PrintToString(numbers);
}

TEST_P(Playback, StopTimeEndsPlaybackThere)
{
    OpenGraph g(clipPath(clip(GetParam())));
    ASSERT_TRUE(g.ok());
    auto pos = g.as<IMediaPosition>();
    ASSERT_EQ(S_OK, pos->put_CurrentPosition(0.4));
    ASSERT_EQ(S_OK, pos->put_StopTime(0.8));
    REFTIME stop = 0;
    EXPECT_EQ(S_OK, pos->get_StopTime(&stop));
    EXPECT_NEAR(0.8, stop, 1e-9);
    ASSERT_TRUE(g.waitPresented());
    EXPECT_EQ(10, g.shownNumber());
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    std::int32_t code = 0;
    EXPECT_EQ(S_OK, g.as<IMediaEvent>()->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    ASSERT_TRUE(g.waitPresented());
    // The frame before the stop ends playback.
    EXPECT_EQ(19, g.shownNumber());
    // A frame past the stop cannot be shown: refused at once, and positioning before it works on.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(E_FAIL, pos->put_CurrentPosition(1.0));
    EXPECT_LT(timer.elapsed(), 2000);
    // The graph still runs after the end: positioned now it would play on from the frame, so the
    // frame is checked paused, then played to the stop again.
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Pause());
    ASSERT_EQ(S_OK, pos->put_CurrentPosition(0.2));
    ASSERT_TRUE(g.waitPresented());
    EXPECT_EQ(5, g.shownNumber());
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    EXPECT_EQ(S_OK, g.as<IMediaEvent>()->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    ASSERT_TRUE(g.waitPresented());
    EXPECT_EQ(19, g.shownNumber());
}

INSTANTIATE_TEST_SUITE_P(Containers, Playback, testing::Values(Container::AviMjpeg, Container::Mpeg));

// Every play ends in an end of the stream, also after playing to the end, going back to the last
// frame and running again.
class EndOfEveryPlay : public testing::TestWithParam<Container> {};

TEST_P(EndOfEveryPlay, RunningAgainFromTheLastFrameEndsAgain)
{
    if (!mediagen::ClipGenerator::available(GetParam())) ZM_MISSING() << "no encoder for this container";
    OpenGraph g(clipPath(clip(GetParam(), 25, 1, false, 25)));
    ASSERT_TRUE(g.ok());
    auto events = g.as<IMediaEvent>();
    auto pos = g.as<IMediaPosition>();
    std::int32_t code = -1;
    ASSERT_EQ(20, g.showAt(0.8));
    for (int play = 0; play < 2; ++play) {
        ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
        ASSERT_EQ(S_OK, events->WaitForCompletion(5000, &code)) << "play " << play;
        EXPECT_EQ(EC_COMPLETE, code);
        ASSERT_TRUE(g.waitPresented());
        EXPECT_EQ(24, g.shownNumber());
        ASSERT_EQ(S_OK, g.as<IMediaControl>()->Pause());
        ASSERT_EQ(S_OK, pos->put_CurrentPosition(0.96));  // the last frame
        ASSERT_TRUE(g.waitPresented());
        EXPECT_EQ(24, g.shownNumber());
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, EndOfEveryPlay,
                         testing::Values(Container::AviMjpeg, Container::MovH264, Container::Mpeg, Container::FfDat,
                                         Container::FfMpeg2));

TEST(FilterGraph, PicturesTimedBeforeTheStreamStartAreNoFrames)
{
    // The muxer timed this stream's first pictures before its start (how many varies with the
    // encoder's pace): no player shows them, so frame 0 is the first picture shown, at position 0,
    // and the duration counts only the pictures shown.
    ClipSpec clipSpec = clip(Container::PsMuxUnparsed, 25, 1, false, 25);
    clipSpec.gop = 15;
    if (!mediagen::ClipGenerator::available(clipSpec.container)) ZM_MISSING() << "no encoder for this container";
    OpenGraph g(clipPath(clipSpec));
    ASSERT_TRUE(g.ok());
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Pause());
    ASSERT_TRUE(g.waitPresented());
    const int first = g.shownNumber();
    ASSERT_GT(first, 0);
    ASSERT_LT(first, 24);
    REFTIME duration = 0;
    ASSERT_EQ(S_OK, g.as<IMediaPosition>()->get_Duration(&duration));
    EXPECT_NEAR((25 - first) * 0.04, duration, 0.0015);
    ASSERT_EQ(24, g.showAt(duration - 0.04));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(first, g.showAt(0.0));
    EXPECT_EQ(24, g.showAt(duration + 0.5));  // past the end: the last frame
    EXPECT_EQ(first, g.showAt(0.0));
    EXPECT_LT(timer.elapsed(), 2000);
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    std::int32_t code = -1;
    EXPECT_EQ(S_OK, g.as<IMediaEvent>()->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
    ASSERT_TRUE(g.waitPresented());
    EXPECT_EQ(24, g.shownNumber());
}

// A damaged file (an AVI cut short, its index lost): positionings end within their bound, and
// playing after a failed one still ends in an end or an error.
TEST(FilterGraph, DamagedFileBoundsEveryPositioningAndStillEndsWhenPlayed)
{
    const QString whole = clipPath(clip(Container::AviMjpeg, 25, 1, false, 100));
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray cut = in.read(in.size() / 10);
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.avi");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(cut);
    out.close();
    OpenGraph g(path);
    if (!g.ok()) GTEST_SKIP() << "the cut file does not open here";
    auto pos = g.as<IMediaPosition>();
    REFTIME duration = 0;
    ASSERT_EQ(S_OK, pos->get_Duration(&duration));
    QElapsedTimer timer;
    for (double at : {duration * 0.9, 0.04, duration / 2}) {
        timer.start();
        pos->put_CurrentPosition(at);  // may fail: the frame is not in the file
        EXPECT_LT(timer.elapsed(), 10500) << "positioning at " << at;
    }
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    std::int32_t code = -1;
    EXPECT_EQ(S_OK, g.as<IMediaEvent>()->WaitForCompletion(10000, &code));
    EXPECT_TRUE(code == EC_COMPLETE || code == EC_ERRORABORT) << code;
}

TEST(FilterGraph, FilesThatAreNoMediaFailWithAnErrorEvent)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.avi");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("These are plain words, not a video.\n");
    f.close();
    for (const QString& file : {text, dir.filePath("missing.avi")}) {
        OpenGraph g(file);
        EXPECT_TRUE(failed(g.result())) << file.toStdString();
        EXPECT_FALSE(takeErrorInfo(g.result()).description.isEmpty());
        std::int32_t code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        ASSERT_EQ(S_OK, g.as<IMediaEvent>()->GetEvent(&code, &p1, &p2, 1000));
        EXPECT_EQ(EC_ERRORABORT, code);
        EXPECT_TRUE(failed(HRESULT(p1)));
        // Nothing to drive: members answer without a pipeline.
        EXPECT_EQ(VFW_E_NOT_CONNECTED, g.as<IMediaControl>()->Run());
        std::int32_t w = 0;
        EXPECT_EQ(E_NOINTERFACE, g.as<IBasicVideo>()->get_SourceWidth(&w));
    }
}

// Content files name their videos: only files and web addresses reach the graph. Other sources
// would read standard input, sockets or devices.
TEST(FilterGraph, AddressesThatNameNoFileOrWebResourceAreRefused)
{
    for (const char* address : {"fd://0", "FD://0", "udp://127.0.0.1:5004", "v4l2:///dev/video0", "appsrc://", "data:,abc",
                                "pulse://default", "testsrc://x"}) {
        OpenGraph g(QString::fromLatin1(address));
        EXPECT_EQ(VFW_E_UNKNOWN_FILE_TYPE, g.result()) << address;
        EXPECT_FALSE(takeErrorInfo(g.result()).description.isEmpty());
        EXPECT_EQ(VFW_E_NOT_CONNECTED, g.as<IMediaControl>()->Run());
    }
    const QString avi = clipPath(clip(Container::AviMjpeg));
    for (const QString& played : {avi, QUrl::fromLocalFile(avi).toString(), QUrl::fromLocalFile(avi).toString().toUpper().left(5)
                                                                                   + QUrl::fromLocalFile(avi).toString().mid(5)}) {
        OpenGraph g(played);
        EXPECT_EQ(S_OK, g.result()) << played.toStdString();
    }
    // Web addresses are tried (nothing answers on the discard port).
    for (const char* web : {"http://127.0.0.1:9/a.avi", "HTTPS://127.0.0.1:9/a.avi", "ftp://127.0.0.1:9/a.avi"}) {
        OpenGraph g(QString::fromLatin1(web));
        EXPECT_TRUE(failed(g.result())) << web;
        EXPECT_NE(VFW_E_UNKNOWN_FILE_TYPE, g.result()) << web;
    }
}

// A PCM WAV file of `seconds` of a quiet tone.
QString writeWav(const QString& path, int seconds)
{
    const int rate = 8000;
    QByteArray samples;
    for (int i = 0; i < rate * seconds; ++i) {
        const qint16 v = qint16(1000 * std::sin(i * 0.3));
        samples.append(char(v & 0xFF)).append(char(v >> 8));
    }
    QByteArray wav("RIFF");
    const auto le32 = [&wav](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char(v >> (8 * i))); };
    const auto le16 = [&wav](quint16 v) { wav.append(char(v & 0xFF)).append(char(v >> 8)); };
    le32(36 + samples.size());
    wav.append("WAVEfmt ");
    le32(16), le16(1), le16(1), le32(rate), le32(rate * 2), le16(2), le16(16);
    wav.append("data");
    le32(samples.size());
    wav.append(samples);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav);
    return path;
}

TEST(FilterGraph, SoundWithoutPicture)
{
    QTemporaryDir dir;
    OpenGraph g(writeWav(dir.filePath("tone.wav"), 1));
    ASSERT_TRUE(g.ok()) << std::hex << g.result();
    std::int32_t h = 0;
    EXPECT_EQ(E_NOINTERFACE, g.as<IBasicVideo>()->get_SourceHeight(&h));
    REFTIME perFrame = 0;
    EXPECT_EQ(E_NOINTERFACE, g.as<IBasicVideo>()->get_AvgTimePerFrame(&perFrame));
    REFTIME duration = 0;
    EXPECT_EQ(S_OK, g.as<IMediaPosition>()->get_Duration(&duration));
    EXPECT_NEAR(1.0, duration, 0.01);
    EXPECT_EQ(S_OK, g.as<IBasicAudio>()->put_Volume(-10000));
    ASSERT_EQ(S_OK, g.as<IMediaPosition>()->put_CurrentPosition(0.7));
    EXPECT_NEAR(0.7, position(g), 0.01);
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    std::int32_t code = 0;
    EXPECT_EQ(S_OK, g.as<IMediaEvent>()->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
}

// A graph with an identity element added as "Zelmarin Effect Filter"; the element outlives it.
struct IdentityInGraph {
    explicit IdentityInGraph(const char* factory = "identity") : identity(gst_element_factory_make(factory, nullptr))
    {
        graph.query<IMediaGraph>()->setAudioSink("fakesink");
        gst_object_ref(identity);
        added = graph->AddFilter(filter.get(), "Zelmarin Effect Filter");
    }
    ~IdentityInGraph() { gst_object_unref(identity); }
    ComPtr<IGraphBuilder> graph = FilterGraph::create();
    GstElement* identity;
    ComPtr<IBaseFilter> filter = ElementFilter::create(identity);
    HRESULT added = E_FAIL;
};

// The video branch is built before the source's streams are known: without a picture it leaves
// the pipeline again, added filter included, and the sound alone prerolls.
TEST(FilterGraph, SoundWithoutPictureLeavesTheAddedFilterOut)
{
    QTemporaryDir dir;
    IdentityInGraph g;
    ASSERT_EQ(S_OK, g.added);
    ASSERT_EQ(S_OK, g.graph->RenderFile(writeWav(dir.filePath("tone.wav"), 1), QString()));
    EXPECT_EQ(nullptr, GST_ELEMENT_PARENT(g.identity));
    std::int32_t h = 0;
    EXPECT_EQ(E_NOINTERFACE, g.graph.query<IBasicVideo>()->get_SourceHeight(&h));
    EXPECT_EQ(S_OK, g.graph.query<IMediaControl>()->Run());
    std::int32_t code = 0;
    EXPECT_EQ(S_OK, g.graph.query<IMediaEvent>()->WaitForCompletion(5000, &code));
    EXPECT_EQ(EC_COMPLETE, code);
}

// Added filters get 32-bit BGRx frames, which go on to the video sink as they are, unless one of
// them takes only 24-bit BGR.
TEST(FilterGraph, AddedFilterTakesThirtyTwoBitBgrxUnlessItNeedsBgr)
{
    const struct {
        const char* factory;
        const char* caps;  // set on the filter, or null
        const char* format;
    } cases[] = {{"identity", nullptr, "BGRx"}, {"capsfilter", "video/x-raw,format=BGR", "BGR"}};
    for (const auto& c : cases) {
        IdentityInGraph g(c.factory);
        if (c.caps) {
            GstCaps* caps = gst_caps_from_string(c.caps);
            g_object_set(g.identity, "caps", caps, nullptr);
            gst_caps_unref(caps);
        }
        auto& graph = g.graph;
        auto& filter = g.filter;
        ASSERT_EQ(S_OK, g.added);
        ComPtr<IBaseFilter> found;
        ASSERT_EQ(S_OK, graph->FindFilterByName("Zelmarin Effect Filter", reinterpret_cast<IBaseFilter**>(found.put())));
        EXPECT_EQ(filter.get(), found.get());
        FilterInfo info;
        ASSERT_EQ(S_OK, filter->QueryFilterInfo(&info));
        EXPECT_EQ("Zelmarin Effect Filter", info.name);
        ASSERT_TRUE(info.graph);
        info.graph->Release();
        ASSERT_EQ(S_OK, graph->RenderFile(clipPath(clip(Container::AviMjpeg)), QString()));
        GstPad* pad = gst_element_get_static_pad(g.identity, "sink");
        GstCaps* caps = gst_pad_get_current_caps(pad);
        ASSERT_TRUE(caps);
        const GstStructure* s = gst_caps_get_structure(caps, 0);
        EXPECT_STREQ(c.format, gst_structure_get_string(s, "format"));
        gst_caps_unref(caps);
        gst_object_unref(pad);
        EXPECT_EQ(VFW_E_WRONG_STATE, graph->RenderFile(clipPath(clip(Container::AviMjpeg)), QString()));
    }
}

std::vector<ComPtr<IPin>> pinsOf(IBaseFilter* filter)
{
    ComPtr<IEnumPins> e;
    EXPECT_EQ(S_OK, filter->EnumPins(reinterpret_cast<IEnumPins**>(e.put())));
    std::vector<ComPtr<IPin>> pins;
    IPin* p = nullptr;
    while (e && e->Next(1, &p, nullptr) == S_OK) pins.push_back(ComPtr<IPin>::adopt(p));
    return pins;
}

PIN_DIRECTION directionOf(const ComPtr<IPin>& pin)
{
    PIN_DIRECTION d = PINDIR_INPUT;
    pin->QueryDirection(&d);
    return d;
}

TEST(FilterGraph, PinsOfAddedFiltersAndFurtherRenderers)
{
    auto graph = FilterGraph::create();
    graph.query<IMediaGraph>()->setAudioSink("fakesink");
    auto effects = ElementFilter::create(gst_element_factory_make("identity", nullptr));
    auto tee = ElementFilter::create(gst_element_factory_make("tee", nullptr));
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", TRUE, nullptr);
    auto renderer = ElementFilter::create(sink);
    ASSERT_EQ(S_OK, graph->AddFilter(effects.get(), "Zelmarin Effect Filter"));
    ASSERT_EQ(S_OK, graph->AddFilter(renderer.get(), "Real Media Video Renderer"));

    // A transform lists its input, then its output; a tee offers a free output.
    const auto pins = pinsOf(effects.get());
    ASSERT_EQ(2u, pins.size());
    EXPECT_EQ(PINDIR_INPUT, directionOf(pins[0]));
    EXPECT_EQ(PINDIR_OUTPUT, directionOf(pins[1]));
    const auto teePins = pinsOf(tee.get());
    ASSERT_EQ(2u, teePins.size());
    EXPECT_EQ(PINDIR_OUTPUT, directionOf(teePins[1]));
    IPin* peer = nullptr;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, pins[1]->ConnectedTo(&peer));

    ASSERT_EQ(S_OK, graph->RenderFile(clipPath(clip(Container::AviMjpeg)), QString()));
    ASSERT_EQ(S_OK, pins[1]->ConnectedTo(&peer));
    ComPtr<IPin>::adopt(peer);
    EXPECT_EQ(S_OK, graph->Render(pins[1].get()));
    EXPECT_EQ(E_INVALIDARG, graph->Render(pins[0].get()));
    EXPECT_EQ(VFW_E_NOT_FOUND, graph->Render(teePins[1].get()));

    // The further renderer takes the frames beside the video window.
    std::atomic<int> buffers{0};
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, +[](GstPad*, GstPadProbeInfo*, gpointer n) {
        ++*static_cast<std::atomic<int>*>(n);
        return GST_PAD_PROBE_OK;
    }, &buffers, nullptr);
    gst_object_unref(pad);
    const std::uint64_t shown = graph.query<IMediaGraph>()->presentedFrames();
    ASSERT_EQ(S_OK, graph.query<IMediaControl>()->Run());
    EXPECT_TRUE(eventually([&] { return buffers > 5 && graph.query<IMediaGraph>()->presentedFrames() > shown + 5; }));
    graph.query<IMediaControl>()->Stop();
}

TEST(FilterGraph, AFilterThatRefusesBgrFailsRenderingInsteadOfHanging)
{
    auto graph = FilterGraph::create();
    graph.query<IMediaGraph>()->setAudioSink("fakesink");
    GstElement* grey = gst_element_factory_make("capsfilter", nullptr);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=GRAY8");
    g_object_set(grey, "caps", caps, nullptr);
    gst_caps_unref(caps);
    auto filter = ElementFilter::create(grey);
    ASSERT_EQ(S_OK, graph->AddFilter(filter.get(), "Grey only"));
    QElapsedTimer timer;
    timer.start();
    const HRESULT r = graph->RenderFile(clipPath(clip(Container::AviMjpeg)), QString());
    EXPECT_TRUE(failed(r));
    EXPECT_LT(timer.elapsed(), 9000);
    std::int32_t code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    EXPECT_EQ(S_OK, graph.query<IMediaEvent>()->GetEvent(&code, &p1, &p2, 0));
    EXPECT_EQ(EC_ERRORABORT, code);
}

// Releasing a filter leaves the state of an element that sits in a bin to that bin's pipeline
// (changing it under a streaming pipeline can hang); an element on its own is stopped.
TEST(FilterGraph, ReleasedFilterLeavesAnElementInARunningPipelineAlone)
{
    gst_init(nullptr, nullptr);
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("videotestsrc", nullptr);
    GstElement* identity = gst_element_factory_make("identity", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, identity, sink, nullptr);
    ASSERT_TRUE(gst_element_link_many(source, identity, sink, nullptr));
    auto filter = ElementFilter::create(identity);
    ASSERT_NE(GST_STATE_CHANGE_FAILURE, gst_element_set_state(pipeline, GST_STATE_PLAYING));
    GstState current = GST_STATE_VOID_PENDING;
    ASSERT_EQ(GST_STATE_CHANGE_SUCCESS, gst_element_get_state(pipeline, &current, nullptr, 5 * GST_SECOND));
    ASSERT_EQ(GST_STATE_PLAYING, current);
    filter.reset();
    gst_element_get_state(identity, &current, nullptr, 0);
    EXPECT_EQ(GST_STATE_PLAYING, current);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);

    GstElement* alone = GST_ELEMENT(gst_object_ref_sink(gst_element_factory_make("identity", nullptr)));
    ASSERT_EQ(GST_STATE_CHANGE_SUCCESS, gst_element_set_state(alone, GST_STATE_PAUSED));
    ElementFilter::create(alone).reset();
    gst_element_get_state(alone, &current, nullptr, 0);
    EXPECT_EQ(GST_STATE_NULL, current);
    gst_object_unref(alone);
}

TEST(FilterGraph, VideoWindowLivesInItsOwnerAndCanBeGrabbed)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    const int handle = WindowHandles::registerWidget(&host);
    OpenGraph g(clipPath(clip(Container::AviMjpeg)));
    ASSERT_TRUE(g.ok());
    auto window = g.as<IVideoWindow>();
    std::int32_t w = 0, h = 0;
    EXPECT_EQ(S_OK, window->get_Width(&w));
    EXPECT_EQ(S_OK, window->get_Height(&h));
    EXPECT_EQ(160, w);  // a new video window takes the video's size
    EXPECT_EQ(120, h);
    EXPECT_EQ(E_INVALIDARG, window->put_Owner(987654));
    ASSERT_EQ(S_OK, window->put_Owner(handle));
    ASSERT_EQ(S_OK, window->SetWindowPosition(20, 10, 320, 240));
    ASSERT_EQ(S_OK, window->put_Visible(-1));
    OAHWND owner = 0;
    EXPECT_EQ(S_OK, window->get_Owner(&owner));
    EXPECT_EQ(handle, owner);
    QWidget* video = g.media()->videoWidget();
    EXPECT_EQ(&host, video->parentWidget());
    EXPECT_EQ(QRect(20, 10, 320, 240), video->geometry());
    std::int32_t visible = 0;
    EXPECT_EQ(S_OK, window->get_Visible(&visible));
    EXPECT_EQ(-1, visible);

    ASSERT_EQ(37, g.showAt(37 * 0.04));
    const QImage shot = host.grab(QRect(20, 10, 320, 240)).toImage();
    EXPECT_EQ(37, FrameCode::read(shot));
    EXPECT_TRUE(FrameCode::hasBackground(shot));
    EXPECT_EQ(37, FrameCode::read(WindowHandles::frameOf(handle)));

    // Mouse input over the video goes to the message drain.
    struct Drain : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } drain;
    ASSERT_EQ(S_OK, window->put_MessageDrain(WindowHandles::registerWidget(&drain)));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), video->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(video, &press);
    EXPECT_EQ(1, drain.presses);
    ASSERT_EQ(S_OK, window->put_MessageDrain(0));
}

// Played frames come scaled to the size they are shown at, made on the video sink's thread as the
// window would scale them, while the frame itself keeps the video's size; a frame of the size
// shown, and a prerolled one, come as they are. A video window of another size shows that copy.
TEST(FilterGraph, PlayedFramesComeScaledToTheSizeShown)
{
    const QSize video(160, 120);
    const struct {
        QSize shown;
        bool scaled;
    } cases[] = {{QSize(300, 200), true}, {QSize(80, 60), true}, {video, false}};
    for (const auto& c : cases) {
        MediaPipeline media;
        MediaPipeline::Setup setup;
        setup.audioSink = QStringLiteral("fakesink");
        media.setShownSize(c.shown);
        int frames = 0, videoSized = 0, madeAlike = 0, made = 0, onBlocks = 0;
        QObject::connect(&media, &MediaPipeline::framePresented, [&](const QImage& frame, qint64, const QImage& atSize) {
            ++frames;
            videoSized += frame.size() == video;
            // On an X display the converter writes into shared blocks the server reads from.
            FramePool::Shared block;
            if (FramePool::share(frame, block)) {
                ++onBlocks;
                close(block.fd);
            }
            made += !atSize.isNull();
            madeAlike += atSize == FrameScale::nearest(frame, c.shown);
        });
        ASSERT_EQ(S_OK, media.open(QUrl::fromLocalFile(clipPath(clip(Container::AviMjpeg))).toString(), setup));
        ASSERT_TRUE(eventually([&] { return frames >= 1; }));  // the prerolled frame
        EXPECT_EQ(made, 0);
        ASSERT_EQ(S_OK, media.run());
        ASSERT_TRUE(eventually([&] { return frames >= 10; }));
        media.pause();
        EXPECT_EQ(videoSized, frames) << c.shown.width();
        EXPECT_EQ(made, c.scaled ? frames - 1 : 0) << c.shown.width();
        EXPECT_EQ(madeAlike, made) << c.shown.width();
        EXPECT_EQ(onBlocks, X11Presenter::available() ? frames : 0) << c.shown.width();
    }
}

// The canvas tells the pipeline its size: a video window of another size than the video gets each
// played frame scaled on its way and shows it as it would have scaled it itself.
TEST(FilterGraph, VideoWindowOfAnotherSizeShowsEachFrameScaledToIt)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    OpenGraph g(clipPath(clip(Container::AviMjpeg)));
    ASSERT_TRUE(g.ok());
    auto window = g.as<IVideoWindow>();
    ASSERT_EQ(S_OK, window->put_Owner(WindowHandles::registerWidget(&host)));
    ASSERT_EQ(S_OK, window->SetWindowPosition(0, 0, 300, 200));
    ASSERT_EQ(S_OK, window->put_Visible(-1));
    auto* canvas = qobject_cast<Canvas*>(g.media()->videoWidget());
    ASSERT_NE(canvas, nullptr);
    int shown = 0, scaledAlike = 0;
    QObject::connect(canvas, &Canvas::framePresented, [&] {
        ++shown;
        const QImage expected = FrameScale::nearest(canvas->frame(), QSize(300, 200));
        if (canvas->shownFrame() == expected && canvas->frame().size() == QSize(160, 120)) ++scaledAlike;
    });
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    ASSERT_TRUE(eventually([&] { return shown >= 10; }));
    g.as<IMediaControl>()->Pause();
    EXPECT_EQ(scaledAlike, shown);
}

// The owner window may take the video window down before the graph ends, and the graph may end
// with its window in place; neither touches a widget that is half destroyed (the sanitizer run
// checks the casts).
TEST(FilterGraph, VideoWindowEndsWithItsOwnerOrItsGraph)
{
    OpenGraph g(clipPath(clip(Container::AviMjpeg)));
    ASSERT_TRUE(g.ok());
    auto window = g.as<IVideoWindow>();
    {
        QWidget host;
        host.resize(200, 150);
        host.show();
        const int handle = WindowHandles::registerWidget(&host);
        ASSERT_EQ(S_OK, window->put_Owner(handle));
        ASSERT_EQ(S_OK, window->put_MessageDrain(handle));
        ASSERT_EQ(S_OK, window->put_Visible(-1));
    }
    std::int32_t visible = -1;
    EXPECT_EQ(S_OK, window->get_Visible(&visible));
    EXPECT_EQ(0, visible);
    EXPECT_EQ(S_OK, g.as<IMediaControl>()->Run());

    OpenGraph shown(clipPath(clip(Container::AviMjpeg)));
    ASSERT_TRUE(shown.ok());
    ASSERT_EQ(S_OK, shown.as<IVideoWindow>()->put_Visible(-1));
    QCoreApplication::processEvents();
}

TEST(FilterGraph, SoundVolumeAndBalance)
{
    OpenGraph g(clipPath(clip(Container::AviMjpeg, 25, 1, true)));
    ASSERT_TRUE(g.ok());
    auto audio = g.as<IBasicAudio>();
    EXPECT_EQ(S_OK, audio->put_Volume(-2500));
    EXPECT_EQ(E_INVALIDARG, audio->put_Volume(1));
    EXPECT_EQ(S_OK, audio->put_Balance(10000));
    EXPECT_EQ(E_INVALIDARG, audio->put_Balance(-10001));
    std::int32_t v = 0;
    EXPECT_EQ(S_OK, audio->get_Volume(&v));
    EXPECT_EQ(-2500, v);
    EXPECT_EQ(S_OK, audio->get_Balance(&v));
    EXPECT_EQ(10000, v);
}

TEST(FilterGraph, SeekingInHundredNanosecondUnits)
{
    OpenGraph g(clipPath(clip(Container::MovH264)));
    ASSERT_TRUE(g.ok());
    auto seeking = g.as<IMediaSeeking>();
    REFERENCE_TIME duration = 0;
    EXPECT_EQ(S_OK, seeking->GetDuration(&duration));
    EXPECT_EQ(40'000'000, duration);
    REFERENCE_TIME at = 23 * 400'000;
    ASSERT_EQ(S_OK, seeking->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
    ASSERT_TRUE(g.waitPresented());
    EXPECT_EQ(23, g.shownNumber());
    REFERENCE_TIME current = 0;
    EXPECT_EQ(S_OK, seeking->GetCurrentPosition(&current));
    EXPECT_EQ(23 * 400'000, current);
    REFERENCE_TIME step = 400'000;
    ASSERT_EQ(S_OK, seeking->SetPositions(&step, AM_SEEKING_RelativePositioning, nullptr, AM_SEEKING_NoPositioning));
    ASSERT_TRUE(g.waitPresented());
    EXPECT_EQ(24, g.shownNumber());
    const Guid other = Guid::parse("7B785570-8C82-11CF-BC0C-00AA00AC74F6");
    EXPECT_EQ(E_INVALIDARG, seeking->SetTimeFormat(&other));
    EXPECT_EQ(S_OK, seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME));
}

}  // namespace
}  // namespace zm::test
