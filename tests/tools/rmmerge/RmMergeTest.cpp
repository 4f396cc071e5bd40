// The merge tool as the export starts it: a generated second of Ogg Opus and of VP8 in Matroska
// and an image map become one Matroska file with video, audio and the map's cues; refused
// plug-in names, missing inputs and a broken input leave no file behind.

#include "tests/support/OutsidePlayers.h"
#include "tests/support/TestNeeds.h"
#include "tools/rmmerge/MapCueReader.h"
#include "tools/rmmerge/MapPlugin.h"
#include "tools/rmmerge/MatroskaFinish.h"
#include "tools/rmmerge/PipelineRun.h"

#include <QCoreApplication>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gst/pbutils/pbutils.h>
#include <gtest/gtest.h>

using namespace zm::rmmerge;
using zm::adoptRef;
using zm::GstRef;

namespace {

// The texts the export hands the video's writer, with blanks, quotes and a backslash.
const char kTitle[] = "Clip A";
const char kAuthor[] = "An \"odd\" author\\";
const char kCopyright[] = "(c) 2026 Zelmarin & Co";

// Builds the chain of `factories` ending in a filesink writing `path` and plays it to the end;
// `frames` pictures, a key frame every `keyFrameEvery`, and with `tags` the three texts.
bool encode(const std::vector<std::string>& factories, GstCaps* caps, const QString& path, int frames = 15, int keyFrameEvery = 128,
            bool tags = false)
{
    std::string error;
    const GstRef<GstElement> pipeline = adoptRef(gst_pipeline_new(nullptr));
    GstElement* previous = nullptr;
    for (const std::string& factory : factories) {
        GstElement* element = addElement(GST_BIN(pipeline.get()), factory.c_str(), error);
        if (!element || (previous && !gst_element_link(previous, element))) return false;
        if (factory == "capsfilter") g_object_set(element, "caps", caps, nullptr);
        if (factory == "audiotestsrc") g_object_set(element, "num-buffers", 50, "samplesperbuffer", 960, nullptr);
        if (factory == "videotestsrc") g_object_set(element, "num-buffers", frames, nullptr);
        if (factory == "vp8enc") g_object_set(element, "keyframe-max-dist", keyFrameEvery, nullptr);
        if (factory == "matroskamux" && tags) {
            GstTagList* list = gst_tag_list_new(GST_TAG_TITLE, kTitle, GST_TAG_ARTIST, kAuthor, GST_TAG_COPYRIGHT, kCopyright, nullptr);
            gst_tag_setter_merge_tags(GST_TAG_SETTER(element), list, GST_TAG_MERGE_REPLACE);
            gst_tag_list_unref(list);
        }
        if (factory == "filesink") g_object_set(element, "location", path.toLocal8Bit().constData(), nullptr);
        previous = element;
    }
    std::atomic<unsigned long> progress{0};
    return playToEnd(pipeline.get(), progress, error);
}

// One second of each input, made once and kept in the test-media cache.
QString cached(const QString& name)
{
    const QString dir = qEnvironmentVariable("ZM_TEST_MEDIA_DIR", QDir::tempPath() + "/zm-test-media");
    QDir().mkpath(dir);
    const QString path = dir + "/" + name;
    if (QFile::exists(path)) return path;
    const QString partial = path + ".part";
    bool made = false;
    if (name.endsWith(".ogg")) {
        made = encode({"audiotestsrc", "audioconvert", "opusenc", "oggmux", "filesink"}, nullptr, partial);
    } else {
        // The tagged clip: two seconds with five key frames, so its index has five points.
        const bool tagged = name.contains("tagged");
        GstCaps* caps = gst_caps_from_string("video/x-raw,width=160,height=120,framerate=15/1");
        made = encode({"videotestsrc", "capsfilter", "vp8enc", "matroskamux", "filesink"}, caps, partial, tagged ? 30 : 15, tagged ? 6 : 128, tagged);
        gst_caps_unref(caps);
    }
    return made && QFile::rename(partial, path) ? path : QString();
}

const char kMap[] = "DURATION=0:0:0:1:0\r\n"
                    "<MAP START=0:0:0:0:0 END=0:0:0:0:333 COORDS=0,0,160,120>\r\n"
                    "<AREA  SHAPE =RECTANGLE COORDS=10,20,110,120 URL=\"a.htm\" ALT=\"\">\r\n"
                    "</MAP>\r\n\r\n"
                    "<MAP START=0:0:0:0:333 END=0:0:0:0:667 COORDS=0,0,160,120>\r\n"
                    "<AREA  SHAPE =POLYGON COORDS=10,20,95,20,110,80,25,80 PLAYER=\"intro.rm\" ALT=\"\">\r\n"
                    "<AREA  SHAPE =RECTANGLE COORDS=0,0,5,5 SEEK=0:0:0:0:500 ALT=\"\">\r\n"
                    "</MAP>\r\n\r\n"
                    "<MAP START=0:0:0:0:667 END=0:0:0:1:0 COORDS=0,0,160,120>\r\n"
                    "</MAP>\r\n\r\n";

struct Outcome {
    int status = -1;
    QString errors;
    QByteArray output;
};

class RmMerge : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gst_init(nullptr, nullptr);
        s_audio = cached("rmmerge-1s-opus.ogg");
        s_video = cached("rmmerge-1s-vp8.mkv");
        s_tagged = cached("rmmerge-2s-vp8-tagged.mkv");
    }

    void SetUp() override
    {
        ASSERT_FALSE(s_audio.isEmpty());
        ASSERT_FALSE(s_video.isEmpty());
        ASSERT_FALSE(s_tagged.isEmpty());
        m_map = write("map.txt", kMap);
        m_output = m_dir.path() + "/out.mkv";
    }

    QString write(const QString& name, const QByteArray& text)
    {
        QFile file(m_dir.path() + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }

    static Outcome rmmerge(const QStringList& args)
    {
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + "/rmmerge", args);
        Outcome run;
        if (!process.waitForFinished(60000)) return run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.errors = QString::fromLocal8Bit(process.readAllStandardError());
        run.output = process.readAllStandardOutput();
        return run;
    }

    Outcome merge(const QString& plugin, const QString& map, const QString& audio, const QString& video)
    {
        return rmmerge({"-f", plugin, map, audio, video, m_output});
    }

    // Nothing but the files the test put there: no output, no temporary file.
    QStringList leftovers() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("map.txt");
        names.removeAll("bad.mkv");
        return names;
    }

    static QString s_audio, s_video, s_tagged;
    QTemporaryDir m_dir;
    QString m_map, m_output;
};

