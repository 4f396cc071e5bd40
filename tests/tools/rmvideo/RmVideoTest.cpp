// The video renderer stand-in: its settings, its encoder tuning, and the files it writes from a
// real pipeline (at the end of the stream, when stopped early, and when it cannot write).

#include "interfaces/RmVideo.h"
#include "platform/automation/ClassRegistry.h"
#include "tests/support/MediaProbe.h"
#include "tools/rmvideo/RmVideoSink.h"
#include "tools/rmvideo/Vp8Tuning.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <thread>

using namespace zm;
using namespace zm::rmvideo;
using namespace zmtest;

namespace {

// Creates the renderer through the class registry from the string form of its class id. The result
// is null when the class is not registered, so each test asserts on it before use.
ComPtr<IRmVideoSettings> newRenderer()
{
    return ClassRegistry::create<IRmVideoSettings>(CLSID_RmVideoRenderer.toString());
}

// Holds the output of one GetSettings call. Every field starts at E_FAIL or -1, so a value the
// call never writes can be told apart from a real result.
struct Readback {
    HRESULT result = E_FAIL;
    char file[512] = {};
    char title[kRmVideoTextBytes] = {}, author[kRmVideoTextBytes] = {}, copyright[kRmVideoTextBytes] = {};
    std::int32_t perfectPlay = -1, recordable = -1, speed = -1;
    float rate = -1;
};

// fileBytes is the capacity reported for the file buffer, while the buffer itself always has 512
// bytes. A smaller figure such as 10 tests the refusal of a name that does not fit, without any
// risk of writing past the buffer.
Readback readBack(IRmVideoSettings* r, std::int32_t fileBytes = 512)
{
    Readback b;
    b.result = r->GetSettings(b.file, fileBytes, b.title, b.author, b.copyright, &b.perfectPlay, &b.recordable, &b.rate, &b.speed);
    return b;
}

HRESULT put(IRmVideoSettings* r, const QByteArray& file, const QByteArray& title, float rate = 7.5f, std::int32_t speed = 100)
{
    // PutSettings takes the flags by address, so they must be named variables here.
    const std::int32_t perfect = 1, recordable = 0;
    return r->PutSettings(file.constData(), title.constData(), "author", "(c)", &perfect, &recordable, &rate, &speed);
}

// Plays `frames` frames of 25 per second into the renderer's element and waits for the end
// (or, with frames < 0, plays live until `stopAtMs` of position and then stops the pipeline).
struct TestPipeline {
    // With frames >= 0, num-buffers makes the source send EOS after that many frames. A negative
    // count leaves the source endless, for tests that stop it themselves.
    explicit TestPipeline(GstElement* sink, int frames)
    {
        pipeline = gst_pipeline_new(nullptr);
        GstElement* src = gst_element_factory_make("videotestsrc", nullptr);
        if (frames >= 0) g_object_set(src, "num-buffers", frames, nullptr);
        GstElement* caps = gst_element_factory_make("capsfilter", nullptr);
        // At 25 frames per second, 50 frames make 2 s of video, which is the duration the encoding
        // test expects.
        GstCaps* c = gst_caps_from_string("video/x-raw,width=160,height=120,framerate=25/1");
        g_object_set(caps, "caps", c, nullptr);
        gst_caps_unref(c);
        GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
        gst_bin_add_many(GST_BIN(pipeline), src, caps, convert, sink, nullptr);  // the bin takes its own reference
        gst_element_link_many(src, caps, convert, sink, nullptr);
    }
    ~TestPipeline()
    {
        // Going to NULL before the unref stops the streaming. The early-stop test relies on this
        // alone to finish the file when it skips the filter's Stop.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
    // The first EOS or error message within the time-out.
    GstMessageType runToEnd(int timeoutMs = 10000)
    {
        // A failed state change is reported as an error, so a start the renderer refuses looks the
        // same as an error message on the bus.
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return GST_MESSAGE_ERROR;
        GstBus* bus = gst_element_get_bus(pipeline);
        // Waits up to the time-out for the first EOS or ERROR and discards messages of other
        // types.
        GstMessage* m = gst_bus_timed_pop_filtered(bus, GstClockTime(timeoutMs) * GST_MSECOND,
                                                   GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_object_unref(bus);
        // A time-out gives GST_MESSAGE_UNKNOWN, which fails every expectation of EOS or ERROR.
        const GstMessageType type = m ? GST_MESSAGE_TYPE(m) : GST_MESSAGE_UNKNOWN;
        if (m) gst_message_unref(m);
        return type;
    }
    GstElement* pipeline;
};

// Returns the renderer's GStreamer element through IElementFilter, or null when that interface is
// missing.
GstElement* elementOf(const ComPtr<IRmVideoSettings>& r)
{
    auto e = r.query<IElementFilter>();
    return e ? e->element() : nullptr;
}

}  // namespace

TEST(RmVideoTuningTest, QualityAndFrameRate)
{
    struct {
        std::int32_t quality;
        int maxQuantizer, cpuUsed;
    } const tuning[] = {{100, 4, 0}, {1, 63, 16}, {50, 34, 8}, {0, 63, 16}, {-5, 63, 16}, {250, 4, 0}};
    for (const auto& t : tuning) {
        const Vp8Tuning v = vp8TuningFor(t.quality);
        EXPECT_EQ(v.maxQuantizer, t.maxQuantizer) << t.quality;
        EXPECT_EQ(v.cpuUsed, t.cpuUsed) << t.quality;
    }
    struct {
        float fps;
        int num, den;
    } const rates[] = {{7.5f, 15, 2}, {15.0f, 15, 1}, {0.025f, 1, 40}, {12.5f, 25, 2}, {0.0f, 0, 1}, {-1.0f, 0, 1}, {14.985f, 2997, 200}};
    for (const auto& r : rates) {
        const Fraction f = frameRateFraction(r.fps);
        EXPECT_EQ(f.num, r.num) << r.fps;
        EXPECT_EQ(f.den, r.den) << r.fps;
    }
}

TEST(RmVideoSettingsTest, RoundTripCutsAndRefusals)
{
    auto r = newRenderer();
    ASSERT_TRUE(r) << "libRmVideo is not registered";
    // The renderer must also be a filter and report the renderer's own class id.
    ASSERT_TRUE(r.query<IBaseFilter>());
    Guid clsid;
    ASSERT_EQ(r.query<IBaseFilter>()->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_RmVideoRenderer);

    // A long path goes whole; texts are cut to 127 bytes, never inside a character.
    const QByteArray path = "/tmp/" + QByteArray(300, 'p') + "/$$v.rm";
    const QByteArray title = QByteArray(126, 't') + "\xc3\xa9" + "tail";  // 'é' straddles byte 127
    // The odd rate 0.025 and speed 42 show that both are stored as given, not rounded or replaced.
    ASSERT_EQ(put(r.get(), path, title, 0.025f, 42), S_OK);
    Readback b = readBack(r.get());
    ASSERT_EQ(b.result, S_OK);
    EXPECT_EQ(QByteArray(b.file), path);
    // Only 126 bytes survive, because a cut at 127 would keep just the first byte of the two-byte
    // character.
    EXPECT_EQ(QByteArray(b.title), QByteArray(126, 't'));
    EXPECT_EQ(QByteArray(b.author), "author");
    EXPECT_FLOAT_EQ(b.rate, 0.025f);
    EXPECT_EQ(b.speed, 42);
    ASSERT_EQ(put(r.get(), "/tmp/x.mkv", QByteArray(200, 'T')), S_OK);
    // With 200 one-byte characters the cut lands at exactly 127 bytes.
    EXPECT_EQ(QByteArray(readBack(r.get()).title), QByteArray(127, 'T'));
    EXPECT_EQ(readBack(r.get(), 10).result, E_FAIL);  // the name does not fit: nothing cut

    // An empty file name, a zero rate and a negative rate are each refused as invalid.
    EXPECT_EQ(put(r.get(), "", "t"), E_INVALIDARG);
    EXPECT_EQ(put(r.get(), "/tmp/y.mkv", "t", 0.0f), E_INVALIDARG);
    EXPECT_EQ(put(r.get(), "/tmp/y.mkv", "t", -2.0f), E_INVALIDARG);
    // A null file name is refused as a bad pointer before anything else is looked at.
    EXPECT_EQ(r->PutSettings(nullptr, "", "", "", nullptr, nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(QByteArray(readBack(r.get()).file), "/tmp/x.mkv");  // refused puts change nothing
    std::int32_t position = -1;
    // A renderer that has never encoded reports a position of 0.
    EXPECT_EQ(r->GetPosition(&position), S_OK);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(r->GetPosition(nullptr), E_POINTER);
}

TEST(RmVideoFileTest, EncodesVp8MatroskaAtTheSettingsRate)
{
    QTemporaryDir dir;
    // The name ends in ".rm", yet the container is expected to be Matroska, so the extension does
    // not choose the format.
    const QString out = dir.filePath(QStringLiteral("$$v.rm"));
    auto r = newRenderer();
    ASSERT_TRUE(r);
    // The file is set to 5 frames per second while the source sends 25, so the checks below show
    // that the settings' rate wins.
    ASSERT_EQ(put(r.get(), QFile::encodeName(out), "A title", 5.0f, 100), S_OK);
    {
        TestPipeline p(elementOf(r), 50);  // 2 s
        ASSERT_EQ(p.runToEnd(), GST_MESSAGE_EOS);
        // Settings are refused while the renderer encodes (until its stop).
        EXPECT_EQ(put(r.get(), "/tmp/other.mkv", "t"), VFW_E_WRONG_STATE);
    }
    std::int32_t position = 0;
    // The position is in milliseconds: 50 frames at 25 per second give 2000. The 40 ms tolerance
    // is one source frame.
    r->GetPosition(&position);
    EXPECT_NEAR(position, 2000, 40);
    const MediaFacts facts = probeMedia(out);
    ASSERT_TRUE(facts.ok) << qPrintable(facts.error);
    EXPECT_EQ(facts.container, QStringLiteral("video/x-matroska"));
    const StreamFacts* video = facts.stream(QStringLiteral("video/x-vp8"));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->width, 160);
    // Compares num/den with 5 by cross-multiplying, so 5/1 and 10/2 both pass without any floating
    // point.
    EXPECT_EQ(video->rateNum * 1, 5 * video->rateDen);
    // The duration is in nanoseconds and must come within a quarter second of 2 s.
    EXPECT_NEAR(double(facts.duration) / 1e9, 2.0, 0.25);
    // The title and author from the settings are expected as tags in the file.
    EXPECT_EQ(facts.title, QStringLiteral("A title"));
    EXPECT_EQ(facts.artist, QStringLiteral("author"));
}

// A stop of the filter (as a stopping graph gives it) or the end of the pipeline, both before the
// end of the stream, finish the file where the video stands.
TEST(RmVideoFileTest, StoppedBeforeTheEndStillFinishesTheFile)
{
    // true stops the filter itself, as a stopping graph would. false lets the pipeline's
    // destruction end it, and the file is probed only afterwards.
    for (const bool filterStop : {true, false}) {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("early.mkv"));
        auto r = newRenderer();
        ASSERT_TRUE(r);
        // An empty title is accepted. A rate of 25 matches the source.
        ASSERT_EQ(put(r.get(), QFile::encodeName(out), "", 25.0f, 50), S_OK);
        MediaFacts facts;
        {
            TestPipeline p(elementOf(r), -1);  // endless
            ASSERT_NE(gst_element_set_state(p.pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
            std::int32_t position = 0;
            // Polls every 10 ms for at most 400 rounds, about 4 s, until the position reaches 600
            // ms.
            for (int i = 0; i < 400 && position < 600; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                r->GetPosition(&position);
            }
            EXPECT_GE(position, 600);
            if (filterStop) {
                // Pausing halts the flow of frames before the filter's own Stop is called.
                gst_element_set_state(p.pipeline, GST_STATE_PAUSED);
                EXPECT_EQ(r.query<IBaseFilter>()->Stop(), S_OK);
                facts = probeMedia(out);  // while the pipeline still holds the element
            }
        }
        if (!filterStop) facts = probeMedia(out);
        ASSERT_TRUE(facts.ok) << filterStop << qPrintable(facts.error);
        EXPECT_TRUE(facts.stream(QStringLiteral("video/x-vp8")));
        // 400 ms is below the 600 ms the position reached, which leaves room for frames still
        // queued when the stop came.
        EXPECT_GT(facts.duration, 400 * GST_MSECOND);
    }
}

TEST(RmVideoFileTest, AnUnwritableFileFailsTheStart)
{
    QTemporaryDir dir;
    auto r = newRenderer();
    ASSERT_TRUE(r);
    // Storing a path whose folder does not exist succeeds. The failure only shows when the
    // pipeline starts.
    ASSERT_EQ(put(r.get(), QFile::encodeName(dir.filePath(QStringLiteral("missing/folder/x.mkv"))), "t"), S_OK);
    TestPipeline p(elementOf(r), 10);
    EXPECT_EQ(p.runToEnd(), GST_MESSAGE_ERROR);
}
