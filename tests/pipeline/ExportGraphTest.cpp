// The streaming-export graph of the graph server: IAMtoRM's settings and identifiers, the
// renderers its output names create, MakerRenderFile with the tee and the preview, Positon,
// and a whole export run of a clip with sound into a VP8 Matroska file.

#include "interfaces/Netsound.h"
#include "interfaces/RmVideo.h"
#include "interfaces/ZelServer.h"
#include "pipeline/server/ZelFilGraph.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/media/ElementFilterObject.h"
#include "platform/media/FilterGraph.h"
#include "platform/ui/WindowHandles.h"
#include "tests/pipeline/EffectsGraph.h"
#include "tests/pipeline/FakeContent.h"
#include "tests/support/MediaProbe.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tests/support/TestNeeds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <functional>

using namespace zm;
using namespace zmtest;

namespace {

// What the stand-in audio renderer was given, and how it behaves.
struct FakeAudioLog {
    // Counts every attempt to create the fake renderer, refused ones included.
    int creations = 0;
    // When false, the factory returns an empty pointer.
    bool creatable = true;
    // A failing value here makes PutSettings return it and record nothing.
    HRESULT putResult = S_OK;
    QByteArray file, title, author, copyright;
    // These stay -1 until a PutSettings succeeds.
    std::int32_t perfectPlay = -1, selectiveRecord = -1, audioCodec = -1;
};
// One log shared by every fake renderer; FakeAudioClass resets it for each test.
FakeAudioLog fakeAudio;

// An audio sink with Netsound's settings interface, for when the real one is not wanted.
class FakeNetsound : public ElementFilterObject<INetsoundSettings> {
public:
    // An appsink that takes raw audio, is not synchronised to the clock and keeps at most one
    // buffer, dropping older ones, so it does not hold the stream back. It is presented under the
    // Netsound renderer's class.
    FakeNetsound()
    {
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        GstCaps* caps = gst_caps_from_string("audio/x-raw");
        g_object_set(sink, "caps", caps, "sync", FALSE, "drop", TRUE, "max-buffers", 1, nullptr);
        gst_caps_unref(caps);
        setElement(sink, CLSID_NetsoundRenderer);
    }
    // The fake does not support reading settings back.
    HRESULT GetSettings(char*, char*, char*, char*, std::int32_t*, std::int32_t*, std::int32_t*) override { return E_NOTIMPL; }
    // Records what the export handed over. All three number pointers are dereferenced, so callers
    // must pass valid ones.
    HRESULT PutSettings(const char* file, const char* title, const char* author, const char* copyright, const std::int32_t* perfectPlay,
                        const std::int32_t* selectiveRecord, const std::int32_t* audioCodec) override
    {
        if (failed(fakeAudio.putResult)) return fakeAudio.putResult;
        fakeAudio.file = file, fakeAudio.title = title, fakeAudio.author = author, fakeAudio.copyright = copyright;
        fakeAudio.perfectPlay = *perfectPlay, fakeAudio.selectiveRecord = *selectiveRecord, fakeAudio.audioCodec = *audioCodec;
        return S_OK;
    }
    // The factory registered for the renderer's class; returns an empty pointer when creatable is
    // false.
    static ComPtr<IUnknown> create()
    {
        ++fakeAudio.creations;
        if (!fakeAudio.creatable) return {};
        return ComPtr<INetsoundSettings>(new FakeNetsound).query<IUnknown>();
    }
};

// The fake takes the audio renderer's class for a test's life.
struct FakeAudioClass {
    // Resets the shared log before registering, so each test starts from the defaults. The
    // destructor removes the registration again.
    FakeAudioClass()
    {
        fakeAudio = FakeAudioLog();
        ClassRegistry::registerInProcess(CLSID_NetsoundRenderer, QString::fromLatin1(ProgID_NetsoundRenderer), &FakeNetsound::create);
    }
    ~FakeAudioClass() { ClassRegistry::unregisterInProcess(CLSID_NetsoundRenderer); }
};

// A full server, created through the class registry by its ProgID.
ComPtr<IZelFilGraph> newServer()
{
    return ClassRegistry::create<IZelFilGraph>(QString::fromLatin1(ProgID_ZelFilGraphAny));
}

// 2 s at 25 frames per second with a tone, as the export plays it.
QString clipWithSound()
{
    // ensure returns an empty path and fills error when it cannot provide the clip; the reason is
    // then logged.
    mediagen::ClipSpec clipSpec;
    clipSpec.container = mediagen::Container::AviMjpeg;
    clipSpec.frames = 50;
    clipSpec.audio = true;
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) qWarning("clip: %s", qPrintable(error));
    return path;
}