QString RmMerge::s_audio, RmMerge::s_video, RmMerge::s_tagged;

}  // namespace

TEST_F(RmMerge, MergesVideoAudioAndTheMapCues)
{
    const Outcome run = merge("rmscan.so", m_map, s_audio, s_video);
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(leftovers(), QStringList{"out.mkv"});

    // The streams, as a player's discoverer sees them.
    GError* error = nullptr;
    GstDiscoverer* discoverer = gst_discoverer_new(10 * GST_SECOND, &error);
    ASSERT_NE(discoverer, nullptr);
    gchar* uri = gst_filename_to_uri(m_output.toLocal8Bit().constData(), nullptr);
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri, &error);
    g_free(uri);
    ASSERT_NE(info, nullptr) << (error ? error->message : "");
    EXPECT_EQ(gst_discoverer_info_get_result(info), GST_DISCOVERER_OK);
    auto capsOf = [](GList* streams) {
        std::string names;
        for (GList* s = streams; s; s = s->next) {
            GstCaps* caps = gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(s->data));
            names += gst_structure_get_name(gst_caps_get_structure(caps, 0));
            gst_caps_unref(caps);
        }
        gst_discoverer_stream_info_list_free(streams);
        return names;
    };
    EXPECT_EQ(capsOf(gst_discoverer_info_get_video_streams(info)), "video/x-vp8");
    EXPECT_EQ(capsOf(gst_discoverer_info_get_audio_streams(info)), "audio/x-opus");
    // The map is no stream for GStreamer: its demuxer drops a track of that kind.
    EXPECT_EQ(capsOf(gst_discoverer_info_get_subtitle_streams(info)), "");
    EXPECT_EQ(capsOf(gst_discoverer_info_get_stream_list(info)), "video/x-vp8audio/x-opus");
    EXPECT_GE(gst_discoverer_info_get_duration(info), 900 * GST_MSECOND);
    gst_discoverer_info_unref(info);
    g_object_unref(discoverer);

    // The cues carry the packets the plug-in makes, numbered on from its first pass.
    MapPlugin plugin;
    ASSERT_TRUE(plugin.load(QCoreApplication::applicationDirPath().toStdString() + "/plugins/merge", "rmscan.so"));
    MapStream packets;
    ASSERT_TRUE(plugin.read(m_map.toStdString(), packets));
    ASSERT_EQ(packets.packets.size(), 3u);
    MapCues cues;
    std::string readError;
    ASSERT_TRUE(MapCueReader::read(m_output.toStdString(), cues, readError)) << readError;
    EXPECT_TRUE(cues.found);
    EXPECT_FALSE(cues.selectedByDefault);
    ASSERT_EQ(cues.cues.size(), packets.packets.size());
    const std::uint32_t durations[] = {333, 334, 333};
    for (std::size_t i = 0; i < cues.cues.size(); ++i) {
        const MapCue& cue = cues.cues[i];
        const MapPacket& packet = packets.packets[i];
        EXPECT_EQ(cue.timeMs, packet.timeMs) << i;
        EXPECT_EQ(cue.durationMs, durations[i]) << i;
        ASSERT_EQ(cue.bytes.size(), packet.bytes.size()) << i;
        EXPECT_EQ((cue.bytes[0] << 8) | cue.bytes[1], int(packets.packets.size() + i)) << i;
        EXPECT_TRUE(std::equal(cue.bytes.begin() + 2, cue.bytes.end(), packet.bytes.begin() + 2)) << i;
    }

    // The same through the tool's own option.
    const Outcome dump = rmmerge({"--dump-map", m_output});
    ASSERT_EQ(dump.status, 0) << dump.errors.toStdString();
    EXPECT_EQ(dump.output.toStdString(), MapCueReader::format(cues));
    EXPECT_TRUE(dump.output.startsWith("default 0\n0 333 000300010000000000000"));
}

