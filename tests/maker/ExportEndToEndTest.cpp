// The streaming export end to end: zmMaker's editing window exports a generated two-second clip,
// with a tone and without sound, with two objects through the real export graph, its two encoding
// renderers, the image-map plug-in and the merge tool; the output plays with video, the audio if
// the clip has sound, and the map track, whose cues are the packets the plug-in makes of the map
// the run wrote. Players we did not write (ffprobe and ffmpeg, mpv, GStreamer)
// read it with the texts as typed and without a warning.

#include "maker/shell/MakerDialogs.h"
#include "maker/shell/MergeTool.h"
#include "maker/shell/frmRM.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/EditorTestSupport.h"
#include "tests/maker/RmscanPackets.h"
#include "tests/support/OutsidePlayers.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tests/support/TestNeeds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <gst/pbutils/pbutils.h>

using namespace zm;
using namespace zm::maker;

namespace {

// What GStreamer's discoverer finds in a file.
struct Discovered {
    bool ok = false;
    int video = 0;
    int audio = 0;
    int subtitles = 0;
    double seconds = 0;
    QString error;
};

Discovered discover(const QString& path)
{
    Discovered out;
    gst_init(nullptr, nullptr);
    GError* error = nullptr;
    GstDiscoverer* discoverer = gst_discoverer_new(20 * GST_SECOND, &error);
    if (!discoverer) {
        out.error = error ? QString::fromUtf8(error->message) : QStringLiteral("no discoverer");
        g_clear_error(&error);
        return out;
    }
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
    if (info && gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK) {
        out.ok = true;
        const auto count = [](GList* list) {
            const int n = int(g_list_length(list));
            gst_discoverer_stream_info_list_free(list);
            return n;
        };
        out.video = count(gst_discoverer_info_get_video_streams(info));
        out.audio = count(gst_discoverer_info_get_audio_streams(info));
        out.subtitles = count(gst_discoverer_info_get_subtitle_streams(info));
        out.seconds = double(gst_discoverer_info_get_duration(info)) / GST_SECOND;
    } else {
        out.error = error ? QString::fromUtf8(error->message) : QStringLiteral("not discovered");
    }
    g_clear_error(&error);
    if (info) g_object_unref(info);
    g_object_unref(discoverer);
    return out;
}

// The map track's cues as the merge tool reads them back: "TIME DURATION HEX" per cue.
struct Cue {
    std::uint32_t time;
    QByteArray bytes;
};

std::optional<std::vector<Cue>> dumpedCues(const QString& path, QString& error)
{
    QProcess dump;
    dump.start(MergeTool::program(QCoreApplication::applicationDirPath()), {QStringLiteral("--dump-map"), path});
    if (!dump.waitForFinished(60000) || dump.exitCode() != 0) {
        error = QString::fromLocal8Bit(dump.readAllStandardError());
        return std::nullopt;
    }
    const QList<QByteArray> lines = dump.readAllStandardOutput().split('\n');
    std::vector<Cue> cues;
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 3) cues.push_back({fields[0].toUInt(), QByteArray::fromHex(fields[2])});
    }
    return cues;
}

