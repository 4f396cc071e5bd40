#include "pipeline/server/ExportGraph.h"

#include "interfaces/ZmFilter.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/media/ElementFilter.h"

#include <QFile>

namespace zm::pipeline {

namespace {

// A file name longer than the audio renderer stores would be cut there and the sound written
// to another file.
constexpr HRESULT E_FILENAME_TOO_LONG = hr(0x800700CE);
constexpr int kTextBytes = 127;  // title, author and copyright as the renderers take them

// A text as the renderers take it: UTF-8, at most 127 bytes, never cut inside a character.
QByteArray rendererText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= kTextBytes) return bytes;
    int end = kTextBytes;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    return bytes.left(end);
}

ComPtr<IEnumPins> pinsOf(IBaseFilter* filter)
{
    IEnumPins* pins = nullptr;
    if (!filter || failed(filter->EnumPins(&pins))) return {};
    return ComPtr<IEnumPins>::adopt(pins);
}

ComPtr<IPin> nextPin(const ComPtr<IEnumPins>& pins)
{
    IPin* pin = nullptr;
    std::uint32_t fetched = 0;
    if (!pins || pins->Next(1, &pin, &fetched) != S_OK) return {};
    return ComPtr<IPin>::adopt(pin);
}

bool isOutput(const ComPtr<IPin>& pin)
{
    PIN_DIRECTION direction = PINDIR_INPUT;
    return succeeded(pin->QueryDirection(&direction)) && direction == PINDIR_OUTPUT;
}

ComPtr<IPin> peerOf(const ComPtr<IPin>& pin)
{
    IPin* peer = nullptr;
    if (failed(pin->ConnectedTo(&peer))) return {};
    return ComPtr<IPin>::adopt(peer);
}

// The filter's output pin: the first pin it lists, or the second when the first is no output.
ComPtr<IPin> outputPinOf(IBaseFilter* filter)
{
    const ComPtr<IEnumPins> pins = pinsOf(filter);
    for (int i = 0; i < 2; ++i) {
        ComPtr<IPin> pin = nextPin(pins);
        if (!pin) return {};
        if (isOutput(pin)) return pin;
    }
    return {};
}

ComPtr<IPin> firstFreeOutput(IBaseFilter* filter)
{
    const ComPtr<IEnumPins> pins = pinsOf(filter);
    while (ComPtr<IPin> pin = nextPin(pins))
        if (isOutput(pin) && !peerOf(pin)) return pin;
    return {};
}

}  // namespace

ExportGraph::~ExportGraph() = default;

HRESULT ExportGraph::QueryInterface(const Guid& iid, void** out)
{
    if (!out) return E_POINTER;
    if (iid != IAMtoRM::iid) return outer_->QueryInterface(iid, out);
    *out = static_cast<IAMtoRM*>(this);
    AddRef();
    return S_OK;
}

HRESULT ExportGraph::Invoke(DispId id, InvokeKind kind, Args& args, Variant* result)
{
    ComPtr<IUnknown> keepAlive(outer_);  // a handler may drop the last outside reference
    return dispatchTable().invoke(*this, typeName(), id, kind, args, result);
}

// --- Renderers ----------------------------------------------------------------------------------

template <class Settings>
HRESULT ExportGraph::putRenderer(const Guid& clsid, const char* graphName, ComPtr<IBaseFilter>& filter,
                                 ComPtr<Settings>& settings, bool& added, const std::function<HRESULT(Settings*)>& put)
{
    if (!graph_) return ZEL_E_NO_GRAPH;
    if (!settings) {
        ComPtr<IUnknown> object;
        if (failed(ClassRegistry::createObject(clsid.toString(), IUnknown::iid, object.put()))) return S_OK;
        auto f = object.query<IBaseFilter>();
        auto s = object.query<Settings>();
        if (!f || !s) return S_OK;  // a renderer that cannot be used is missing, as one not installed
        filter = f;
        settings = s;
    }
    // A renderer that refused its settings would write nothing, or somewhere else: the put fails
    // and the renderer leaves the graph (a second put after an accepted one).
    const HRESULT r = put(settings.get());
    if (failed(r)) {
        if (added && succeeded(graph_->RemoveFilter(filter.get()))) added = false;
        return r;
    }
    added = succeeded(graph_->AddFilter(filter.get(), QString::fromLatin1(graphName)));
    return S_OK;
}

HRESULT ExportGraph::put_RMAFilename(const QString& name)
{
    audioFile_ = name;
    return putRenderer<INetsoundSettings>(CLSID_NetsoundRenderer, kNetsoundGraphName, audioRenderer_, audioSettings_, audioAdded_,
                                          [this](INetsoundSettings* s) {
                                              const QByteArray file = QFile::encodeName(audioFile_);
                                              if (file.size() >= kNetsoundFileSize) return E_FILENAME_TOO_LONG;
                                              return s->PutSettings(file.constData(), rendererText(title_).constData(),
                                                                    rendererText(author_).constData(),
                                                                    rendererText(copyright_).constData(), &perfectPlay_,
                                                                    &recordable_, &audioCodec_);
                                          });
}

HRESULT ExportGraph::put_RMVFilename(const QString& name)
{
    videoFile_ = name;
    return putRenderer<IRmVideoSettings>(CLSID_RmVideoRenderer, kVideoRendererName, videoRenderer_, videoSettings_, videoAdded_,
                                         [this](IRmVideoSettings* s) {
                                             return s->PutSettings(QFile::encodeName(videoFile_).constData(),
                                                                   rendererText(title_).constData(), rendererText(author_).constData(),
                                                                   rendererText(copyright_).constData(), &perfectPlay_, &recordable_,
                                                                   &frameRate_, &speedVsQuality_);
                                         });
}

