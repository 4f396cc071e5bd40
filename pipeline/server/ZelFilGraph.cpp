/*
 * Implements the graph server around one filter graph. The constructor takes the graph's six media
 * interfaces or none of them. The effects filter is added once, by whichever content route comes
 * first: a path or a data object. RenderFile is StartOpen followed by FinishOpen, and only a
 * successful render hands the chosen content to the filter; MakerRenderFile lends the same
 * hand-over to the export part. Effect, hit-test and frame calls go to the filter, media-control
 * calls go to the graph, and the table at the end maps late-bound names onto these members.
 */
#include "pipeline/server/ZelFilGraph.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/media/FilterGraph.h"

namespace zm::pipeline {

// A null graph from FilterGraph::create leaves the server without a graph, the same as passing
// null.
ZelFilGraph::ZelFilGraph() : ZelFilGraph(FilterGraph::create()) {}

ZelFilGraph::ZelFilGraph(ComPtr<IGraphBuilder> graph)
{
    // Without a graph every pointer stays empty, and the content routes and media-control calls
    // answer ZEL_E_NO_GRAPH.
    if (!graph) return;
    // All six or none: a graph without one of them is no graph to work with.
    auto control = graph.query<IMediaControl>();
    auto event = graph.query<IMediaEvent>();
    auto video = graph.query<IBasicVideo>();
    auto audio = graph.query<IBasicAudio>();
    auto position = graph.query<IMediaPosition>();
    auto window = graph.query<IVideoWindow>();
    if (!control || !event || !video || !audio || !position || !window) return;
    // Assigned only after all six queries succeeded, so graph_ and control_ are set or empty
    // together; the export part gets the graph only here.
    graph_ = graph;
    export_.attach(graph);
    control_ = control, event_ = event, video_ = video, audio_ = audio, position_ = position, window_ = window;
}

ZelFilGraph::~ZelFilGraph()
{
    // Stops playback before the members release the graph.
    if (control_) control_->Stop();
}

// --- Content routes -----------------------------------------------------------------------------

HRESULT ZelFilGraph::addEffectsFilter()
{
    if (zmFilter_) return S_OK;  // one effects filter per graph, whichever route asks again
    ComPtr<IUnknown> object;
    // Made through the class registry from the string form of its class identifier; both IZmFilter
    // and IBaseFilter must then answer, or nothing is kept.
    HRESULT r = ClassRegistry::createObject(CLSID_ZmEffectsFilter.toString(), IUnknown::iid, object.put());
    if (failed(r)) return r;
    auto zmFilter = object.query<IZmFilter>();
    auto filter = object.query<IBaseFilter>();
    if (!zmFilter || !filter) return E_NOINTERFACE;
    r = graph_->AddFilter(filter.get(), QString::fromLatin1(kFilterName));
    if (failed(r)) return r;
    // Stored only after AddFilter succeeded, so any failure leaves zmFilter_ empty and the next
    // route call tries again.
    effectsFilter_ = filter;
    zmFilter_ = zmFilter;
    return r;
}

HRESULT ZelFilGraph::Set_ZmDataDispatch(IDispatch* content)
{
    if (!graph_) return ZEL_E_NO_GRAPH;
    // The object and the route are recorded before any filter work, so they hold even if adding
    // the filter fails.
    content_ = ComPtr<IDispatch>(content);
    objectRoute_ = true;
    // Example: put_ZelmarinFilename followed by Set_ZmDataDispatch adds the filter once, for the
    // path; this second call only switches the route and reports S_NO_EFFECTS_FILTER.
    if (fileRoute_) {
        fileRoute_ = false;  // the filter made for the file route stays; the content goes by object
        return S_NO_EFFECTS_FILTER;
    }
    return addEffectsFilter();
}

HRESULT ZelFilGraph::put_ZelmarinFilename(const QString& path)
{
    // Stored before any check, so get_ZelmarinFilename returns it even when there is no graph or
    // the object route already holds.
    contentPath_ = path;
    if (!graph_) return ZEL_E_NO_GRAPH;
    if (objectRoute_) return S_NO_EFFECTS_FILTER;
    fileRoute_ = true;
    return addEffectsFilter();
}

HRESULT ZelFilGraph::get_ZelmarinFilename(QString* path)
{
    if (!path) return E_POINTER;
    *path = contentPath_;
    return S_OK;
}

std::int32_t ZelFilGraph::handContentToFilter()
{
    // With no filter there is nothing to hand over, and FinishOpen reports that as success.
    if (!zmFilter_) return Init_Succeeded;
    // The route setters never leave both flags set, so at most one of these two branches can
    // apply.
    if (objectRoute_) return zmFilter_->SetDataDispatch(content_.get());
    if (fileRoute_) return zmFilter_->SetDataFile(contentPath_);  // the whole path, never cut
    return Init_Succeeded;
}

HRESULT ZelFilGraph::RenderFile(const QString& file, std::int32_t* errorCode)
{
    // FinishOpen follows at once, so a graph that opens in two stages still gives a one-stage
    // result here.
    StartOpen(file, {});
    return FinishOpen(errorCode);
}

HRESULT ZelFilGraph::StartOpen(const QString& file, std::function<void()> ready)
{
    // Set before the graph check, so that FinishOpen without a graph still writes
    // Init_ErrorMediaFile and returns ZEL_E_NO_GRAPH rather than S_FALSE.
    opening_ = true;
    if (!graph_) return S_FALSE;
    if (const auto ahead = graph_.query<IOpenAhead>()) return ahead->StartOpen(file, std::move(ready));
    // A graph without IOpenAhead renders now, and its result waits in rendered_ for FinishOpen.
    rendered_ = graph_->RenderFile(file, QString());
    return S_FALSE;
}

HRESULT ZelFilGraph::FinishOpen(std::int32_t* errorCode)
{
    // With no StartOpen under way this answers S_FALSE and leaves errorCode unwritten; the
    // exchange also clears the flag, so a repeated call does the same.
    if (!std::exchange(opening_, false)) return S_FALSE;
    std::int32_t code = Init_ErrorMediaFile;
    HRESULT result = ZEL_E_NO_GRAPH;
    if (graph_) {
        const auto ahead = graph_.query<IOpenAhead>();
        result = ahead ? ahead->FinishOpen(nullptr) : rendered_;
        // A failed render becomes S_OK with Init_ErrorMediaFile as the code and no hand-over. A
        // successful one keeps its own success code, and the filter's answer becomes the code.
        if (failed(result)) {
            result = S_OK;
        } else {
            code = handContentToFilter();
        }
    }
    if (errorCode) *errorCode = code;
    return result;
}

HRESULT ZelFilGraph::get_FrameCurrent(bool* current)
{
    // Without the effects filter the frame counts as current; a filter that lacks IFrameRedraw
    // leaves it not current.
    if (!current) return E_POINTER;
    *current = !zmFilter_;
    const auto redraw = zmFilter_ ? zmFilter_.query<IFrameRedraw>() : ComPtr<IFrameRedraw>();
    return redraw ? redraw->get_FrameCurrent(current) : S_OK;
}

HRESULT ZelFilGraph::MakerRenderFile(const QString& file, std::int32_t* errorCode)
{
    // effectsFilter_ is null when no route added a filter.
    return export_.makerRenderFile(file, errorCode, effectsFilter_.get(), [this] { return handContentToFilter(); });
}

bool ZelFilGraph::queryExtra(const Guid& iid, void** out)
{
    // The export part forwards its AddRef and Release to this server, so references taken on the
    // IAMtoRM pointer count on the server.
    if (iid != IAMtoRM::iid) return false;
    *out = static_cast<IAMtoRM*>(&export_);
    return true;
}

// --- Effects ------------------------------------------------------------------------------------

HRESULT ZelFilGraph::Set_ZmEffect(std::int32_t objIndex, std::int32_t effectType)
{
    // Each effect call answers S_NO_EFFECTS_FILTER when there is no filter and leaves its output
    // unwritten.
    if (!zmFilter_) return S_NO_EFFECTS_FILTER;
    return zmFilter_->SetEffect(objIndex, effectType);
}

HRESULT ZelFilGraph::put_EnableAllEffects(std::uint8_t enable)
{
    if (!zmFilter_) return S_NO_EFFECTS_FILTER;
    return zmFilter_->EnableAllEffects(enable);
}

HRESULT ZelFilGraph::RestoreDefaultEffectType(std::int32_t effectIndex)
{
    if (!zmFilter_) return S_NO_EFFECTS_FILTER;
    return zmFilter_->RestoreDefaultEffectType(effectIndex);
}

HRESULT ZelFilGraph::get_BufferSize(std::int32_t* size)
{
    if (!zmFilter_) return S_NO_EFFECTS_FILTER;
    return zmFilter_->GetBufferSize(size);
}

HRESULT ZelFilGraph::copy_FrameBuffer(std::uint8_t* buffer)
{
    if (!zmFilter_) return S_NO_EFFECTS_FILTER;
    return zmFilter_->CopyFrameBuffer(buffer);
}

HRESULT ZelFilGraph::HitTest(std::int32_t x, std::int32_t y, std::int32_t* objIndex)
{
    if (!objIndex) return E_POINTER;
    // A missing filter is reported as no hit: -1 with S_OK.
    if (!zmFilter_) {
        *objIndex = -1;
        return S_OK;
    }
    return zmFilter_->HitTest(x, y, objIndex);
}

// --- Scripting pages ----------------------------------------------------------------------------

HRESULT ZelFilGraph::OnStartPage(IUnknown* page)
{
    if (!page) return E_POINTER;
    ComPtr<IScriptingContext> context;
    HRESULT r = page->QueryInterface(IScriptingContext::iid, context.put());
    if (failed(r)) return r;
    // Plain functions rather than member-function pointers: GCC's UBSan miscompiles calls through
    // an array of pointers to virtual members.
    using Getter = HRESULT (*)(IScriptingContext*, IUnknown**);
    static constexpr Getter getters[5] = {
        [](IScriptingContext* c, IUnknown** o) { return c->get_Request(o); },
        [](IScriptingContext* c, IUnknown** o) { return c->get_Response(o); },
        [](IScriptingContext* c, IUnknown** o) { return c->get_Server(o); },
        [](IScriptingContext* c, IUnknown** o) { return c->get_Session(o); },
        [](IScriptingContext* c, IUnknown** o) { return c->get_Application(o); }};
    for (int i = 0; i < 5; ++i) {
        IUnknown* object = nullptr;
        r = getters[i](context.get(), &object);
        // OnEndPage drops all five slots, both the ones fetched just now and any left from an
        // earlier page.
        if (failed(r)) {
            OnEndPage();
            return r;
        }
        scripting_[i] = ComPtr<IUnknown>::adopt(object);
    }
    return S_OK;
}

HRESULT ZelFilGraph::OnEndPage()
{
    for (auto& object : scripting_) object.reset();
    return S_OK;
}

// --- IMediaControl ------------------------------------------------------------------------------

HRESULT ZelFilGraph::Run() { return control_ ? control_->Run() : ZEL_E_NO_GRAPH; }
// Each of these forwards to the graph's control interface, which exists exactly when graph_ does.
HRESULT ZelFilGraph::Pause() { return control_ ? control_->Pause() : ZEL_E_NO_GRAPH; }
HRESULT ZelFilGraph::Stop() { return control_ ? control_->Stop() : ZEL_E_NO_GRAPH; }

HRESULT ZelFilGraph::GetState(std::int32_t msTimeout, OAFilterState* state)
{
    return control_ ? control_->GetState(msTimeout, state) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::AddSourceFilter(const QString& file, IDispatch** filter)
{
    return control_ ? control_->AddSourceFilter(file, filter) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_FilterCollection(IDispatch** filters)
{
    return control_ ? control_->get_FilterCollection(filters) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::get_RegFilterCollection(IDispatch** filters)
{
    return control_ ? control_->get_RegFilterCollection(filters) : ZEL_E_NO_GRAPH;
}

HRESULT ZelFilGraph::StopWhenReady() { return control_ ? control_->StopWhenReady() : ZEL_E_NO_GRAPH; }

// --- Late binding -------------------------------------------------------------------------------

const DispatchTable<ZelFilGraph>& ZelFilGraph::dispatchTable()
{
    namespace id = zelfilgraph_dispid;
    using G = ZelFilGraph;
    // Each entry gives an identifier, a name, a kind, a return type, the parameters and a handler.
    // ZelmarinFilename uses one identifier for both its put and its get, and property puts read
    // their value from the last argument.
    static const DispatchTable<G> table{
        {id::OnStartPage, "OnStartPage", InvokeKind::Method, VarType::Empty, {ParamSpec{VarType::Object, false, false, "piUnk"}},
         [](G& g, Args& a, Variant&) { return g.OnStartPage(a[0].asUnknown().get()); }},
        {id::OnEndPage, "OnEndPage", InvokeKind::Method, VarType::Empty, {}, [](G& g, Args&, Variant&) { return g.OnEndPage(); }},
        {id::Set_ZmEffect, "Set_ZmEffect", InvokeKind::Method, VarType::Empty,
         {ParamSpec{VarType::Long, false, false, "ObjIndex"}, ParamSpec{VarType::Long, false, false, "EffectType"}},
         [](G& g, Args& a, Variant&) { return g.Set_ZmEffect(a[0].asLong(), a[1].asLong()); }},
        {id::EnableAllEffects, "EnableAllEffects", InvokeKind::PropertyPut, VarType::Byte, {},
         [](G& g, Args& a, Variant&) {
             std::uint8_t v = 0;
             // A value that cannot become a byte fails the call before the filter is touched.
             const HRESULT r = a.back().toByte(v);
             return failed(r) ? r : g.put_EnableAllEffects(v);
         }},
        {id::ZelmarinFilename, "ZelmarinFilename", InvokeKind::PropertyPut, VarType::String, {},
         [](G& g, Args& a, Variant&) { return g.put_ZelmarinFilename(a.back().asString()); }},
        {id::ZelmarinFilename, "ZelmarinFilename", InvokeKind::PropertyGet, VarType::String, {},
         [](G& g, Args&, Variant& r) {
             QString path;
             const HRESULT hr = g.get_ZelmarinFilename(&path);
             r = Variant(path);
             return hr;
         }},
        {id::RestoreDefaultEffectType, "RestoreDefaultEffectType", InvokeKind::Method, VarType::Empty,
         {ParamSpec{VarType::Long, false, false, "EffectIndex"}}, [](G& g, Args& a, Variant&) { return g.RestoreDefaultEffectType(a[0].asLong()); }},
        {id::BufferSize, "BufferSize", InvokeKind::PropertyGet, VarType::Long, {},
         [](G& g, Args&, Variant& r) {
             std::int32_t size = 0;
             const HRESULT hr = g.get_BufferSize(&size);
             // Without a filter the result is 0, since get_BufferSize leaves size unwritten.
             r = Variant(size);
             return hr;
         }},
        // Late-bound callers get the frame as a byte array in their argument.
        {id::copy_FrameBuffer, "copy_FrameBuffer", InvokeKind::Method, VarType::Empty, {ParamSpec{VarType::Variant, true, false, "pBuffer"}},
         [](G& g, Args& a, Variant&) {
             std::int32_t size = 0;
             // Without a filter the caller's argument is left as passed. Otherwise a zeroed buffer
             // of BufferSize bytes is filled and written back, whatever the copy answered.
             if (g.get_BufferSize(&size) == S_NO_EFFECTS_FILTER) return S_NO_EFFECTS_FILTER;
             QByteArray bytes(size, '\0');
             const HRESULT hr = g.copy_FrameBuffer(reinterpret_cast<std::uint8_t*>(bytes.data()));
             a[0] = Variant(bytes);
             return hr;
         }},
        {id::HitTest, "HitTest", InvokeKind::Method, VarType::Empty,
         {ParamSpec{VarType::Long, false, false, "x"}, ParamSpec{VarType::Long, false, false, "y"}, ParamSpec{VarType::Long, true, false, "ObjIndex"}},
         [](G& g, Args& a, Variant&) {
             std::int32_t index = 0;
             const HRESULT hr = g.HitTest(a[0].asLong(), a[1].asLong(), &index);
             // Written back even when the hit test fails; with no filter it is -1.
             a[2] = Variant(index);
             return hr;
         }},
        {id::Set_ZmDataDispatch, "Set_ZmDataDispatch", InvokeKind::Method, VarType::Empty, {ParamSpec{VarType::Object, false, false, "pDisp"}},
         [](G& g, Args& a, Variant&) { return g.Set_ZmDataDispatch(a[0].asObject().get()); }},
    };
    return table;
}

}  // namespace zm::pipeline