// A block that breaks the grammar ends the map: the blocks before it are merged, with the
// plug-in's message, as the end of the map's stream.
TEST_F(RmMerge, ABadBlockEndsTheMapAfterTheGoodOnes)
{
    const QByteArray good(kMap);
    const QString map = write("map.txt", good.left(good.indexOf("<MAP START=0:0:0:0:333")) + "<MAP START=0:0:0:0:333 COORDS=0,0,1,1></MAP>\r\n");
    const Outcome run = merge("rmscan.so", map, s_audio, s_video);
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("Error parsing image map file.\n"));
    MapCues cues;
    std::string error;
    ASSERT_TRUE(MapCueReader::read(m_output.toStdString(), cues, error)) << error;
    ASSERT_EQ(cues.cues.size(), 1u);
    EXPECT_EQ(cues.cues[0].durationMs, 333u);
}

TEST_F(RmMerge, PluginsComeOnlyFromItsOwnFolder)
{
    const QString inFolder = QCoreApplication::applicationDirPath() + "/plugins/merge/rmscan.so";
    for (const QString& name : {inFolder, QString("../merge/rmscan.so"), QString("merge/rmscan.so"), QString(".."),
                                QString("rmscan..so"), QString("missing.so"), QString()}) {
        const Outcome run = merge(name, m_map, s_audio, s_video);
        EXPECT_EQ(run.status, 2) << name.toStdString();
        EXPECT_TRUE(run.errors.startsWith("rmmerge: ")) << run.errors.toStdString();
        EXPECT_EQ(leftovers(), QStringList()) << name.toStdString();
    }
}

TEST_F(RmMerge, FailuresLeaveNoOutput)
{
    const QString missing = m_dir.path() + "/missing";
    const QString bad = write("bad.mkv", "not a Matroska file");
    const QString badMap = write("bad.txt", "DURATION=0:1:30:0\r\n");
    struct Case {
        QString map, audio, video, message;
    } cases[] = {
        {m_map, m_dir.path(), s_video, "cannot read the audio file"},
        {m_map, s_audio, missing, "cannot read the video file"},
        {m_map, s_audio, m_dir.path(), "cannot read the video file"},
        {missing, s_audio, s_video, "Error parsing DURATION line.\n"},
        {badMap, s_audio, s_video, "Error parsing DURATION line.\n"},
        {m_map, s_audio, bad, "the merge failed"},
        {m_map, s_video, s_video, "the merge failed"},  // no Ogg stream where the sound should be
        {m_map, s_audio, s_audio, "the merge failed"},
    };
    for (const auto& c : cases) {
        const Outcome run = merge("rmscan.so", c.map, c.audio, c.video);
        EXPECT_EQ(run.status, 1) << c.message.toStdString();
        EXPECT_TRUE(run.errors.contains(c.message)) << run.errors.toStdString();
        QStringList left = leftovers();
        left.removeAll("bad.txt");
        EXPECT_EQ(left, QStringList()) << c.message.toStdString();
    }
    // A failed merge keeps the file of that name as it was.
    write("out.mkv", "earlier");
    EXPECT_EQ(merge("rmscan.so", m_map, s_audio, bad).status, 1);
    QFile earlier(m_output);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
}

