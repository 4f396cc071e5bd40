// The audio renderer as the class registry makes it: its interfaces and pin, its element in
// real pipelines (over a fake engine for the blocks, over ours for a real file), and inside a
// filter graph of the media layer.

#include "interfaces/Netsound.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/MediaInterfaces.h"
#include "platform/ui/PropertyPage.h"
#include "tests/export/audio/FakeEngine.h"
#include "tests/export/audio/SettingsOf.h"
#include "tests/platform/encoder/OggOpusProbe.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gst/gst.h>
#include <gtest/gtest.h>

using namespace zm;
using zmtest::FakeEngine;

namespace {

// Each call asks the class registry for a new renderer by the string form of its class id; the
// tests make several instances and expect them to share one set of settings.
ComPtr<IBaseFilter> makeRenderer()
{
    return ClassRegistry::create<IBaseFilter>(CLSID_NetsoundRenderer.toString());
}

void putSettings(IBaseFilter* filter, const std::string& file, std::int32_t codec = 0)
{
    const std::int32_t perfect = 1, selective = 0;
    ASSERT_EQ(ComPtr<IBaseFilter>(filter).query<INetsoundSettings>()->PutSettings(file.c_str(), "Tone", "Tester", "None", &perfect,
                                                                                  &selective, &codec),
              S_OK);
}

// audiotestsrc (buffers of `frames` frames, 16-bit at 44100) into the renderer's element.
class TonePipeline {
public:
    // Links audiotestsrc, a capsfilter and the renderer's element in that order. With 16-bit
    // stereo a buffer is frames × 4 bytes, so 2205 frames make 8820 bytes, or 50 ms at 44100.
    TonePipeline(IBaseFilter* renderer, int buffers, int frames, int channels = 2)
    {
        pipeline_ = gst_pipeline_new(nullptr);
        GstElement* source = gst_element_factory_make("audiotestsrc", nullptr);
        GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
        g_object_set(source, "num-buffers", buffers, "samplesperbuffer", frames, nullptr);
        GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT, 44100, "channels",
                                            G_TYPE_INT, channels, "layout", G_TYPE_STRING, "interleaved", nullptr);
        g_object_set(filter, "caps", caps, nullptr);
        gst_caps_unref(caps);
        // The element belongs to the renderer; it is not created here.
        GstElement* sink = ComPtr<IBaseFilter>(renderer).query<IElementFilter>()->element();
        // The extra reference is for the pipeline to hold, so releasing the pipeline in the
        // destructor leaves the renderer's own reference to its element in place.
        gst_bin_add_many(GST_BIN(pipeline_), source, filter, GST_ELEMENT(gst_object_ref(sink)), nullptr);
        // Kept so that play() can refuse to start a pipeline whose elements did not link.
        linked_ = gst_element_link_many(source, filter, sink, nullptr);
    }
    ~TonePipeline()
    {
        // The pipeline goes to NULL before its last reference is dropped, so its elements have
        // stopped streaming when it is freed.
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
    }
    // Plays to the end (bounded): the message that ended it, EOS or ERROR.
    GstMessageType play()
    {
        if (!linked_) return GST_MESSAGE_UNKNOWN;
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(pipeline_);
        GstMessage* m = gst_bus_timed_pop_filtered(bus, 10 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        const GstMessageType type = m ? GST_MESSAGE_TYPE(m) : GST_MESSAGE_UNKNOWN;
        if (m) gst_message_unref(m);
        return type;
    }
    // Lets a test check that shutting the pipeline down makes no further engine calls.
    void stop() { gst_element_set_state(pipeline_, GST_STATE_NULL); }

private:
    GstElement* pipeline_;
    bool linked_ = false;
};

// The byte count of each block the fake engine received, in the order they arrived.
std::vector<std::size_t> sizesOf(const FakeEngine& engine)
{
    std::vector<std::size_t> sizes;
    for (const auto& b : engine.blocks()) sizes.push_back(b.bytes.size());
    return sizes;
}

}  // namespace