// The duration the graph finds for the clip, which the content must record.
float durationOf(const QString& clip)
{
    // Renders the clip in a plain effects graph and reads the duration it reports, or 0 if
    // rendering fails.
    EffectsGraph plain(false);
    double seconds = 0;
    if (plain.render(clip)) plain.graph.query<IMediaPosition>()->get_Duration(&seconds);
    return float(seconds);
}

FakeDoc twoSecondDoc(float duration)
{
    // One object with effect 5 and two keys. The duration is passed in so it matches what the
    // graph measures.
    FakeDoc d;
    d.duration = duration;
    FakeObject o;
    o.effect = 5;
    o.keys = {{1, 0, false, 20, 70, 60, 100, 0}, {49, 1920, false, 20, 70, 60, 100, 0}};
    d.objects = {o};
    return d;
}

// MakerRenderFile reports in two places, its HRESULT and the code it writes. This returns the
// code, or -1 if none was written, and the HRESULT through result when asked.
std::int32_t makerRender(const ComPtr<IZelFilGraph>& server, const QString& clip, HRESULT* result = nullptr)
{
    std::int32_t code = -1;
    const HRESULT r = server.query<IZelMediaControl>()->MakerRenderFile(clip, &code);
    if (result) *result = r;
    return code;
}

}  // namespace

TEST(ExportSettingsTest, DefaultsIdentifiersAndIdentity)
{
    auto server = newServer();
    ASSERT_TRUE(server);
    auto exporter = server.query<IAMtoRM>();
    ASSERT_TRUE(exporter);
    float rate = 0;
    std::int32_t v = -1;
    QString text = QStringLiteral("x");
    // Defaults: frame rate 7.5, SpeedVsQuality 100, PerfectPlay 1, Recordable 0, AudioCodec 0, and
    // every text empty.
    EXPECT_EQ(exporter->get_FrameRate(&rate), S_OK);
    EXPECT_FLOAT_EQ(rate, 7.5f);
    exporter->get_SpeedVsQuality(&v);
    EXPECT_EQ(v, 100);
    exporter->get_PerfectPlay(&v);
    EXPECT_EQ(v, 1);
    exporter->get_Recordable(&v);
    EXPECT_EQ(v, 0);
    exporter->get_AudioCodec(&v);
    EXPECT_EQ(v, 0);
    // Functions rather than pointers to virtual members: GCC's UBSan miscompiles calls through
    // an array of those.
    const std::function<HRESULT(QString*)> texts[] = {
        [&](QString* t) { return exporter->get_RMAFilename(t); }, [&](QString* t) { return exporter->get_RMVFilename(t); },
        [&](QString* t) { return exporter->get_Title(t); }, [&](QString* t) { return exporter->get_Author(t); },
        [&](QString* t) { return exporter->get_Copyright(t); }};
    for (const auto& get : texts) {
        // Reset before each read, so an empty result shows that the getter wrote it.
        text = QStringLiteral("x");
        EXPECT_EQ(get(&text), S_OK);
        EXPECT_TRUE(text.isEmpty());
    }

    // IAMtoRM's own identifiers, on its own pointer; the server's default dispatch keeps its own.
    const std::pair<const char*, DispId> ids[] = {
        {"RMAFilename", 0x60020000}, {"RMVFilename", 0x60020002}, {"Title", 0x60020004}, {"Author", 0x60020006},
        {"Copyright", 0x60020008}, {"PerfectPlay", 0x6002000A}, {"Recordable", 0x6002000C}, {"FrameRate", 0x6002000E},
        {"SpeedVsQuality", 0x60020010}, {"AudioCodec", 0x60020012}, {"Positon", 0x60020014}};
    // Every name maps to its own id, the ids rising by 2 from 0x60020000.
    for (const auto& [name, id] : ids) {
        DispId found = 0;
        EXPECT_EQ(exporter->GetIDsOfNames(QString::fromLatin1(name), &found), S_OK) << name;
        EXPECT_EQ(found, id) << name;
    }
    // A write by dispatch id lands where the typed getters read: the Title id feeds get_Title, the
    // FrameRate id feeds get_FrameRate.
    ASSERT_EQ(putProperty(exporter.get(), 0x60020004, Variant(QStringLiteral("late title"))), S_OK);
    ASSERT_EQ(putProperty(exporter.get(), 0x6002000E, Variant(12.5f)), S_OK);
    exporter->get_Title(&text);
    EXPECT_EQ(text, QStringLiteral("late title"));
    exporter->get_FrameRate(&rate);
    EXPECT_FLOAT_EQ(rate, 12.5f);
    Variant got;
    ASSERT_EQ(getProperty(exporter.get(), 0x60020010, got), S_OK);
    EXPECT_EQ(got.asLong(), 100);
    DispId serverId = 0;
    // The server's dispatch gives 0x60020004 to another name and does not know Title, so the same
    // number means different properties on the two pointers.
    server->GetIDsOfNames(QStringLiteral("ZelmarinFilename"), &serverId);
    EXPECT_EQ(serverId, 0x60020004);
    EXPECT_NE(server->GetIDsOfNames(QStringLiteral("Title"), &serverId), S_OK);

    // One object: its parts answer for each other, and the export part keeps it alive.
    EXPECT_TRUE(sameObject(exporter, server));
    EXPECT_TRUE(exporter.query<IZelMediaControl>());
    EXPECT_TRUE(server.query<IAMtoRM>().get() == exporter.get());
    // After the server pointer is dropped, the exporter's reference still keeps the object usable.
    server.reset();
    EXPECT_EQ(exporter->put_Author(QStringLiteral("still here")), S_OK);
}