class ExportRoad : public zmtest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        QDir(frmRM::runsFolder()).removeRecursively();
    }

    static bool partsBuilt()
    {
        const QString bin = QCoreApplication::applicationDirPath();
        return QFile::exists(zmtest::rmscanPlugin()) && QFile::exists(MergeTool::program(bin)) && ClassRegistry::find("ZelFilGraph.FilGraph")
               && zmtest::allComponentsRegistered();
    }

    // Opens a clip of two seconds, with a tone or without sound, with two objects whose key frames
    // follow them.
    EditingWindow* windowWithClip(bool sound = true)
    {
        mediagen::ClipSpec clipSpec;
        clipSpec.container = mediagen::Container::AviMjpeg;
        clipSpec.frames = 50;
        clipSpec.audio = sound;
        QString error;
        const QString cached = mediagen::ClipGenerator::ensure(clipSpec, &error);
        if (cached.isEmpty()) {
            ADD_FAILURE() << error.toStdString();
            return nullptr;
        }
        const QString video = dir.filePath("clip.avi");
        QFile::copy(cached, video);
        EditingWindow* w = newWindow();
        if (!openVideo(*w, video)) return nullptr;
        auto doc = w->zmfile();
        auto car = zmtest::addObject(*doc, "Car");
        car->Action()->SetActionID(zmdata::actlinkToHTML);
        car->Action()->SetLink("http://example.org/car.html");
        auto door = zmtest::addObject(*doc, "Door");
        door->SetShape(zmdata::shpParallelogram);
        door->Action()->SetActionID(zmdata::actJump);
        door->Action()->SetJumpTo(500);
        ComPtr<zmdata::_cKeyFrame> k;
        for (std::int16_t f = 1; f <= 50; f += 7) car->AddKeyFrame(f, 4 + f, 10, 40 + f, 40, false, k);
        for (std::int16_t f = 10; f <= 40; f += 6) {
            door->AddKeyFrame(f, 20, 60, 90, 100 - f, false, k);
            if (k) k->SetOffset(12);
        }
        return w;
    }

    // Runs "Create RealVideo..." with `output` chosen and the three texts typed.
    void exportTo(EditingWindow& w, const QString& output, const QStringList& texts = {})
    {
        QMenu* file = w.menu(QStringLiteral("&File"));
        emit file->aboutToShow();
        ASSERT_TRUE(w.exportItem()->isEnabled());
        prompts.answerFile(output);
        onModal([texts](QDialog& d) {
            auto& rm = static_cast<frmRM&>(d);
            if (texts.size() == 3) {
                rm.TxtTitle->setText(texts[0]);
                rm.TxtAuthor->setText(texts[1]);
                rm.TxtCopyright->setText(texts[2]);
            }
            rm.CommandBrowse->click();
            rm.CommandStart->click();
            return int(QDialog::Rejected);
        });
        w.exportItem()->trigger();
    }

    QStringList leftRuns() const { return QDir(frmRM::runsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    ScriptedPrompts prompts;
};

class ExportOfAClip : public ExportRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(ExportOfAClip, BecomesAFileOtherPlayersReadWithItsMapAndTexts)
{
    if (!partsBuilt()) ZM_MISSING() << "a part of the export is not in this build";
    const bool sound = GetParam();
    EditingWindow* w = windowWithClip(sound);
    ASSERT_TRUE(w);

    // The merge tool is reached through a folder whose rmmerge keeps a copy of the map it is given
    // and then runs the real tool with the same arguments.
    const QString program = dir.filePath("program");
    const QString keptMap = dir.filePath("kept-map.txt");
    QDir().mkpath(MergeTool::pluginFolder(program));
    ASSERT_TRUE(QFile::link(zmtest::rmscanPlugin(), MergeTool::pluginFolder(program) + "/rmscan.so"));
    QFile tool(MergeTool::program(program));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write(QStringLiteral("#!/bin/sh\ncp \"$3\" '%1' || exit 9\nexec '%2' \"$@\"\n")
                   .arg(keptMap, MergeTool::program(QCoreApplication::applicationDirPath()))
                   .toUtf8());
    tool.close();
    tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    frame->dialogs().exportDialog().setProgramFolder(program);

    // Texts with blanks, quotes, a backslash and letters beyond ASCII.
    const QStringList texts{"Clip A", "An \"odd\" author\\", "(c) 2026 Zelmarin & Søn"};
    const QString output = dir.filePath("exported clip.mkv");
    exportTo(*w, output, texts);
    EXPECT_EQ(prompts.texts().last(), "RealVideo File Created: " + output);
    EXPECT_TRUE(leftRuns().isEmpty());
    EXPECT_FALSE(frame->dialogs().exportBusy());
    EXPECT_TRUE(w->zmfile()->Changed());

    const Discovered found = discover(output);
    ASSERT_TRUE(found.ok) << found.error.toStdString();
    EXPECT_EQ(found.video, 1);
    EXPECT_EQ(found.audio, sound ? 1 : 0);
    EXPECT_EQ(found.subtitles, 0);  // the map is no text for players
    EXPECT_NEAR(found.seconds, 2.0, 0.3);

    // Our own reading of the map track: the packets of the map the run wrote. The plug-in numbers
    // its packets on through a process, so their first two bytes differ from the merge tool's.
    QString error;
    const auto cues = dumpedCues(output, error);
    ASSERT_TRUE(cues) << error.toStdString();
    const auto packets = zmtest::rmscanPackets(keptMap, &error);
    ASSERT_TRUE(packets) << error.toStdString();
    ASSERT_FALSE(packets->packets.empty());
    ASSERT_EQ(cues->size(), packets->packets.size());
    for (std::size_t i = 0; i < cues->size(); ++i) {
        EXPECT_EQ((*cues)[i].time, packets->packets[i].time) << i;
        EXPECT_EQ((*cues)[i].bytes.mid(2), packets->packets[i].bytes.mid(2)) << i;
    }

    // ffprobe's: the streams (no type named for the map's), the texts as typed, the map's packets.
    const zmtest::ProbedFile probed = zmtest::ffprobe(output);
    ASSERT_TRUE(probed.ok) << probed.error.toStdString();
    EXPECT_EQ(probed.types(), sound ? QStringList({"video", "audio", ""}) : QStringList({"video", ""}));
    EXPECT_EQ(probed.tags.value("title"), texts[0]);
    EXPECT_EQ(probed.tags.value("artist"), texts[1]);
    EXPECT_EQ(probed.tags.value("copyright"), texts[2]);
    ASSERT_FALSE(probed.streams.empty());
    EXPECT_EQ(probed.streams.back().tags.value("title"), "Image map");
    EXPECT_FALSE(probed.streams.back().isDefault);
    // No text anywhere, the sound's included, in GStreamer's serialised form.
    QList<QMap<QString, QString>> tagSets{probed.tags};
    for (const zmtest::ProbedStream& stream : probed.streams) tagSets << stream.tags;
    for (const auto& tags : tagSets) {
        for (const QString& value : tags) {
            EXPECT_FALSE(value.startsWith('"') && value.endsWith('"')) << value.toStdString();
        }
    }
    const int mapStream = int(probed.streams.size()) - 1;
    const auto probedPackets = zmtest::ffprobePackets(output, mapStream, error);
    ASSERT_TRUE(probedPackets) << error.toStdString();
    ASSERT_EQ(probedPackets->size(), packets->packets.size());
    for (std::size_t i = 0; i < probedPackets->size(); ++i) {
        EXPECT_EQ((*probedPackets)[i].startMs, packets->packets[i].time) << i;
        EXPECT_EQ((*probedPackets)[i].size, (*cues)[i].bytes.size()) << i;
    }

    // A desktop player on GStreamer's playbin, subtitles on, draws no text and ends with the clip.
    const zmtest::PlaybinRun played = zmtest::playbinWithText(output, 30);
    EXPECT_TRUE(played.ended) << played.errors.join('\n').toStdString();
    EXPECT_EQ(played.textStreams, 0);

    // Read through without a warning.
    EXPECT_EQ(zmtest::ffmpegWarnings(output, mapStream), QStringList());
    EXPECT_EQ(zmtest::gstreamerWarnings(output), QStringList());
    if (!zmtest::mpvInstalled()) ZM_MISSING() << "no mpv: its reading was not checked";
    EXPECT_EQ(zmtest::mpvWarnings(output), QStringList());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutSound, ExportOfAClip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithATone" : "WithoutSound"; });

TEST_F(ExportRoad, CancelWhileTheMapIsWrittenLeavesNoFiles)
{
    if (!partsBuilt()) ZM_MISSING() << "a part of the export is not in this build";
    EditingWindow* w = windowWithClip();
    ASSERT_TRUE(w);
    frmRM& dialog = frame->dialogs().exportDialog();
    // Cancel as soon as the map is being written; the run polls window events per frame.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
        if (dialog.Label1->text() == "Creating Zelmarin data for RealVideo..." && dialog.CommandCancel->isEnabled()) {
            watch.stop();
            dialog.CommandCancel->click();
        }
    });
    watch.start();
    prompts.answer(vbYes);
    const QString output = dir.filePath("cancelled.mkv");
    exportTo(*w, output);
    EXPECT_FALSE(watch.isActive());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].text.startsWith("If you cancel creating RealVideo"));
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_TRUE(leftRuns().isEmpty());
    EXPECT_FALSE(dialog.IsBusy);
}

}  // namespace
