#include "platform/media/BranchBuilder.h"

#include <algorithm>
#include <optional>

#include "platform/media/FrameBlockAllocator.h"
#include "platform/media/GstRef.h"
#include "platform/media/SegmentTime.h"
#include "platform/ui/X11Presenter.h"

namespace zm {

namespace {

GstElement* make(const char* factory)
{
    return gst_element_factory_make(factory, nullptr);
}

// The element's first always pad of a direction (referenced), or null.
GstPad* alwaysPad(GstElement* e, GstPadDirection direction)
{
    for (const GList* t = gst_element_class_get_pad_template_list(GST_ELEMENT_GET_CLASS(e)); t; t = t->next) {
        auto* templ = static_cast<GstPadTemplate*>(t->data);
        if (GST_PAD_TEMPLATE_DIRECTION(templ) == direction && GST_PAD_TEMPLATE_PRESENCE(templ) == GST_PAD_ALWAYS)
            return gst_element_get_static_pad(e, GST_PAD_TEMPLATE_NAME_TEMPLATE(templ));
    }
    return nullptr;
}

// Links a's always output to b's always input; elements without such pads link as GStreamer
// finds. gst_element_link asks each pad of both elements for its caps twice, and each ask runs
// through the converters of the branch linked so far: that cost about a millisecond of every open.
// `check` says what the link itself compares.
bool linkPads(GstElement* a, GstElement* b, GstPadLinkCheck check)
{
    const GstRef<GstPad> src = adoptRef(alwaysPad(a, GST_PAD_SRC));
    const GstRef<GstPad> sink = adoptRef(alwaysPad(b, GST_PAD_SINK));
    return src && sink ? gst_pad_link_full(src.get(), sink.get(), check) == GST_PAD_LINK_OK : gst_element_link(a, b);
}

// The converter of the decoded frames, on the streaming thread alone: handing each frame to helper
// threads cost more processor time in playback (their wake-ups) than it saved the first frame.
GstElement* makeDecodedConverter()
{
    return make("videoconvert");
}

// The format the added filters work on: 32-bit BGRx when each of them takes it (as its input
// answers now, unlinked), so the frames go on to our sink as they are; else 24-bit BGR.
const char* filterFormat(const std::vector<GstElement*>& filters)
{
    const GstRef<GstCaps> bgrx = adoptRef(gst_caps_from_string("video/x-raw,format=BGRx"));
    const bool all = std::all_of(filters.begin(), filters.end(), [&bgrx](GstElement* f) {
        const GstRef<GstPad> pad = adoptRef(alwaysPad(f, GST_PAD_SINK));
        const GstRef<GstCaps> caps = pad ? adoptRef(gst_pad_query_caps(pad.get(), nullptr)) : GstRef<GstCaps>();
        return caps && gst_caps_can_intersect(caps.get(), bgrx.get());
    });
    return all ? "video/x-raw,format=BGRx" : "video/x-raw,format=BGR";
}

// Sets the "caps" of an appsink or capsfilter.
void setCaps(GstElement* e, const char* caps)
{
    g_object_set(e, "caps", adoptRef(gst_caps_from_string(caps)).get(), nullptr);
}

}  // namespace

void BranchBuilder::attach(GstElement* pipeline, GstElement* decode)
{
    pipeline_ = pipeline;
    shareFrames_ = X11Presenter::available();
    g_signal_connect(decode, "pad-added", G_CALLBACK(&BranchBuilder::onPadAdded), this);
    g_signal_connect(decode, "no-more-pads", G_CALLBACK(&BranchBuilder::onNoMorePads), this);
}

void BranchBuilder::detach()
{
    if (!pipeline_) return;
    for (GstElement* e : setup_.videoFilters) removeBorrowed(e);
    for (GstElement* e : setup_.videoRenderers) removeBorrowed(e);
    if (setup_.audioRenderer) removeBorrowed(setup_.audioRenderer);
    if (setup_.tee) removeBorrowed(setup_.tee);
    pipeline_ = nullptr;
    videoSink_ = volume_ = panorama_ = nullptr;
    {
        std::lock_guard linking(linkMutex_);
        prebuilt_.clear();
        allPads_ = false;
    }
    videoLinked_ = audioLinked_ = false;
}

void BranchBuilder::removeBorrowed(GstElement* e)
{
    if (GST_ELEMENT_PARENT(e) != GST_ELEMENT(pipeline_)) return;
    gst_element_set_state(e, GST_STATE_NULL);
    gst_bin_remove(GST_BIN(pipeline_), e);
}

void BranchBuilder::onPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* b = static_cast<BranchBuilder*>(data);
    GstRef<GstCaps> caps = adoptRef(gst_pad_get_current_caps(pad));
    if (!caps) caps = adoptRef(gst_pad_query_caps(pad, nullptr));
    const GstStructure* structure = gst_caps_get_structure(caps.get(), 0);
    const char* name = gst_structure_get_name(structure);
    const bool video = g_str_has_prefix(name, "video/");
    const bool audio = g_str_has_prefix(name, "audio/");
    caps.reset();
    // Linking takes element locks that the sink thread may hold while it waits for the
    // pipeline's lock in its frame callback, so it runs under a lock of its own.
    std::lock_guard linking(b->linkMutex_);
    if (video && !b->videoLinked_) {
        bool ok = false;
        if (b->prebuilt_.empty()) {
            ok = b->addBranch(b->videoBranch(), pad, &b->videoCut_);
        } else {
            ok = b->linkHead(pad, b->prebuilt_.front(), &b->videoCut_);
            b->prebuilt_.clear();
        }
        b->videoLinked_ = ok;
    }
    if (audio && !b->audioLinked_) b->audioLinked_ = b->addBranch(b->audioBranch(), pad, &b->audioCut_);
}

