#include "tools/rmmerge/MapMuxer.h"

#include "tools/rmmerge/PipelineRun.h"
#include "tools/rmmerge/MatroskaFinish.h"
#include "tools/rmmerge/MapTrackEntry.h"

#include <gst/app/gstappsrc.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zm::rmmerge {

namespace {

// The track name carries spare blanks that give the file's last step the room to make the track
// the map's own (MapTrackEntry).
const std::string kPaddedTrackName = std::string(kMapTrackName) + std::string(kMapNameSpare, ' ');

bool readableFile(const std::string& path, const char* what, std::string& error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0) {
        error = std::string("cannot read the ") + what + " file " + path;
        return false;
    }
    return true;
}

// A clip without sound leaves no sound file (the audio renderer writes one only when sound
// reaches it), or an empty one.
bool noSound(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_size == 0;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A demuxer's stream goes to `target` when its caps are `wanted` (the first such stream only);
// every other stream goes to a fake sink so the demuxer never stops on an unlinked pad.
struct DemuxRoute {
    GstElement* pipeline;
    GstElement* target;
    const char* wanted;
    const char* what;
    bool linked = false;
    std::atomic<unsigned long>* progress;
};

GstPadProbeReturn countBuffer(GstPad*, GstPadProbeInfo*, gpointer counter)
{
    ++*static_cast<std::atomic<unsigned long>*>(counter);
    return GST_PAD_PROBE_OK;
}

void onPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* route = static_cast<DemuxRoute*>(data);
    const GstRef<GstCaps> caps = adoptRef(gst_pad_get_current_caps(pad));
    const bool wanted = caps && gst_structure_has_name(gst_caps_get_structure(caps.get(), 0), route->wanted);
    if (wanted && !route->linked) {
        const GstRef<GstPad> sink = adoptRef(gst_element_get_static_pad(route->target, "sink"));
        if (gst_pad_link(pad, sink.get()) == GST_PAD_LINK_OK) {
            route->linked = true;
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, countBuffer, route->progress, nullptr);
            return;
        }
    }
    attachSink(GST_BIN(route->pipeline), pad);
}

void onNoMorePads(GstElement* demuxer, gpointer data)
{
    auto* route = static_cast<DemuxRoute*>(data);
    if (!route->linked) postFailure(demuxer, std::string("no ") + route->what + " stream in its file");
}

bool linkToMuxer(GstElement* upstream, GstElement* muxer, const char* padTemplate)
{
    const GstRef<GstPad> muxPad = adoptRef(gst_element_request_pad_simple(muxer, padTemplate));
    if (!muxPad) return false;
    const GstRef<GstPad> source = adoptRef(gst_element_get_static_pad(upstream, "src"));
    return gst_pad_link(source.get(), muxPad.get()) == GST_PAD_LINK_OK;
}

// The cues, queued whole before the pipeline starts; the track's name goes with them as a tag.
bool queueCues(GstElement* appsrc, const std::vector<MapPacket>& packets)
{
    const GstRef<GstCaps> caps = adoptRef(gst_caps_new_simple("text/x-raw", "format", G_TYPE_STRING, "utf8", nullptr));
    g_object_set(appsrc, "caps", caps.get(), "format", GST_FORMAT_TIME, "max-bytes", guint64(0), "block", FALSE, nullptr);
    GstTagList* tags = gst_tag_list_new(GST_TAG_TITLE, kPaddedTrackName.c_str(), nullptr);
    gst_tag_list_set_scope(tags, GST_TAG_SCOPE_STREAM);
    if (!gst_element_send_event(appsrc, gst_event_new_tag(tags))) return false;
    // The packets as they are: the muxer's text pad takes any bytes, and the track stops being
    // text when the file is finished.
    for (const MapPacket& packet : packets) {
        GstBuffer* buffer = gst_buffer_new_memdup(packet.bytes.data(), packet.bytes.size());
        GST_BUFFER_PTS(buffer) = GstClockTime(packet.timeMs) * GST_MSECOND;
        GST_BUFFER_DURATION(buffer) = GstClockTime(packet.durationMs) * GST_MSECOND;
        if (gst_app_src_push_buffer(GST_APP_SRC(appsrc), buffer) != GST_FLOW_OK) return false;
    }
    return gst_app_src_end_of_stream(GST_APP_SRC(appsrc)) == GST_FLOW_OK;
}