TEST(ExportSettingsTest, WithoutGraph)
{
    // A server made over an empty graph pointer.
    auto server = make<pipeline::ZelFilGraph>(ComPtr<IGraphBuilder>());
    auto exporter = ComPtr<IZelFilGraph>(server.get()).query<IAMtoRM>();
    ASSERT_TRUE(exporter);
    // With no graph the puts fail, but the names are stored anyway.
    EXPECT_EQ(exporter->put_RMAFilename(QStringLiteral("/tmp/a.rm")), ZEL_E_NO_GRAPH);
    EXPECT_EQ(exporter->put_RMVFilename(QStringLiteral("/tmp/v.rm")), ZEL_E_NO_GRAPH);
    QString name;
    exporter->get_RMVFilename(&name);
    EXPECT_EQ(name, QStringLiteral("/tmp/v.rm"));  // kept all the same
    std::int32_t position = -1;
    // No graph means no effects filter, so there is no position.
    EXPECT_EQ(exporter->get_Positon(&position), S_NO_EFFECTS_FILTER);
    std::int32_t code = 0;
    // The call itself succeeds; the failure comes back as the code.
    EXPECT_EQ(server->MakerRenderFile(QStringLiteral("/tmp/a.avi"), &code), S_OK);
    EXPECT_EQ(code, Init_ErrorMediaFile);
}