// All streams are known: a video branch built ahead that no stream took leaves the pipeline,
// so its sink does not hold back the preroll.
void BranchBuilder::onNoMorePads(GstElement*, gpointer data)
{
    auto* b = static_cast<BranchBuilder*>(data);
    std::lock_guard linking(b->linkMutex_);
    b->allPads_ = true;
    if (b->prebuilt_.empty()) return;
    b->dropBranch(b->prebuilt_);
    b->prebuilt_.clear();
    b->videoSink_ = nullptr;
}

// Building the video branch ahead saves the first video stream half a millisecond of every open:
// it only links to its head. Only the plain shapes: a tee's branches would have to leave with it.
void BranchBuilder::prebuildVideo()
{
    std::lock_guard linking(linkMutex_);
    if (allPads_ || setup_.tee || !setup_.videoRenderers.empty() || videoLinked_) return;
    std::vector<GstElement*> chain = videoBranch();
    if (addBranch(chain, nullptr, nullptr)) {
        prebuilt_ = std::move(chain);
        return;
    }
    dropBranch(chain);
    videoSink_ = nullptr;
}

// Lets buffers before the cut into the branch; the first one at or past it is dropped and
// ends the stream there, as its natural end would (later buffers meet an ended pad).
GstPadProbeReturn BranchBuilder::cutAt(GstPad* pad, GstPadProbeInfo* info, gpointer cut)
{
    const std::int64_t limit = static_cast<const std::atomic<std::int64_t>*>(cut)->load();
    if (limit == kNoCut) return GST_PAD_PROBE_OK;
    const GstRef<GstEvent> event = adoptRef(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0));
    const GstSegment* segment = nullptr;
    if (event) gst_event_parse_segment(event.get(), &segment);
    const std::optional<std::int64_t> t = streamTime(segment, GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info)));
    if (!t || *t < limit) return GST_PAD_PROBE_OK;
    gst_pad_send_event(pad, gst_event_new_eos());
    return GST_PAD_PROBE_DROP;
}

void BranchBuilder::setCuts(std::int64_t video, std::int64_t audio)
{
    videoCut_ = video;
    audioCut_ = audio;
}