// The file being written, in the output's folder. Where the file system allows, it has no name
// until it is complete (O_TMPFILE), so not even a killed merge leaves anything behind; otherwise
// it is a hidden temporary file, removed on every way out but a kill.
class TemporaryOutput {
public:
    explicit TemporaryOutput(const std::string& output)
        : m_folder(folderOf(output)), m_pattern(m_folder + "/." + nameOf(output) + ".rmmerge-XXXXXX")
    {
        m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (m_fd >= 0) return;
        std::string path = m_pattern;
        m_fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (m_fd < 0) return;
        m_path = path;
        const mode_t mask = ::umask(0);  // mkstemp makes 0600; the output gets what the umask allows
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    }
    ~TemporaryOutput()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    int fd() const { return m_fd; }

    // Gives the complete file the output's name, replacing any file of that name at once.
    bool publish(const std::string& output)
    {
        if (::fsync(m_fd) != 0) return false;
        if (m_path.empty()) {
            std::string path = m_pattern;
            const int placeholder = ::mkstemp(path.data());  // a free name to link the file under
            if (placeholder < 0) return false;
            ::close(placeholder);
            ::unlink(path.c_str());
            const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
            m_path = path;
        }
        if (::rename(m_path.c_str(), output.c_str()) != 0) return false;
        m_path.clear();
        return true;
    }

private:
    std::string m_folder, m_pattern, m_path;
    int m_fd = -1;
};

}  // namespace

bool MapMuxer::run(const MuxJob& job, std::string& error, const std::atomic<bool>* cancelled)
{
    const bool sound = !noSound(job.audio);
    if ((sound && !readableFile(job.audio, "audio", error)) || !readableFile(job.video, "video", error)) return false;
    TemporaryOutput temporary(job.output);
    if (temporary.fd() < 0) {
        error = "cannot create a file in the folder of " + job.output;
        return false;
    }

    const GstRef<GstElement> pipeline = adoptRef(gst_pipeline_new("rmmerge"));
    GstBin* bin = GST_BIN(pipeline.get());
    GstElement *videoFile = addElement(bin, "filesrc", error), *mkvDemux = addElement(bin, "matroskademux", error),
               *videoQueue = addElement(bin, "queue", error), *cues = addElement(bin, "appsrc", error),
               *cueQueue = addElement(bin, "queue", error), *muxer = addElement(bin, "matroskamux", error),
               *sink = addElement(bin, "fdsink", error);
    GstElement *audioFile = nullptr, *oggDemux = nullptr, *opusParse = nullptr, *audioQueue = nullptr;
    if (sound) {
        audioFile = addElement(bin, "filesrc", error);
        oggDemux = addElement(bin, "oggdemux", error);
        opusParse = addElement(bin, "opusparse", error);
        audioQueue = addElement(bin, "queue", error);
    }
    if (!error.empty()) return false;
    g_object_set(videoFile, "location", job.video.c_str(), nullptr);
    g_object_set(sink, "fd", temporary.fd(), "sync", FALSE, nullptr);
    bool linked = gst_element_link(videoFile, mkvDemux) && gst_element_link(cues, cueQueue) && linkToMuxer(videoQueue, muxer, "video_%u");
    if (sound) {
        g_object_set(audioFile, "location", job.audio.c_str(), nullptr);
        linked = linked && gst_element_link(audioFile, oggDemux) && gst_element_link(opusParse, audioQueue)
                 && linkToMuxer(audioQueue, muxer, "audio_%u");
    }
    if (!linked || !linkToMuxer(cueQueue, muxer, "subtitle_%u") || !gst_element_link(muxer, sink)) {
        error = "cannot build the merge pipeline";
        return false;
    }

    std::atomic<unsigned long> progress{0};
    DemuxRoute audioRoute{pipeline.get(), opusParse, "audio/x-opus", "Opus audio", false, &progress};
    DemuxRoute videoRoute{pipeline.get(), videoQueue, "video/x-vp8", "VP8 video", false, &progress};
    if (sound) {
        g_signal_connect(oggDemux, "pad-added", G_CALLBACK(onPadAdded), &audioRoute);
        g_signal_connect(oggDemux, "no-more-pads", G_CALLBACK(onNoMorePads), &audioRoute);
    }
    g_signal_connect(mkvDemux, "pad-added", G_CALLBACK(onPadAdded), &videoRoute);
    g_signal_connect(mkvDemux, "no-more-pads", G_CALLBACK(onNoMorePads), &videoRoute);
    if (!queueCues(cues, job.packets)) {
        error = "cannot queue the image map's cues";
        return false;
    }
    const bool played = playToEnd(pipeline.get(), progress, error, cancelled);
    if (!played) {
        error = "the merge failed: " + error;
        return false;
    }
    if (!MatroskaFinish::run(temporary.fd(), kPaddedTrackName, kMapTrackName, error)) return false;
    if (!temporary.publish(job.output)) {
        error = "cannot rename the merged file to " + job.output;
        return false;
    }
    return true;
}

}  // namespace zm::rmmerge