TEST(NetsoundRendererTest, AnswersItsInterfacesAndItsOnePinAudio)
{
    auto renderer = makeRenderer();
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(renderer.query<INetsoundSettings>());
    Guid id;
    ASSERT_EQ(renderer->GetClassID(&id), S_OK);
    EXPECT_EQ(id, CLSID_NetsoundRenderer);
    std::vector<Guid> pages;
    ASSERT_EQ(renderer.query<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
    EXPECT_EQ(pages, std::vector<Guid>{CLSID_NetsoundPropertyPage});

    ComPtr<IEnumPins> pins;
    // Room for two pins is asked for, so S_FALSE with one fetched shows the filter has exactly one
    // pin.
    ASSERT_EQ(renderer->EnumPins(reinterpret_cast<IEnumPins**>(pins.put())), S_OK);
    IPin* got[2] = {};
    std::uint32_t fetched = 0;
    EXPECT_EQ(pins->Next(2, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    // Takes ownership of the reference that Next handed out, without adding another.
    ComPtr<IPin> pin = ComPtr<IPin>::adopt(got[0]);
    QString name;
    pin->QueryId(&name);
    EXPECT_EQ(name, QStringLiteral("Audio"));
    // Starts as output so the check below proves QueryDirection wrote the input direction.
    PIN_DIRECTION direction = PINDIR_OUTPUT;
    pin->QueryDirection(&direction);
    EXPECT_EQ(direction, PINDIR_INPUT);
    ComPtr<IPin> found;
    EXPECT_EQ(renderer->FindPin(QStringLiteral("Audio"), reinterpret_cast<IPin**>(found.put())), S_OK);
    // Pins are found by their id "Audio" and not by the name "sink".
    EXPECT_EQ(renderer->FindPin(QStringLiteral("sink"), reinterpret_cast<IPin**>(found.put())), VFW_E_NOT_FOUND);

    GstElement* element = renderer.query<IElementFilter>()->element();
    ASSERT_TRUE(element);
    EXPECT_TRUE(GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK));
}

TEST(NetsoundRendererTest, SettingsAreTheProcesssOneSet)
{
    // Settings written through the first instance are read back through a second one, so they are
    // shared by every renderer in the process.
    auto first = makeRenderer();
    putSettings(first.get(), "/tmp/shared.rm", 9);
    auto second = makeRenderer();
    const auto values = zmtest::settingsOf(second.query<INetsoundSettings>().get());
    EXPECT_EQ(values.file, "/tmp/shared.rm");
    EXPECT_EQ(values.title, "Tone");
    EXPECT_EQ(values.audioCodec, 9);
    char text[kNetsoundTextSize];
    std::int32_t n = 0;
    // A null title buffer makes GetSettings refuse with E_POINTER.
    EXPECT_EQ(second.query<INetsoundSettings>()->GetSettings(text, nullptr, text, text, &n, &n, &n), E_POINTER);
}

TEST(NetsoundRendererTest, ThePrerollAndTheTailAreEncodedAndTheJobClosesAtTheEnd)
{
    struct Case {
        int buffers;
        int frames;
        std::vector<std::size_t> sizes;
        std::vector<std::uint32_t> times;
    };
    // Each case is buffers, frames, the expected block sizes and the expected block times. At
    // 44100 stereo 16-bit audio is 176400 bytes per second, so a block of 4410 bytes lasts 25 ms
    // and the times step by 25.
    const Case cases[] = {
        // 3 x 8820 bytes: the first buffer is the one the sink prerolled with.
        {3, 2205, {4410, 4410, 4410, 4410, 4410, 4410}, {0, 25, 50, 75, 100, 125}},
        // 12000 bytes: the last 3180 go on at the end of the stream.
        {3, 1000, {4410, 4410, 3180}, {0, 25, 50}},
    };
    for (const Case& c : cases) {
        // Declared before the renderer and the pipeline, so it is destroyed after both of them in
        // each iteration.
        FakeEngine engine;
        auto renderer = makeRenderer();
        putSettings(renderer.get(), "/tmp/fake.rm");
        TonePipeline tone(renderer.get(), c.buffers, c.frames);
        ASSERT_EQ(tone.play(), GST_MESSAGE_EOS);
        EXPECT_EQ(sizesOf(engine), c.sizes);
        EXPECT_EQ(engine.times(), c.times);
        // Closed by the end of the stream, before its message.
        EXPECT_EQ(engine.calls(),
                  (std::vector<std::string>{"PackageInit", "Open", "OpenStream", "CloseStream", "Close", "PackageRelease"}));
        tone.stop();
        // Stopping the pipeline after EOS adds no engine call.
        EXPECT_EQ(engine.calls().size(), 6u);
    }
}

TEST(NetsoundRendererTest, ARunThatCannotEncodeFailsUnlessNoFileWasSet)
{
    struct Case {
        const char* name;
        const char* file;
        std::int32_t codec;
        encoder::EngineResult open;
        GstMessageType end;
        std::vector<std::string> calls;
    };
    // Each case is a name, the output file, the codec, the engine's result for Open, the message
    // that ends the run and the engine calls expected. A failed Open still releases the package;
    // codec 13 is refused before the engine is touched; a file name of a single space gives a
    // clean EOS with no engine call at all.
    const Case cases[] = {
        {"engine cannot open", "/tmp/fake.rm", 0, 3, GST_MESSAGE_ERROR, {"PackageInit", "Open", "PackageRelease"}},
        {"codec outside the list", "/tmp/fake.rm", 13, 0, GST_MESSAGE_ERROR, {}},
        {"no output file", " ", 0, 0, GST_MESSAGE_EOS, {}},
    };
    for (const Case& c : cases) {
        FakeEngine engine;
        engine.open = c.open;
        auto renderer = makeRenderer();
        putSettings(renderer.get(), c.file, c.codec);
        TonePipeline tone(renderer.get(), 3, 2205);
        EXPECT_EQ(tone.play(), c.end) << c.name;
        EXPECT_EQ(engine.calls(), c.calls) << c.name;
        // In none of the cases does any audio reach the engine.
        EXPECT_TRUE(engine.blocks().empty()) << c.name;
    }
}

// No FakeEngine is made here, so the test expects a real, decodable file to be written.
TEST(NetsoundRendererTest, ATwoSecondToneBecomesTwoSecondsOfOpusInOgg)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("$$a.rm")).toStdString();
    auto renderer = makeRenderer();
    putSettings(renderer.get(), file, 7);  // 40 Kbps music stereo
    {
        // 20 buffers × 4410 frames = 88200 frames, which is 2 seconds at 44100.
        TonePipeline tone(renderer.get(), 20, 4410);
        // The block ends before probing, so the pipeline is stopped and released first.
        ASSERT_EQ(tone.play(), GST_MESSAGE_EOS);
    }
    const auto facts = zmtest::probeOggOpus(file);
    EXPECT_TRUE(facts.decoded);
    EXPECT_EQ(facts.streamCaps, "audio/x-opus");
    EXPECT_EQ(facts.channels, 2);
    EXPECT_NEAR(facts.seconds(), 2.0, 0.03);
    // The title and artist tags come from the "Tone" and "Tester" passed by putSettings.
    EXPECT_EQ(facts.title, "Tone");
    EXPECT_EQ(facts.artist, "Tester");
}