TEST_F(RmMerge, UsageAndDumpOfAFileWithoutAMap)
{
    EXPECT_EQ(rmmerge({"-f", "rmscan.so", m_map}).status, 1);
    EXPECT_EQ(rmmerge({}).status, 1);
    const Outcome dump = rmmerge({"--dump-map", s_video});
    EXPECT_EQ(dump.status, 1);
    EXPECT_TRUE(dump.errors.contains("no image-map track")) << dump.errors.toStdString();
}

// Players we did not write read the merged file as it was meant: the texts as typed, the map
// track by its name, a track none of them chooses to show (GStreamer's and mpv's demuxers drop
// it, ffmpeg knows no codec for it), whose packets ffprobe and mkvextract still find at their
// times; a clean read through by ffmpeg (but for its note on the map's unknown codec), mpv and
// GStreamer. A clip without sound leaves no sound file, or an empty one: the output then has
// the picture and the map.
TEST_F(RmMerge, OtherPlayersReadTheFileAsMeantWithoutAWarning)
{
    const QString empty = write("empty.ogg", "");
    const QString missing = m_dir.path() + "/missing.ogg";
    struct Case {
        const char* name;
        QString audio, video;
        bool sound, tagged;
    } cases[] = {
        {"sound, an index of one point", s_audio, s_video, true, false},
        {"sound, tags, an index of five points", s_audio, s_tagged, true, true},
        {"no sound file", missing, s_tagged, false, true},
        {"an empty sound file", empty, s_video, false, false},
    };
    // The index stays where it has enough points to seek by (the tagged clip's five key frames).
    const auto indexPoints = [](const QString& path) {
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        EbmlFile file(fd);
        EbmlElement segment;
        std::size_t points = 0;
        if (file.segment(segment))
            for (const EbmlElement& cues : file.children(segment, ebml::kCues)) points += file.children(cues, ebml::kCuePoint).size();
        if (fd >= 0) ::close(fd);
        return points;
    };
    MapPlugin plugin;
    ASSERT_TRUE(plugin.load(QCoreApplication::applicationDirPath().toStdString() + "/plugins/merge", "rmscan.so"));
    MapStream packets;
    ASSERT_TRUE(plugin.read(m_map.toStdString(), packets));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_output);
        const Outcome run = merge("rmscan.so", m_map, c.audio, c.video);
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        EXPECT_EQ(indexPoints(m_output), c.tagged ? 5u : 0u);

        const zmtest::ProbedFile probed = zmtest::ffprobe(m_output);
        ASSERT_TRUE(probed.ok) << probed.error.toStdString();
        // ffprobe names no type and no codec for the map's track.
        const QStringList types = c.sound ? QStringList{"video", "audio", ""} : QStringList{"video", ""};
        EXPECT_EQ(probed.types(), types);
        const zmtest::ProbedStream& map = probed.streams.back();
        EXPECT_EQ(map.codec, "");
        EXPECT_EQ(map.tags.value("title"), "Image map");
        EXPECT_FALSE(map.isDefault);
        EXPECT_EQ(probed.streams.front().codec, "vp8");
        if (c.sound) {
            EXPECT_EQ(probed.streams[1].codec, "opus");
        }
        if (c.tagged) {
            EXPECT_EQ(probed.tags.value("title"), kTitle);
            EXPECT_EQ(probed.tags.value("artist"), kAuthor);
            EXPECT_EQ(probed.tags.value("copyright"), kCopyright);
        }
        // No text anywhere in GStreamer's serialised form.
        QList<QMap<QString, QString>> tagSets{probed.tags};
        for (const auto& stream : probed.streams) tagSets << stream.tags;
        for (const auto& tags : tagSets) {
            for (const QString& value : tags) {
                EXPECT_FALSE(value.startsWith('"') && value.endsWith('"')) << value.toStdString();
            }
        }

        // The packets as they are, at their times, for ffprobe and mkvtoolnix alike.
        const int mapStream = int(probed.streams.size()) - 1;
        QString error;
        const auto probedPackets = zmtest::ffprobePackets(m_output, mapStream, error);
        ASSERT_TRUE(probedPackets) << error.toStdString();
        const auto extracted = zmtest::mkvextract(m_output, mapStream, error);
        ASSERT_TRUE(extracted) << error.toStdString();
        EXPECT_EQ(extracted->name, "Image map");
        ASSERT_EQ(probedPackets->size(), packets.packets.size());
        // mkvextract's times end with the end of the last packet.
        ASSERT_EQ(extracted->timesMs.size(), packets.packets.size() + 1);
        EXPECT_EQ(extracted->timesMs.back(), packets.packets.back().timeMs + packets.packets.back().durationMs);
        qsizetype at = 0;
        for (std::size_t i = 0; i < packets.packets.size(); ++i) {
            const std::vector<std::uint8_t>& packet = packets.packets[i].bytes;
            EXPECT_EQ((*probedPackets)[i].startMs, packets.packets[i].timeMs) << i;
            EXPECT_EQ(std::size_t((*probedPackets)[i].size), packet.size()) << i;
            EXPECT_EQ(extracted->timesMs[i], packets.packets[i].timeMs) << i;
            const QByteArray bytes = extracted->bytes.mid(at, qsizetype(packet.size()));
            at += qsizetype(packet.size());
            ASSERT_EQ(std::size_t(bytes.size()), packet.size()) << i;
            EXPECT_TRUE(std::equal(bytes.begin() + 2, bytes.end(), packet.begin() + 2,
                                   [](char a, std::uint8_t b) { return std::uint8_t(a) == b; }))
                << i;
        }
        EXPECT_EQ(at, extracted->bytes.size());

        EXPECT_EQ(zmtest::ffmpegWarnings(m_output, mapStream), QStringList());
        if (zmtest::mpvInstalled()) {
            EXPECT_EQ(zmtest::mpvWarnings(m_output), QStringList());
        }
        EXPECT_EQ(zmtest::gstreamerWarnings(m_output), QStringList());
    }
    if (!zmtest::mpvInstalled()) ZM_MISSING() << "no mpv: its reading was not checked";
}