std::vector<GstElement*> BranchBuilder::videoBranch()
{
    std::vector<GstElement*> chain;
    chain.push_back(makeDecodedConverter());
    videoSink_ = makeVideoSink();
    // Without added filters or renderers the frames go to BGRx in one conversion: a second one
    // would double the cost of every frame, most visibly of each positioning.
    if (setup_.videoFilters.empty() && setup_.videoRenderers.empty() && !setup_.tee) {
        chain.push_back(videoSink_);
        return chain;
    }
    GstElement* format = make("capsfilter");
    setCaps(format, filterFormat(setup_.videoFilters));
    chain.push_back(format);
    for (GstElement* f : setup_.videoFilters) chain.push_back(GST_ELEMENT(gst_object_ref(f)));
    if (setup_.tee) {
        // A tee of the graph's own follows the filters directly; each branch converts.
        gst_bin_add(GST_BIN(pipeline_), setup_.tee);  // the bin takes a reference of its own
        chain.push_back(GST_ELEMENT(gst_object_ref(setup_.tee)));
        addBranchOfTee(setup_.tee, {make("queue"), make("videoconvert"), videoSink_});
        for (GstElement* r : setup_.videoRenderers)
            addBranchOfTee(setup_.tee, {make("queue"), make("videoconvert"), GST_ELEMENT(gst_object_ref(r))});
        return chain;
    }
    // The filters' BGRx passes this converter untouched (BGR it pads).
    chain.push_back(make("videoconvert"));
    if (setup_.videoRenderers.empty()) {
        chain.push_back(videoSink_);
        return chain;
    }
    // Further renderers take the same frames through a tee with a queue on each branch.
    GstElement* tee = make("tee");
    gst_bin_add(GST_BIN(pipeline_), tee);
    chain.push_back(GST_ELEMENT(gst_object_ref(tee)));
    addBranchOfTee(tee, {make("queue"), videoSink_});
    for (GstElement* r : setup_.videoRenderers)
        addBranchOfTee(tee, {make("queue"), make("videoconvert"), GST_ELEMENT(gst_object_ref(r))});
    return chain;
}

void BranchBuilder::addBranchOfTee(GstElement* tee, std::vector<GstElement*> branch)
{
    for (GstElement* e : branch) gst_bin_add(GST_BIN(pipeline_), e);
    for (std::size_t i = 0; i + 1 < branch.size(); ++i) gst_element_link(branch[i], branch[i + 1]);
    gst_element_link(tee, branch.front());
    for (auto it = branch.rbegin(); it != branch.rend(); ++it) gst_element_sync_state_with_parent(*it);
}

GstElement* BranchBuilder::makeVideoSink()
{
    GstElement* sink = make("appsink");
    setCaps(sink, "video/x-raw,format=BGRx");
    g_object_set(sink, "sync", TRUE, "max-buffers", 2, "enable-last-sample", FALSE, nullptr);
    GstAppSinkCallbacks callbacks = hooks_.callbacks;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, hooks_.data, nullptr);
    const GstRef<GstPad> pad = adoptRef(gst_element_get_static_pad(sink, "sink"));
    gst_pad_add_probe(pad.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_FLUSH | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      hooks_.onEvent, hooks_.data, nullptr);
    gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_BUFFER, hooks_.onArrival, hooks_.data, nullptr);
    if (shareFrames_) gst_pad_add_probe(pad.get(), GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, &FrameBlockAllocator::answerAllocation, nullptr, nullptr);
    return sink;
}