namespace {

// A generated 2-second clip with a tone.
QString clipWithTone()
{
    // 50 frames give the 2-second clip; with audio on, the clip carries a sound track.
    mediagen::ClipSpec clip;
    clip.frames = 50;
    clip.audio = true;
    QString error;
    const QString video = mediagen::ClipGenerator::ensure(clip, &error);
    // EXPECT rather than ASSERT, so a failed generation returns an empty path and the caller
    // decides.
    EXPECT_FALSE(video.isEmpty()) << error.toStdString();
    return video;
}

}  // namespace

TEST(NetsoundRendererTest, AGraphThatStopsClosesTheJobWithItsLastBytes)
{
    const QString video = clipWithTone();
    FakeEngine engine;
    auto renderer = makeRenderer();
    putSettings(renderer.get(), "/tmp/fake.rm");
    ComPtr<IGraphBuilder> graph = FilterGraph::create();
    ASSERT_EQ(graph->AddFilter(renderer.get(), QString::fromLatin1(kNetsoundGraphName)), S_OK);
    ASSERT_EQ(graph->RenderFile(video, QString()), S_OK);
    // The graph is paused and given up to 5 seconds to reach that state before running.
    ASSERT_EQ(graph.query<IMediaControl>()->Pause(), S_OK);
    OAFilterState state = State_Stopped;
    graph.query<IMediaControl>()->GetState(5000, &state);
    ASSERT_EQ(graph.query<IMediaControl>()->Run(), S_OK);
    QElapsedTimer waited;
    waited.start();
    while (engine.blocks().size() < 4 && waited.elapsed() < 5000) QThread::msleep(5);
    ASSERT_GE(engine.blocks().size(), 4u);
    EXPECT_EQ(graph.query<IMediaControl>()->Stop(), S_OK);
    const auto calls = engine.calls();
    ASSERT_GE(calls.size(), 3u);
    // Stopping the graph midway must close the stream, the job and the package, in that order, as
    // the last three calls.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), (std::vector<std::string>{"CloseStream", "Close", "PackageRelease"}));
    // Every byte went on: the blocks are whole and follow each other, the last one maybe short.
    const auto blocks = engine.blocks();
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_EQ(blocks[i].bytes.size(), 4410u) << i;
    EXPECT_LE(blocks.back().bytes.size(), 4410u);
    graph->RemoveFilter(renderer.get());
}

TEST(NetsoundRendererTest, AGraphTakesItAsItsAudioRendererAndItEncodesTheSoundTrack)
{
    const QString video = clipWithTone();
    ASSERT_FALSE(video.isEmpty());

    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("$$a.rm")).toStdString();
    auto renderer = makeRenderer();
    // Codec 0 is mono, which the probe checks below.
    putSettings(renderer.get(), file, 0);  // 6.5 Kbps voice: mono
    {
        ComPtr<IGraphBuilder> graph = FilterGraph::create();
        ASSERT_EQ(graph->AddFilter(renderer.get(), QString::fromLatin1(kNetsoundGraphName)), S_OK);
        ASSERT_EQ(graph->RenderFile(video, QString()), S_OK);
        ASSERT_EQ(graph.query<IMediaControl>()->Run(), S_OK);
        std::int32_t code = 0;
        // Waits up to 10 seconds for the graph to complete; a completion code of EC_COMPLETE means
        // the stream played to its end.
        ASSERT_EQ(graph.query<IMediaEvent>()->WaitForCompletion(10000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        graph.query<IMediaControl>()->Stop();
        graph->RemoveFilter(renderer.get());
    }
    // The last reference to the renderer is released before its output file is read.
    renderer.reset();
    const auto facts = zmtest::probeOggOpus(file);
    EXPECT_TRUE(facts.decoded);
    EXPECT_EQ(facts.channels, 1);
    EXPECT_NEAR(facts.seconds(), 2.0, 0.05);
}