// A server over a graph the test can look into.
class ExportGraphTest : public ::testing::Test {
protected:
    // The fake audio class is registered before any server exists, so the renderer the export
    // creates is the fake. With real audio, ZM_MISSING reports the case where the library is not
    // registered.
    void SetUp() override
    {
        if (!realAudio()) fake_.emplace();
        else if (!ClassRegistry::find(CLSID_NetsoundRenderer.toString())) ZM_MISSING() << "libNetsound is not registered";
        clip_ = clipWithSound();
        if (clip_.isEmpty()) ZM_MISSING() << "no test clip on this machine";
        graph_ = FilterGraph::create();
        // The graph's own audio sink is a fakesink, which discards what it receives.
        graph_.query<IMediaGraph>()->setAudioSink(QStringLiteral("fakesink"));
        server_ = make<pipeline::ZelFilGraph>(graph_);
        exporter_ = server_.query<IAMtoRM>();
        ASSERT_TRUE(exporter_);
        // The content's duration comes from durationOf, measured on the same clip.
        content_ = makeFakeContent(twoSecondDoc(durationOf(clip_)));
        ASSERT_EQ(server_->Set_ZmDataDispatch(content_.get()), S_OK);
    }
    // Paths inside the test's temporary directory.
    QString out(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // adopt takes over the reference FindFilterByName returns; a failed lookup gives an empty
    // pointer.
    ComPtr<IBaseFilter> filter(const char* name)
    {
        IBaseFilter* f = nullptr;
        if (failed(graph_->FindFilterByName(QString::fromLatin1(name), &f))) return {};
        return ComPtr<IBaseFilter>::adopt(f);
    }
    ComPtr<IRmVideoSettings> videoRenderer() { return filter(pipeline::ExportGraph::kVideoRendererName).query<IRmVideoSettings>(); }
    // Both puts always run. The audio one's error is returned if it failed, otherwise the video
    // one's result.
    HRESULT putOutputs()
    {
        const HRESULT a = exporter_->put_RMAFilename(out("$$a.rm"));
        const HRESULT v = exporter_->put_RMVFilename(out("$$v.rm"));
        return failed(a) ? a : v;
    }

    virtual bool realAudio() const { return false; }

    // Members are destroyed in reverse order. So the fake stays registered, and the temporary
    // directory stays in place, until exporter_, server_ and graph_ have been released.
    std::optional<FakeAudioClass> fake_;
    QTemporaryDir dir_;
    QString clip_;
    ComPtr<IDispatch> content_;
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IZelFilGraph> server_;
    ComPtr<IAMtoRM> exporter_;
};

// Only the audio output is named, so the Netsound renderer joins but no video renderer does.
TEST_F(ExportGraphTest, RenderAndPositionNeedTheVideoRenderer)
{
    ASSERT_EQ(exporter_->put_RMAFilename(out("$$a.rm")), S_OK);
    EXPECT_TRUE(filter(kNetsoundGraphName));
    std::int32_t position = 12345;
    // Without the video renderer, get_Positon fails this way and leaves its argument alone, while
    // the dispatch read empties its variant.
    EXPECT_EQ(exporter_->get_Positon(&position), S_NO_EFFECTS_FILTER);
    EXPECT_EQ(position, 12345);  // no value
    Variant late = Variant(QStringLiteral("untouched"));
    EXPECT_EQ(getProperty(exporter_.get(), amtorm_dispid::Positon, late), S_NO_EFFECTS_FILTER);
    EXPECT_TRUE(late.isEmpty());
    HRESULT result = E_FAIL;
    // Rendering is refused as well, and no tee is added.
    EXPECT_EQ(makerRender(server_, clip_, &result), Init_ErrorMediaFile);
    EXPECT_EQ(result, S_OK);
    EXPECT_FALSE(filter(pipeline::ExportGraph::kTeeName));
}

TEST_F(ExportGraphTest, SettingsReachTheRenderersWithTextsCut)
{
    // A 200-character title must reach both renderers cut to 127 bytes; a frame rate of 0.025 is
    // accepted here.
    exporter_->put_Title(QString(200, QLatin1Char('T')));
    exporter_->put_Author(QStringLiteral("An author"));
    exporter_->put_Copyright(QStringLiteral("(c) 2026"));
    exporter_->put_PerfectPlay(0);
    exporter_->put_Recordable(1);
    exporter_->put_AudioCodec(9);
    exporter_->put_FrameRate(0.025f);
    exporter_->put_SpeedVsQuality(37);
    // Paths go whole, well past 49 characters.
    const QString longDir = dir_.filePath(QString(60, QLatin1Char('d')));
    ASSERT_EQ(exporter_->put_RMAFilename(longDir + QStringLiteral("/$$a.rm")), S_OK);
    ASSERT_EQ(exporter_->put_RMVFilename(longDir + QStringLiteral("/$$v.rm")), S_OK);

    EXPECT_EQ(fakeAudio.file, QFile::encodeName(longDir + QStringLiteral("/$$a.rm")));
    EXPECT_EQ(fakeAudio.title, QByteArray(127, 'T'));
    EXPECT_EQ(fakeAudio.author, "An author");
    EXPECT_EQ(fakeAudio.copyright, "(c) 2026");
    EXPECT_EQ(fakeAudio.perfectPlay, 0);
    EXPECT_EQ(fakeAudio.selectiveRecord, 1);
    EXPECT_EQ(fakeAudio.audioCodec, 9);

    auto video = videoRenderer();
    ASSERT_TRUE(video) << "libRmVideo is not registered";
    // Buffers of 512 bytes for the path and 128 for each text; only the path buffer's size is
    // passed.
    char file[512], title[128], author[128], copyright[128];
    std::int32_t perfect = -1, recordable = -1, speed = -1;
    float rate = 0;
    ASSERT_EQ(video->GetSettings(file, sizeof file, title, author, copyright, &perfect, &recordable, &rate, &speed), S_OK);
    EXPECT_EQ(QByteArray(file), QFile::encodeName(longDir + QStringLiteral("/$$v.rm")));
    EXPECT_EQ(QByteArray(title), QByteArray(127, 'T'));
    EXPECT_EQ(QByteArray(copyright), "(c) 2026");
    EXPECT_EQ(perfect, 0);
    EXPECT_EQ(recordable, 1);
    EXPECT_FLOAT_EQ(rate, 0.025f);
    EXPECT_EQ(speed, 37);
    // Before any run the position is 0.
    std::int32_t position = -1;
    EXPECT_EQ(exporter_->get_Positon(&position), S_OK);
    EXPECT_EQ(position, 0);
}

TEST_F(ExportGraphTest, RefusedSettingsFailThePutAndTheRender)
{
    // A renderer that refuses its settings would write nothing: the put fails, nothing joins.
    fakeAudio.putResult = E_INVALIDARG;
    // The put returns the renderer's own error.
    EXPECT_EQ(exporter_->put_RMAFilename(out("$$a.rm")), E_INVALIDARG);
    EXPECT_FALSE(filter(kNetsoundGraphName));
    EXPECT_EQ(exporter_->put_FrameRate(0.0f), S_OK);  // stored; the video renderer refuses it
    // With a rate of 0 the video renderer refuses its settings and, like the audio one, stays out
    // of the graph.
    EXPECT_EQ(exporter_->put_RMVFilename(out("$$v.rm")), E_INVALIDARG);
    EXPECT_FALSE(filter(pipeline::ExportGraph::kVideoRendererName));
    // With neither renderer in the graph, the render fails.
    EXPECT_EQ(makerRender(server_, clip_), Init_ErrorMediaFile);

    // An output name the audio renderer would cut is refused before it is handed over.
    fakeAudio.putResult = S_OK;
    // 300 characters in a single path component.
    const QString tooLong = dir_.filePath(QString(300, QLatin1Char('n')));
    // Refused with this error before PutSettings is reached, so the log's file stays empty.
    EXPECT_EQ(exporter_->put_RMAFilename(tooLong), hr(0x800700CE));
    EXPECT_TRUE(fakeAudio.file.isEmpty());
    // Accepted at last: both join the graph.
    exporter_->put_FrameRate(7.5f);
    EXPECT_EQ(putOutputs(), S_OK);
    EXPECT_TRUE(filter(kNetsoundGraphName));
    EXPECT_TRUE(filter(pipeline::ExportGraph::kVideoRendererName));
    // Refused on a second put, the renderer leaves the graph rather than write to the first file.
    EXPECT_EQ(exporter_->put_RMAFilename(tooLong), hr(0x800700CE));
    EXPECT_FALSE(filter(kNetsoundGraphName));
    // With the audio renderer gone, the render fails again.
    EXPECT_EQ(makerRender(server_, clip_), Init_ErrorMediaFile);
}

TEST(ExportWithoutEffectsTest, NoEffectsFilterNoTee)
{
    // Without a content route there is no effects filter to put the tee after: 13, no crash.
    const QString clip = clipWithSound();
    if (clip.isEmpty()) ZM_MISSING() << "no test clip on this machine";
    FakeAudioClass fake;
    QTemporaryDir dir;
    auto server = newServer();
    ASSERT_TRUE(server);
    auto exporter = server.query<IAMtoRM>();
    // Without Set_ZmDataDispatch the outputs are still accepted; only the render fails.
    ASSERT_EQ(exporter->put_RMAFilename(dir.filePath(QStringLiteral("a.ogg"))), S_OK);
    ASSERT_EQ(exporter->put_RMVFilename(dir.filePath(QStringLiteral("v.mkv"))), S_OK);
    HRESULT result = E_FAIL;
    EXPECT_EQ(makerRender(server, clip, &result), Init_ErrorMediaFile);
    EXPECT_EQ(result, S_OK);
}

TEST_F(ExportGraphTest, AMissingRendererIsSilentAndFailsTheRender)
{
    // The class now yields no renderer, yet the puts still report success.
    fakeAudio.creatable = false;
    EXPECT_EQ(putOutputs(), S_OK);
    EXPECT_FALSE(filter(kNetsoundGraphName));
    EXPECT_EQ(makerRender(server_, clip_), Init_ErrorMediaFile);
}

// A whole run, with the stand-in audio renderer and with the real one.
class ExportRunTest : public ExportGraphTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter selects the real Netsound renderer when true.
    bool realAudio() const override { return GetParam(); }
};