HRESULT ExportGraph::get_Positon(std::int32_t* position)
{
    if (!videoSettings_) return S_NO_EFFECTS_FILTER;
    if (!position) return E_POINTER;
    return videoSettings_->GetPosition(position);
}

// --- Rendering ----------------------------------------------------------------------------------

HRESULT ExportGraph::makerRenderFile(const QString& file, std::int32_t* errorCode, IBaseFilter* effectsFilter,
                                     const std::function<std::int32_t()>& handContent)
{
    std::int32_t code = Init_ErrorMediaFile;
    const auto answer = [&](HRESULT result) {
        if (errorCode) *errorCode = code;
        return result;
    };
    // Both renderers must be in the graph: without one, the export would lose its sound or picture.
    if (!graph_ || !audioAdded_ || !videoAdded_) return answer(S_OK);
    // Our graph builds its pipeline once, from the filters in it when it renders, so the tee
    // joins before the render; the steps after it find it where the effects filter's output goes.
    if (!tee_) {
        ComPtr<IBaseFilter> tee = ElementFilter::createStock(CLSID_InfTee);
        if (!tee || failed(graph_->AddFilter(tee.get(), QString::fromLatin1(kTeeName)))) return answer(S_OK);
        tee_ = tee;
    }
    if (failed(graph_->RenderFile(file, QString()))) return answer(S_OK);
    code = handContent();
    if (failed(insertTee(effectsFilter))) {
        code = Init_ErrorMediaFile;
        return answer(S_OK);
    }
    // The tee's free output gives the preview in the graph's video window.
    ComPtr<IPin> preview = firstFreeOutput(tee_.get());
    return answer(preview ? graph_->Render(preview.get()) : VFW_E_NOT_FOUND);
}

HRESULT ExportGraph::insertTee(IBaseFilter* effectsFilter)
{
    ComPtr<IPin> out = outputPinOf(effectsFilter);
    if (!out) return VFW_E_NOT_FOUND;
    ComPtr<IPin> in = peerOf(out);
    if (!in) return VFW_E_NOT_CONNECTED;
    graph_->Disconnect(out.get());
    graph_->Disconnect(in.get());
    return graph_->Render(out.get());
}

// --- Late binding -------------------------------------------------------------------------------

namespace {

using E = ExportGraph;

void take(const Variant& v, QString& out) { out = v.asString(); }
void take(const Variant& v, std::int32_t& out) { out = v.asLong(); }
void take(const Variant& v, float& out) { out = v.asSingle(); }

// The put and get entries of a property that is only stored.
template <auto Field>
std::pair<MemberSpec<E>, MemberSpec<E>> stored(DispId id, const char* name, VarType type)
{
    return {{id, name, InvokeKind::PropertyPut, type, {},
             [](E& e, Args& a, Variant&) {
                 take(a.back(), e.*Field);
                 return S_OK;
             }},
            {id, name, InvokeKind::PropertyGet, type, {}, [](E& e, Args&, Variant& r) {
                 r = Variant(e.*Field);
                 return S_OK;
             }}};
}

// The get entry of an output file name, whose put creates a renderer.
template <auto Field>
MemberSpec<E> fileName(DispId id, const char* name)
{
    return {id, name, InvokeKind::PropertyGet, VarType::String, {}, [](E& e, Args&, Variant& r) {
                r = Variant(e.*Field);
                return S_OK;
            }};
}

}  // namespace

const DispatchTable<ExportGraph>& ExportGraph::dispatchTable()
{
    namespace id = amtorm_dispid;
    using K = InvokeKind;
    const auto title = stored<&E::title_>(id::Title, "Title", VarType::String);
    const auto author = stored<&E::author_>(id::Author, "Author", VarType::String);
    const auto copyright = stored<&E::copyright_>(id::Copyright, "Copyright", VarType::String);
    const auto perfect = stored<&E::perfectPlay_>(id::PerfectPlay, "PerfectPlay", VarType::Long);
    const auto recordable = stored<&E::recordable_>(id::Recordable, "Recordable", VarType::Long);
    const auto rate = stored<&E::frameRate_>(id::FrameRate, "FrameRate", VarType::Single);
    const auto speed = stored<&E::speedVsQuality_>(id::SpeedVsQuality, "SpeedVsQuality", VarType::Long);
    const auto codec = stored<&E::audioCodec_>(id::AudioCodec, "AudioCodec", VarType::Long);
    static const DispatchTable<E> table{
        {id::RMAFilename, "RMAFilename", K::PropertyPut, VarType::String, {},
         [](E& e, Args& a, Variant&) { return e.put_RMAFilename(a.back().asString()); }},
        fileName<&E::audioFile_>(id::RMAFilename, "RMAFilename"),
        {id::RMVFilename, "RMVFilename", K::PropertyPut, VarType::String, {},
         [](E& e, Args& a, Variant&) { return e.put_RMVFilename(a.back().asString()); }},
        fileName<&E::videoFile_>(id::RMVFilename, "RMVFilename"),
        title.first, title.second, author.first, author.second, copyright.first, copyright.second,
        perfect.first, perfect.second, recordable.first, recordable.second, rate.first, rate.second,
        speed.first, speed.second, codec.first, codec.second,
        {id::Positon, "Positon", K::PropertyGet, VarType::Long, {},
         [](E& e, Args&, Variant& r) {
             std::int32_t v = 0;
             const HRESULT h = e.get_Positon(&v);
             if (h != S_NO_EFFECTS_FILTER) r = Variant(v);  // no value without video renderer
             return h;
         }},
    };
    return table;
}

}  // namespace zm::pipeline
