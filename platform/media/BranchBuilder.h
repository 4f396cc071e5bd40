#pragma once
// Builds the branches a pipeline's decoded streams enter: video through BGRx (BGR for added
// filters that need it), the added filters and a tee to our own sink and the added renderers;
// audio through panorama and volume to its sink. Enforces the stop where each stream enters its
// branch.
//
// Threads: onPadAdded and onNoMorePads on the source's streaming threads; the cut probes on the
// branches' streaming threads; everything else on the user-interface thread. `linkMutex_`
// serialises linking and guards `prebuilt_` and `allPads_`; it is taken before the pipeline's
// other locks, never after one. The linked flags and the cuts are atomic. The sink and level
// elements are set while linking, before the preroll the user-interface thread waits for.

#include "platform/media/MediaPipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

namespace zm {

class BranchBuilder {
public:
    // What our own video sink calls back (on its streaming thread), with `data`.
    struct SinkHooks {
        GstAppSinkCallbacks callbacks{};
        GstPadProbeCallback onEvent = nullptr;    // flushes and ends reaching the sink
        GstPadProbeCallback onArrival = nullptr;  // each buffer reaching the sink
        gpointer data = nullptr;
    };
    static constexpr std::int64_t kNoCut = std::numeric_limits<std::int64_t>::max();

    explicit BranchBuilder(const SinkHooks& hooks) : hooks_(hooks) {}

    // The filters and renderers the next pipeline is built with (borrowed).
    void use(const MediaPipeline::Setup& setup) { setup_ = setup; }
    // Branches are built for the streams of `decode`, a uridecodebin in `pipeline`.
    void attach(GstElement* pipeline, GstElement* decode);
    // Builds the video branch while the source is still being typed and demuxed.
    void prebuildVideo();
    // The pipeline is at NULL: borrowed elements leave it, so their owners can keep them.
    void detach();

    bool videoLinked() const { return videoLinked_; }
    bool audioLinked() const { return audioLinked_; }
    GstElement* videoSink() const { return videoSink_; }

    // Linear volume 0..1 and panorama -1..1, kept for a pipeline built again; E_NOTIMPL without audio.
    HRESULT setVolume(double linear);
    HRESULT setBalance(double pan);
    void resetLevels();

    // The stop (stream times; kNoCut: none): buffers at or past it end their stream there.
    void setCuts(std::int64_t video, std::int64_t audio);
    std::int64_t videoCut() const { return videoCut_; }

private:
    static void onPadAdded(GstElement*, GstPad* pad, gpointer data);
    static void onNoMorePads(GstElement*, gpointer data);
    static GstPadProbeReturn cutAt(GstPad* pad, GstPadProbeInfo* info, gpointer cut);

    std::vector<GstElement*> videoBranch();
    std::vector<GstElement*> audioBranch();
    GstElement* makeVideoSink();
    void addBranchOfTee(GstElement* tee, std::vector<GstElement*> branch);
    bool addBranch(const std::vector<GstElement*>& chain, GstPad* pad, std::atomic<std::int64_t>* cut);
    bool linkHead(GstPad* pad, GstElement* front, std::atomic<std::int64_t>* cut);
    void dropBranch(const std::vector<GstElement*>& chain);
    bool isBorrowed(GstElement* e) const;
    void removeBorrowed(GstElement* e);

    const SinkHooks hooks_;
    MediaPipeline::Setup setup_;
    GstElement* pipeline_ = nullptr;
    GstElement* videoSink_ = nullptr;
    GstElement* volume_ = nullptr;
    GstElement* panorama_ = nullptr;
    double volumeLevel_ = 1.0;
    float pan_ = 0;
    // The frames go to a canvas that puts them on an X window from where they lie: the converter
    // writes them into shared blocks. Elsewhere those would only cost their huge pages.
    bool shareFrames_ = false;
    std::atomic<bool> videoLinked_{false};
    std::atomic<bool> audioLinked_{false};
    std::mutex linkMutex_;
    std::vector<GstElement*> prebuilt_;  // a video branch built ahead that no stream feeds yet
    bool allPads_ = false;               // the source has given all its streams
    // Demuxers cut segments by packet times, which for program streams ends a frame or two
    // early or late: the stop is cut here instead.
    std::atomic<std::int64_t> videoCut_{kNoCut};
    std::atomic<std::int64_t> audioCut_{kNoCut};
};

}  // namespace zm