// GStreamer's playbin, as a desktop player uses it with subtitles on, draws nothing of the map
// and ends with the clip; the map as the merge wrote it before, a UTF-8 subtitle track, was drawn
// as text over every picture. Our reader reads both kinds.
TEST_F(RmMerge, PlaybinDrawsNothingOfTheMapAndEndsWithTheClip)
{
    ASSERT_EQ(merge("rmscan.so", m_map, s_audio, s_video).status, 0);
    const zmtest::PlaybinRun plain = zmtest::playbinWithText(s_video, 20);
    const zmtest::PlaybinRun merged = zmtest::playbinWithText(m_output, 20);
    ASSERT_TRUE(plain.ended) << plain.errors.join('\n').toStdString();
    EXPECT_TRUE(merged.ended) << merged.errors.join('\n').toStdString();
    EXPECT_EQ(merged.errors, QStringList());
    EXPECT_LT(merged.seconds, 1.0 + 4.0);  // the clip's second, give or take a loaded machine
    EXPECT_EQ(merged.textStreams, 0);
    ASSERT_EQ(merged.pictures.size(), 15u);
    EXPECT_EQ(merged.pictures, plain.pictures);

    // The earlier kind, made as the merge made it: the packets in base64 as UTF-8 text cues.
    MapPlugin plugin;
    ASSERT_TRUE(plugin.load(QCoreApplication::applicationDirPath().toStdString() + "/plugins/merge", "rmscan.so"));
    MapStream packets;
    ASSERT_TRUE(plugin.read(m_map.toStdString(), packets));
    const QString older = m_dir.path() + "/older.mkv";
    std::string error;
    GError* parseError = nullptr;
    const GstRef<GstElement> pipeline = adoptRef(gst_parse_launch(("matroskamux name=mux ! filesink location=\"" + older.toStdString() + "\" filesrc location=\""
                                                                   + s_video.toStdString() + "\" ! matroskademux ! queue ! mux.video_0 appsrc name=cues format=time"
                                                                     " caps=text/x-raw,format=utf8 ! queue ! mux.subtitle_0").c_str(),
                                                                  &parseError));
    ASSERT_TRUE(pipeline) << (parseError ? parseError->message : "");
    GstElement* cues = gst_bin_get_by_name(GST_BIN(pipeline.get()), "cues");
    gst_element_send_event(cues, gst_event_new_tag(gst_tag_list_new(GST_TAG_TITLE, "Image map", nullptr)));
    for (const MapPacket& packet : packets.packets) {
        gchar* text = g_base64_encode(packet.bytes.data(), packet.bytes.size());
        GstBuffer* buffer = gst_buffer_new_wrapped(text, std::strlen(text));
        GST_BUFFER_PTS(buffer) = packet.timeMs * GST_MSECOND;
        GST_BUFFER_DURATION(buffer) = packet.durationMs * GST_MSECOND;
        GstFlowReturn flow = GST_FLOW_OK;
        g_signal_emit_by_name(cues, "push-buffer", buffer, &flow);
        gst_buffer_unref(buffer);
    }
    GstFlowReturn flow = GST_FLOW_OK;
    g_signal_emit_by_name(cues, "end-of-stream", &flow);
    gst_object_unref(cues);
    std::atomic<unsigned long> progress{0};
    ASSERT_TRUE(playToEnd(pipeline.get(), progress, error)) << error;
    const zmtest::PlaybinRun olderRun = zmtest::playbinWithText(older, 20);
    EXPECT_EQ(olderRun.textStreams, 1);
    EXPECT_NE(olderRun.pictures, plain.pictures);

    for (const QString& path : {m_output, older}) {
        MapCues read;
        ASSERT_TRUE(MapCueReader::read(path.toStdString(), read, error)) << error;
        EXPECT_TRUE(read.found);
        ASSERT_EQ(read.cues.size(), packets.packets.size()) << path.toStdString();
        for (std::size_t i = 0; i < read.cues.size(); ++i) {
            EXPECT_EQ(read.cues[i].timeMs, packets.packets[i].timeMs) << i;
            EXPECT_EQ(read.cues[i].durationMs, packets.packets[i].durationMs) << i;
            ASSERT_EQ(read.cues[i].bytes.size(), packets.packets[i].bytes.size()) << i;
            EXPECT_TRUE(std::equal(read.cues[i].bytes.begin() + 2, read.cues[i].bytes.end(), packets.packets[i].bytes.begin() + 2)) << i;
        }
    }
}