std::vector<GstElement*> BranchBuilder::audioBranch()
{
    std::vector<GstElement*> chain{make("audioconvert"), make("audioresample")};
    panorama_ = make("audiopanorama");
    if (panorama_) {
        g_object_set(panorama_, "panorama", pan_, nullptr);
        chain.push_back(panorama_);
    }
    chain.push_back(make("audioconvert"));
    volume_ = make("volume");
    if (volume_) g_object_set(volume_, "volume", volumeLevel_, nullptr);
    chain.push_back(volume_);
    GstElement* sink = setup_.audioRenderer ? GST_ELEMENT(gst_object_ref(setup_.audioRenderer))
                                            : make(setup_.audioSink.toUtf8().constData());
    if (!sink) sink = make("fakesink");
    if (!setup_.audioRenderer && g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync"))
        g_object_set(sink, "sync", TRUE, nullptr);
    chain.push_back(sink);
    return chain;
}

bool BranchBuilder::isBorrowed(GstElement* e) const
{
    const auto in = [e](const std::vector<GstElement*>& v) { return std::find(v.begin(), v.end(), e) != v.end(); };
    return e == setup_.audioRenderer || e == setup_.tee || in(setup_.videoFilters) || in(setup_.videoRenderers);
}

// Adds the chain to the pipeline and links it; with a pad, links the pad to its head too (its
// buffers cut at `cut`). Elements of a chain that cannot be built are released again.
bool BranchBuilder::addBranch(const std::vector<GstElement*>& chain, GstPad* pad, std::atomic<std::int64_t>* cut)
{
    const bool complete = std::all_of(chain.begin(), chain.end(), [](GstElement* e) { return e != nullptr; });
    if (!complete) {
        for (GstElement* e : chain)
            if (e) gst_object_unref(e);
        return false;
    }
    for (GstElement* e : chain) {
        // The chain holds one reference of each element: the floating one of an element made
        // here, which the bin sinks, or a full one (a borrowed element, a tee in the bin
        // already), which the bin never takes over: kept, it would keep the element, and all
        // it holds, after the graph's end.
        const bool full = !g_object_is_floating(e);
        if (GST_ELEMENT_PARENT(e) != GST_ELEMENT(pipeline_)) gst_bin_add(GST_BIN(pipeline_), e);
        if (full) gst_object_unref(e);
    }
    bool ok = true;
    for (std::size_t i = 0; ok && i + 1 < chain.size(); ++i) {
        // Our own elements fit by construction; an added filter or renderer must show that
        // its caps meet its neighbour's here (a failure at negotiation can go unreported).
        const bool added = isBorrowed(chain[i]) || isBorrowed(chain[i + 1]);
        ok = linkPads(chain[i], chain[i + 1], added ? GST_PAD_LINK_CHECK_DEFAULT : GST_PAD_LINK_CHECK_TEMPLATE_CAPS);
    }
    if (pad) ok = ok && linkHead(pad, chain.front(), cut);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) gst_element_sync_state_with_parent(*it);
    return ok;
}

bool BranchBuilder::linkHead(GstPad* pad, GstElement* front, std::atomic<std::int64_t>* cut)
{
    const GstRef<GstPad> head = adoptRef(gst_element_get_static_pad(front, "sink"));
    const bool ok = gst_pad_link(pad, head.get()) == GST_PAD_LINK_OK;
    if (ok) gst_pad_add_probe(head.get(), GST_PAD_PROBE_TYPE_BUFFER, &BranchBuilder::cutAt, cut, nullptr);
    return ok;
}

// Takes a branch that no stream feeds out of the pipeline again.
void BranchBuilder::dropBranch(const std::vector<GstElement*>& chain)
{
    for (GstElement* e : chain) {
        if (!e || GST_ELEMENT_PARENT(e) != GST_ELEMENT(pipeline_)) continue;
        gst_element_set_state(e, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline_), e);
    }
}

HRESULT BranchBuilder::setVolume(double linear)
{
    if (!volume_) return E_NOTIMPL;
    volumeLevel_ = std::clamp(linear, 0.0, 1.0);
    g_object_set(volume_, "volume", volumeLevel_, nullptr);
    return S_OK;
}

HRESULT BranchBuilder::setBalance(double pan)
{
    if (!panorama_) return E_NOTIMPL;
    pan_ = static_cast<float>(std::clamp(pan, -1.0, 1.0));
    g_object_set(panorama_, "panorama", pan_, nullptr);
    return S_OK;
}

void BranchBuilder::resetLevels()
{
    volumeLevel_ = 1.0;
    pan_ = 0;
}

}  // namespace zm