// Names the two runs Fake and Netsound.
INSTANTIATE_TEST_SUITE_P(AudioRenderers, ExportRunTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Netsound" : "Fake"); });

TEST_P(ExportRunTest, WritesVp8MatroskaAndShowsThePreview)
{
    // 12.5 frames per second for the output, checked later against the written file's rate.
    exporter_->put_Title(QStringLiteral("Export title"));
    exporter_->put_FrameRate(12.5f);
    exporter_->put_SpeedVsQuality(60);
    ASSERT_EQ(putOutputs(), S_OK);
    HRESULT result = E_FAIL;
    ASSERT_EQ(makerRender(server_, clip_, &result), Init_Succeeded);
    EXPECT_EQ(result, S_OK);

    // The tee follows the effects filter; its outputs feed the preview and the video renderer.
    auto tee = filter(pipeline::ExportGraph::kTeeName);
    ASSERT_TRUE(tee);
    Guid teeClass;
    tee->GetClassID(&teeClass);
    EXPECT_EQ(teeClass, CLSID_InfTee);
    // Each filter wraps a GStreamer element, which this reaches directly.
    GstElement* teeElement = tee.query<IElementFilter>()->element();
    GstElement* effects = filter(pipeline::ZelFilGraph::kFilterName).query<IElementFilter>()->element();
    // gst_element_get_static_pad and gst_pad_get_peer each return a reference, released below once
    // checked.
    GstPad* effectsOut = gst_element_get_static_pad(effects, "src");
    GstPad* peer = gst_pad_get_peer(effectsOut);
    ASSERT_TRUE(peer);
    EXPECT_EQ(GST_OBJECT(GST_PAD_PARENT(peer)), GST_OBJECT(teeElement));
    // Two source pads, one feeding the preview and one feeding the video renderer.
    EXPECT_EQ(teeElement->numsrcpads, 2u);
    gst_object_unref(peer);
    gst_object_unref(effectsOut);

    // The preview: the graph's video window in a window of ours.
    QWidget owner;
    owner.resize(160, 120);
    // WindowHandles hands out a number that the video window accepts as its owner; its latest
    // frame is read back through frameOf.
    const int handle = WindowHandles::registerWidget(&owner);
    auto window = server_.query<IVideoWindow>();
    window->put_WindowStyle(0x6000000);
    window->put_Width(160);
    window->put_Height(120);
    ASSERT_EQ(window->put_Owner(handle), S_OK);
    auto control = server_.query<IZelMediaControl>();
    auto position = server_.query<IMediaPosition>();
    position->put_CurrentPosition(0);
    // Pausing at 0 must bring a first preview frame into the owner before the run starts.
    control->Pause();
    ASSERT_TRUE(waitFor([&] { return !WindowHandles::frameOf(handle).isNull(); }));

    double duration = 0;
    position->get_Duration(&duration);
    EXPECT_NEAR(duration, 2.0, 0.05);
    ASSERT_EQ(control->Run(), S_OK);
    std::int32_t last = 0;
    int advances = 0;
    QSet<qint64> frames;
    bool ended = false;
    QElapsedTimer timer;
    timer.start();
    // Polls for up to 10 s, letting Qt deliver events for 10 ms per pass. Each pass checks that
    // the position never goes back, counts rises, and collects distinct preview frames by cache
    // key.
    while (!ended && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::int32_t t = 0;
        ASSERT_EQ(exporter_->get_Positon(&t), S_OK);
        EXPECT_GE(t, last);
        if (t > last) ++advances;
        last = t;
        frames.insert(WindowHandles::frameOf(handle).cacheKey());
        std::int32_t code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (succeeded(server_.query<IMediaEvent>()->GetEvent(&code, &p1, &p2, 0)) && code == EC_COMPLETE) ended = true;
        // Also stops within 0.1 s of the end: with a duration of 2.0, t = 1910 gives 2.0 − 1.91 =
        // 0.09.
        if (float(duration) - float(t) / 1000.0f < 0.1f) ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(advances, 5);
    EXPECT_GE(frames.size(), 10);  // the preview moved along
    // Pausing first lets the final position be read; it must land within 120 ms of 2000.
    control->Pause();
    exporter_->get_Positon(&last);
    EXPECT_NEAR(last, 2000, 120);
    ASSERT_EQ(control->Stop(), S_OK);  // the video renderer finishes its file: the export merges it next
    window->put_Visible(0);
    window->put_Owner(0);

    // The file must be Matroska with VP8 at 160 by 120, the size the window was given. rateNum * 2
    // = 25 * rateDen means 12.5 frames per second, the rate put above.
    const MediaFacts facts = probeMedia(out("$$v.rm"));
    ASSERT_TRUE(facts.ok) << qPrintable(facts.error);
    EXPECT_EQ(facts.container, QStringLiteral("video/x-matroska"));
    const StreamFacts* video = facts.stream(QStringLiteral("video/x-vp8"));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 160);
    EXPECT_EQ(video->height, 120);
    EXPECT_EQ(video->rateNum * 2, 25 * video->rateDen);
    // facts.duration is in nanoseconds, hence the 1e9.
    EXPECT_NEAR(double(facts.duration) / 1e9, 2.0, 0.25);
    EXPECT_EQ(facts.title, QStringLiteral("Export title"));
    // Only the real renderer writes an audio file to check.
    if (!realAudio()) return;

    // The audio renderer finishes its file when the graph ends.
    tee.reset(), window.reset(), control.reset(), position.reset();
    exporter_.reset(), server_.reset(), graph_.reset();
    const MediaFacts audio = probeMedia(out("$$a.rm"));
    ASSERT_TRUE(audio.ok) << qPrintable(audio.error);
    EXPECT_TRUE(audio.stream(QStringLiteral("audio/x-opus")));
    EXPECT_NEAR(double(audio.duration) / 1e9, 2.0, 0.25);
}

TEST_F(ExportGraphTest, EndedEarlyTheStopFinishesTheFileThere)
{
    // The run below is stopped early, about 0.8 s into a 2 s clip.
    ASSERT_EQ(putOutputs(), S_OK);
    ASSERT_EQ(makerRender(server_, clip_), Init_Succeeded);
    auto control = server_.query<IZelMediaControl>();
    server_.query<IMediaPosition>()->put_CurrentPosition(0);
    control->Pause();
    ASSERT_EQ(control->Run(), S_OK);
    std::int32_t t = 0;
    // Waits until the export's position reaches 800 ms.
    ASSERT_TRUE(waitFor([&] { return succeeded(exporter_->get_Positon(&t)) && t >= 800; }));
    control->Pause();
    exporter_->get_Positon(&t);
    ASSERT_EQ(control->Stop(), S_OK);
    // The graph is still held (the export keeps its position interface), the file is whole.
    const MediaFacts facts = probeMedia(out("$$v.rm"));
    ASSERT_TRUE(facts.ok) << qPrintable(facts.error);
    ASSERT_TRUE(facts.stream(QStringLiteral("video/x-vp8")));
    // Nanoseconds over 1e6 give milliseconds, so with t = 850 the file must last 650 to 1050 ms.
    // The 1.8 s bound shows it was cut short, not run to its end.
    EXPECT_NEAR(double(facts.duration) / 1e6, double(t), 200.0);
    EXPECT_LT(facts.duration, 1800 * GST_MSECOND);
}