// Element headers: IDs of one to four bytes, sizes of one to eight, the unknown size.
TEST(EbmlFile, Headers)
{
    const struct {
        std::vector<std::uint8_t> bytes;
        bool read;
        std::uint32_t id;
        std::uint64_t data, end;
        bool unknown;
    } cases[] = {
        {{0xA3, 0x85}, true, 0xA3, 2, 7, false},
        {{0x4D, 0xBB, 0x40, 0x02}, true, 0x4DBB, 4, 6, false},
        {{0x1C, 0x53, 0xBB, 0x6B, 0x01, 0, 0, 0, 0, 0, 0x01, 0x00}, true, 0x1C53BB6B, 12, 12 + 256, false},
        {{0x1F, 0x43, 0xB6, 0x75, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, 0x1F43B675, 12, 12 + 0xFFFFFFFFFFFFFF, true},
        {{0xEC, 0xFF}, true, 0xEC, 2, 2 + 0x7F, true},
        {{0x1C, 0x53, 0xBB}, false, 0, 0, 0, false},         // no size field
        {{0x4D, 0xBB, 0x40}, false, 0, 0, 0, false},         // a size field cut short
        {{0x00, 0x81}, false, 0, 0, 0, false},               // an ID wider than four bytes
        {{0x81, 0x00}, false, 0, 0, 0, false},               // a size wider than eight bytes
    };
    for (const auto& c : cases) {
        EbmlElement e;
        ASSERT_EQ(parseEbmlHeader(c.bytes.data(), c.bytes.size(), 0, e), c.read) << c.bytes.size();
        if (!c.read) continue;
        EXPECT_EQ(e.id, c.id);
        EXPECT_EQ(e.data, c.data);
        EXPECT_EQ(e.end, c.end);
        EXPECT_EQ(e.unknownSize, c.unknown);
    }
}

// A tag text is taken back from GStreamer's serialised form only when it is exactly that form.
TEST(MatroskaFinish, TagValues)
{
    gst_init(nullptr, nullptr);
    const struct {
        const char* stored;
        const char* value;
    } cases[] = {
        {"\"Clip\\ A\"", "Clip A"},
        {"\"Image\\ map\\ \\ \\ \"", "Image map   "},
        {"\"An\\ \\\"odd\\\"\\ author\\\\\"", "An \"odd\" author\\"},
        {"Clip", "Clip"},
        {"66606", "66606"},
        {"Clip A", "Clip A"},
        {"\"Clip A\"", "\"Clip A\""},  // not what the muxer makes of any text
        {"\"", "\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatroskaFinish::tagValue(c.stored), c.value) << c.stored;
    }
}
