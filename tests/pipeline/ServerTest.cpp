// The graph server: answers without a graph or an effects filter, the two content routes,
// rendering with content, forwarded media interfaces and the late-bound members.

#include "interfaces/ZelServer.h"
#include "interfaces/zmData.h"
#include "pipeline/server/ZelFilGraph.h"
#include "tests/pipeline/EffectsGraph.h"
#include "tests/pipeline/FakeContent.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/ui/WindowHandles.h"
#include "tools/mediagen/FrameCode.h"
#include "tests/support/TestNeeds.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zm;
using namespace zmtest;

namespace {

// Builds a document with one object whose two keys, at frame 1 (time 0) and frame 99 (time 3960),
// hold the same box from (20,70) to (60,100). Point (40,85), which the tests probe, is inside that
// box at every picture, and the default effect 5 is the one the rendering tests expect to negate
// pixels.
FakeDoc boxDoc(int effect = 5)
{
    FakeDoc d;
    FakeObject o;
    o.effect = effect;
    o.keys = {{1, 0, false, 20, 70, 60, 100, 0}, {99, 3960, false, 20, 70, 60, 100, 0}};
    d.objects = {o};
    return d;
}

// Goes through the class registry by identifier, unlike the tests that build ZelFilGraph directly
// on an empty IGraphBuilder. The server therefore comes with whatever graph the registered class
// sets up.
ComPtr<IZelFilGraph> newServer()
{
    return ClassRegistry::create<IZelFilGraph>(QString::fromLatin1(ProgID_ZelFilGraphAny));
}

// Shows the server's video in a window of our own and reads frames back from it.
struct ServerView {
    // `handle` is initialised from `&owner`, which works because `owner` is declared before
    // `handle` and so is constructed first. Reordering those members would register a widget that
    // has not yet been built.
    explicit ServerView(const ComPtr<IZelFilGraph>& s) : server(s), handle(WindowHandles::registerWidget(&owner))
    {
        // 160 x 120 matches the clip's width of 160 that NoContentRoute checks.
        owner.resize(160, 120);
        server.query<IVideoWindow>()->put_Owner(handle);
    }
    // Pauses, notes which frame is on screen, seeks, then waits until a different non-null frame
    // appears. Consecutive calls should therefore ask for different pictures, or the wait cannot
    // see a change.
    QImage showAt(double seconds)
    {
        server.query<IZelMediaControl>()->Pause();
        const qint64 before = WindowHandles::frameOf(handle).cacheKey();
        // A failed seek gives a null QImage, which callers test with isNull.
        if (failed(server.query<IMediaPosition>()->put_CurrentPosition(seconds))) return {};
        waitFor([&] {
            const QImage f = WindowHandles::frameOf(handle);
            return !f.isNull() && f.cacheKey() != before;
        });
        return WindowHandles::frameOf(handle);
    }
    ComPtr<IZelFilGraph> server;
    QWidget owner;
    int handle;
};

// Uses the pixel at x = 120 in the same row as reference, since that column lies right of the box
// (x 20..60) and is never affected. Each channel must be 255 minus the reference within 3. For
// example, a reference red of 200 accepts a red of 52 to 58.
bool negated(const QImage& frame, int x, int y)
{
    const QRgb in = frame.pixel(x, y), ref = frame.pixel(120, y);
    return std::abs(qRed(in) - (255 - qRed(ref))) <= 3 && std::abs(qGreen(in) - (255 - qGreen(ref))) <= 3 && std::abs(qBlue(in) - (255 - qBlue(ref))) <= 3;
}

using ServerTest = ClipTest;

}  // namespace

// With an empty graph builder, graph calls report ZEL_E_NO_GRAPH, effect calls report
// S_NO_EFFECTS_FILTER, and HitTest still succeeds.
TEST(ServerNoGraphTest, AnswersWithoutGraphOrFilter)
{
    auto server = make<pipeline::ZelFilGraph>(ComPtr<IGraphBuilder>());
    std::int32_t code = 0;
    // Even though it fails, RenderFile fills in the result code.
    EXPECT_EQ(server->RenderFile(QStringLiteral("/nothing.avi"), &code), ZEL_E_NO_GRAPH);
    EXPECT_EQ(code, Init_ErrorMediaFile);
    EXPECT_EQ(server->Set_ZmDataDispatch(makeFakeContent(boxDoc()).get()), ZEL_E_NO_GRAPH);
    // The put reports no graph, yet the path is stored and read back unchanged below.
    EXPECT_EQ(server->put_ZelmarinFilename(QStringLiteral("/a.zmf")), ZEL_E_NO_GRAPH);
    QString path;
    server->get_ZelmarinFilename(&path);
    EXPECT_EQ(path, QStringLiteral("/a.zmf"));
    EXPECT_EQ(server->Run(), ZEL_E_NO_GRAPH);
    EXPECT_EQ(server->GetState(0, nullptr), ZEL_E_NO_GRAPH);
    double duration = 0;
    EXPECT_EQ(server->get_Duration(&duration), ZEL_E_NO_GRAPH);
    std::int32_t width = 0;
    EXPECT_EQ(server->get_VideoWidth(&width), ZEL_E_NO_GRAPH);
    EXPECT_EQ(server->put_Owner(0), ZEL_E_NO_GRAPH);
    EXPECT_EQ(server->Set_ZmEffect(1, 2), S_NO_EFFECTS_FILTER);
    EXPECT_EQ(server->put_EnableAllEffects(0), S_NO_EFFECTS_FILTER);
    EXPECT_EQ(server->RestoreDefaultEffectType(1), S_NO_EFFECTS_FILTER);
    EXPECT_EQ(server->get_BufferSize(&width), S_NO_EFFECTS_FILTER);
    EXPECT_EQ(server->copy_FrameBuffer(nullptr), S_NO_EFFECTS_FILTER);
    std::int32_t hit = 0;
    // A hit of -1 means no object was found; the missing filter does not make this call fail.
    EXPECT_EQ(server->HitTest(1, 1, &hit), S_OK);
    EXPECT_EQ(hit, -1);
}

TEST_F(ServerTest, NoContentRoute)
{
    auto server = newServer();
    ASSERT_TRUE(server);
    std::int32_t hit = 0;
    EXPECT_EQ(server->HitTest(5, 5, &hit), S_OK);
    EXPECT_EQ(hit, -1);
    EXPECT_EQ(server->Set_ZmEffect(1, 2), S_NO_EFFECTS_FILTER);

    std::int32_t code = -1;
    // The HRESULT stays S_OK for a missing file; the failure is carried only by the result code.
    EXPECT_EQ(server.query<IZelMediaControl>()->RenderFile(QStringLiteral("/no/such/video.avi"), &code), S_OK);
    EXPECT_EQ(code, Init_ErrorMediaFile);

    auto plain = newServer();
    code = -1;
    // A second server is used so that the failed render above leaves no state behind in this one.
    ASSERT_EQ(plain.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
    EXPECT_EQ(code, Init_Succeeded);
    std::int32_t size = 0;
    EXPECT_EQ(plain->get_BufferSize(&size), S_NO_EFFECTS_FILTER);  // no effects filter in the graph
    double duration = 0;
    ASSERT_EQ(plain.query<IMediaPosition>()->get_Duration(&duration), S_OK);
    EXPECT_NEAR(duration, 4.0, 0.001);
    std::int32_t width = 0;
    plain.query<IBasicVideo>()->get_VideoWidth(&width);
    EXPECT_EQ(width, 160);
    ServerView view(plain);
    EXPECT_FALSE(view.showAt(1.0).isNull());
}

TEST_F(ServerTest, ObjectRouteWinsInEitherOrder)
{
    FakeDoc fileDoc = boxDoc();
    FakeContentClass fileClass(fileDoc);
    FakeDoc objectDoc = boxDoc();
    // The clip is 160 wide, so content that claims 320 ends in Init_ErrorSourceSize, while the
    // file document ends in Init_Succeeded. This shows which route a render used.
    objectDoc.width = 320;  // tells the two apart: the object's content gives a size mismatch

    auto server = newServer();
    // The path is 5 + 60 + 4 = 69 characters, longer than the 49 checked against at the end.
    const QString longPath = QStringLiteral("/tmp/") + QString(60, QLatin1Char('z')) + QStringLiteral(".zmf");
    EXPECT_EQ(server->put_ZelmarinFilename(longPath), S_OK);
    // When the filename is set first, attaching the object returns S_NO_EFFECTS_FILTER. It still
    // takes over: the render uses the object's content, and the file class is never asked for a
    // file.
    EXPECT_EQ(server->Set_ZmDataDispatch(makeFakeContent(objectDoc).get()), S_NO_EFFECTS_FILTER);
    std::int32_t code = -1;
    ASSERT_EQ(server.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
    EXPECT_EQ(code, Init_ErrorSourceSize);
    EXPECT_TRUE(fileClass.log()->fileNames.empty());

    auto reversed = newServer();
    EXPECT_EQ(reversed->Set_ZmDataDispatch(makeFakeContent(objectDoc).get()), S_OK);
    // In the reverse order the filename put returns S_NO_EFFECTS_FILTER, but the path is still
    // kept. Rendering still takes the object's content.
    EXPECT_EQ(reversed->put_ZelmarinFilename(longPath), S_NO_EFFECTS_FILTER);
    QString kept;
    reversed->get_ZelmarinFilename(&kept);
    EXPECT_EQ(kept, longPath);
    ASSERT_EQ(reversed.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
    EXPECT_EQ(code, Init_ErrorSourceSize);

    auto byFile = newServer();
    EXPECT_EQ(byFile->put_ZelmarinFilename(longPath), S_OK);
    ASSERT_EQ(byFile.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
    EXPECT_EQ(code, Init_Succeeded);
    // Only this server, with no object attached, sends the path to the file class, and it does so
    // exactly once.
    ASSERT_EQ(fileClass.log()->fileNames.size(), 1u);
    EXPECT_EQ(fileClass.log()->fileNames[0], longPath);  // the whole path, not 49 characters
}

TEST_F(ServerTest, OldFormatContent)
{
    FakeDoc old = boxDoc();
    old.verMajor = 1;
    // A width of 999 would cause a size mismatch. Expecting Init_OldZmfFileVersion shows that the
    // version result is reported in preference to the size check.
    old.width = 999;
    auto server = newServer();
    ASSERT_EQ(server->Set_ZmDataDispatch(makeFakeContent(old).get()), S_OK);
    std::int32_t code = -1;
    ASSERT_EQ(server.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
    EXPECT_EQ(code, Init_OldZmfFileVersion);
}

TEST_F(ServerTest, EffectsHitTestsAndFrameCopiesThroughTheServer)
{
    auto doc = makeFakeContent(boxDoc(5));
    auto server = newServer();
    ASSERT_EQ(server->Set_ZmDataDispatch(doc.get()), S_OK);
    std::int32_t code = -1;
    ASSERT_EQ(server.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
    ASSERT_EQ(code, Init_Succeeded);
    ServerView view(server);
    QImage frame = view.showAt(1.0);
    ASSERT_FALSE(frame.isNull());
    // (40,85) lies inside the object's box, so the effect negates it.
    EXPECT_TRUE(negated(frame, 40, 85));
    std::int32_t hit = 0;
    EXPECT_EQ(server->HitTest(40, 85, &hit), S_OK);
    EXPECT_EQ(hit, 1);

    // Switching all effects off stops the painting but leaves the object's shape known. The next
    // hit test still finds object 1.
    EXPECT_EQ(server->put_EnableAllEffects(0), S_OK);
    // The test alternates between 1.0 and 1.2 seconds so that every showAt seeks to a different
    // picture from the one on screen.
    frame = view.showAt(1.2);
    EXPECT_FALSE(negated(frame, 40, 85));
    server->HitTest(40, 85, &hit);
    EXPECT_EQ(hit, 1);  // switched-off effects still answer hit tests
    EXPECT_EQ(server->put_EnableAllEffects(1), S_OK);
    // Sets the effect of object 1, the id HitTest reported, to 0, which stops the negation.
    // RestoreDefaultEffectType then brings back the document's effect.
    EXPECT_EQ(server->Set_ZmEffect(1, 0), S_OK);
    EXPECT_FALSE(negated(view.showAt(1.0), 40, 85));
    EXPECT_EQ(server->RestoreDefaultEffectType(1), S_OK);
    EXPECT_TRUE(negated(view.showAt(1.2), 40, 85));

    std::int32_t size = 0;
    ASSERT_EQ(server->get_BufferSize(&size), S_OK);
    // 480 bytes per row (three for each of the 160 pixels) over 120 rows.
    ASSERT_EQ(size, 480 * 120);
    std::vector<std::uint8_t> copy(static_cast<std::size_t>(size));
    EXPECT_EQ(server->copy_FrameBuffer(copy.data()), S_OK);

    // Late bound, by the fixed identifiers.
    Args args{Variant(40), Variant(85), Variant(0)};
    // The third argument is an output slot: it goes in as 0 and comes back holding the hit object,
    // 1.
    ASSERT_EQ(invoke(server.get(), zelfilgraph_dispid::HitTest, InvokeKind::Method, args, nullptr), S_OK);
    EXPECT_EQ(args[2].asLong(), 1);
    Args bytes{Variant()};
    // By late binding the frame comes back as a byte array in the argument, with the length that
    // get_BufferSize reported.
    ASSERT_EQ(invoke(server.get(), zelfilgraph_dispid::copy_FrameBuffer, InvokeKind::Method, bytes, nullptr), S_OK);
    EXPECT_EQ(bytes[0].asByteArray().size(), size);
}

TEST(ServerDispatchTest, FixedIdentifiers)
{
    const std::vector<std::pair<const char*, DispId>> names{
        {"OnStartPage", 0x60020000}, {"OnEndPage", 0x60020001},      {"Set_ZmEffect", 0x60020002}, {"EnableAllEffects", 0x60020003},
        {"ZelmarinFilename", 0x60020004}, {"RestoreDefaultEffectType", 0x60020006}, {"BufferSize", 0x60020007},
        {"copy_FrameBuffer", 0x60020008}, {"HitTest", 0x60020009}, {"Set_ZmDataDispatch", 0x6002000A},
    };
    auto server = make<pipeline::ZelFilGraph>(ComPtr<IGraphBuilder>());
    for (auto [name, id] : names) {
        DispId found = 0;
        // Names are looked up in lower case, so lookup must ignore case. A server without a graph
        // still answers.
        EXPECT_EQ(server->GetIDsOfNames(QString::fromLatin1(name).toLower(), &found), S_OK) << name;
        EXPECT_EQ(found, id) << name;
    }
    Variant path;
    // Putting and getting by the same id round-trips the path even with no graph.
    putProperty(server.get(), zelfilgraph_dispid::ZelmarinFilename, Variant(QStringLiteral("/x.zmf")));
    ASSERT_EQ(getProperty(server.get(), zelfilgraph_dispid::ZelmarinFilename, path), S_OK);
    EXPECT_EQ(path.asString(), QStringLiteral("/x.zmf"));
}

namespace {
// Each of the five context getters returns a fresh FakeScripting that fails nothing. The exception
// is the getter whose index (0 for Request through 4 for Application) equals failAt_, which
// returns E_FAIL; -1 matches none.
class FakeScripting : public ComObject<IScriptingContext> {
public:
    explicit FakeScripting(int failAt) : failAt_(failAt) {}
    HRESULT get_Request(IUnknown** o) override { return give(0, o); }
    HRESULT get_Response(IUnknown** o) override { return give(1, o); }
    HRESULT get_Server(IUnknown** o) override { return give(2, o); }
    HRESULT get_Session(IUnknown** o) override { return give(3, o); }
    HRESULT get_Application(IUnknown** o) override { return give(4, o); }

private:
    HRESULT give(int i, IUnknown** o)
    {
        if (i == failAt_) return E_FAIL;
        *o = make<FakeScripting>(-1).query<IUnknown>().detach();
        return S_OK;
    }
    int failAt_;
};
}  // namespace

TEST(ServerDispatchTest, ScriptingPagesAndExportWithoutGraph)
{
    auto server = make<pipeline::ZelFilGraph>(ComPtr<IGraphBuilder>());
    EXPECT_EQ(server->OnStartPage(nullptr), E_POINTER);
    // The fake content object lacks the scripting context interface, so OnStartPage rejects it
    // with E_NOINTERFACE.
    EXPECT_EQ(server->OnStartPage(makeFakeContent({}).query<IUnknown>().get()), E_NOINTERFACE);
    // Index 2 makes get_Server fail, and OnStartPage passes that E_FAIL on.
    EXPECT_EQ(server->OnStartPage(make<FakeScripting>(2).query<IUnknown>().get()), E_FAIL);
    EXPECT_EQ(server->OnStartPage(make<FakeScripting>(-1).query<IUnknown>().get()), S_OK);
    EXPECT_EQ(server->OnEndPage(), S_OK);

    // The export interface is reached by querying the server itself. Without a graph its put
    // reports ZEL_E_NO_GRAPH, while MakerRenderFile follows the RenderFile convention of S_OK plus
    // an error code.
    auto exporter = ComPtr<IZelFilGraph>(server.get()).query<IAMtoRM>();
    ASSERT_TRUE(exporter);
    EXPECT_EQ(exporter->put_RMVFilename(QStringLiteral("/tmp/a.rm")), ZEL_E_NO_GRAPH);
    std::int32_t code = 0;
    EXPECT_EQ(server->MakerRenderFile(QStringLiteral("/tmp/a.avi"), &code), S_OK);
    EXPECT_EQ(code, Init_ErrorMediaFile);
}

TEST_F(ServerTest, RealContentFileByBothRoutes)
{
    auto doc = ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId));
    // The test is skipped rather than failed when the content library is absent.
    if (!doc) ZM_MISSING() << "zmData is not built";
    doc->SetVideoWidth(160);
    doc->SetVideoHeight(120);
    doc->SetVideoFrameRate(25.0f);
    doc->SetVideoDuration(4.0f);
    ComPtr<zmdata::_cObject> object;
    ASSERT_EQ(doc->AddObject(QStringLiteral("box"), QString(), Variant(), object), S_OK);
    ASSERT_TRUE(object);
    object->SetEffect(zmdata::EffectType(5));
    ComPtr<zmdata::_cKeyFrame> key;
    ASSERT_EQ(object->AddKeyFrame(1, 20, 70, 60, 100, false, key), S_OK);
    // `key` is reused as the output for both calls, and only success is checked. The second call
    // passes true for the last flag.
    ASSERT_EQ(object->AddKeyFrame(100, 20, 70, 60, 100, true, key), S_OK);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("content.zmf"));
    doc->SetFileName(path);
    // The document is saved to a temporary directory, which is removed with `dir` at the end of
    // the test.
    ASSERT_EQ(doc->SaveChecked(), S_OK);

    auto byFile = newServer();
    ASSERT_EQ(byFile->put_ZelmarinFilename(path), S_OK);
    std::int32_t code = -1;
    ASSERT_EQ(byFile.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
    EXPECT_EQ(code, Init_Succeeded);
    ServerView view(byFile);
    EXPECT_TRUE(negated(view.showAt(1.0), 40, 85));

    auto read = ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId));
    read->SetFileName(path);
    bool ok = false;
    // The saved file is read back into a separate document object, so the object route is fed
    // exactly what the file route used.
    ASSERT_EQ(read->Read(&ok), S_OK);
    ASSERT_TRUE(ok);
    auto byObject = newServer();
    ASSERT_EQ(byObject->Set_ZmDataDispatch(read.get()), S_OK);
    ASSERT_EQ(byObject.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
    EXPECT_EQ(code, Init_Succeeded);
    ServerView objectView(byObject);
    // Seeking to 2.0 seconds shows that the effect also covers later pictures of the segment.
    EXPECT_TRUE(negated(objectView.showAt(2.0), 40, 85));
}

namespace {

// Little-endian 16 bits, low byte first. For example, 300 gives 0x2C then 0x01.
QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
// The low 16-bit half is written first, then the high half.
QByteArray le32(int v) { return le16(v & 0xFFFF) + le16((v >> 16) & 0xFFFF); }
// A string prefixed by its byte length as 16 bits.
QByteArray text(const QByteArray& t) { return le16(int(t.size())) + t; }

// A content file of format 1.0 (no frame rate) or 1.2 (25 frames per second) with one object:
// one segment of a single key frame at the 0-based file frame `frame`, boxing the clip's lower half.
QByteArray oldContentFile(bool format12, int frame)
{
    QByteArray file;
    if (format12) {
        file = QByteArray("Zelmarin Content File.") + char(0x1A) + char(1) + char(2) + le32(0) + le32(0) + le16(25) + QByteArray(256, 0) + le16(0);
    } else {
        file = QByteArray(1, char(0xFD)) + le16(0);
    }
    // After the header both formats share the same body. It holds a source name, one object named
    // box, one segment and one key at `frame` with the box (20,70)-(60,100).
    file += text("clip.avi");
    file += le16(0) + text("http://example.org/") + le16(0) + text("box") + le16(1) + le16(1);
    file += le32(frame) + le16(20) + le16(70) + le16(60) + le16(100);
    return file;
}

// Samples (40,70), which lies on the top edge of the box. A white outline makes every channel
// exceed 240 there.
bool outlinedWhite(const QImage& frame)
{
    const QRgb top = frame.pixel(40, 70);
    return qRed(top) > 240 && qGreen(top) > 240 && qBlue(top) > 240;
}

}  // namespace

TEST_F(ServerTest, OldFormatKeyFramesShowOnTheirOwnPictures)
{
    // File frame 30 is the 31st picture, bar-coded 30: its white outline shows there and on no
    // other picture, in format 1.2 and in format 1.0, whose frames count in the video's rate.
    if (!ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId))) ZM_MISSING() << "zmData is not built";
    QTemporaryDir dir;
    for (bool format12 : {true, false}) {
        const QString path = dir.filePath(format12 ? QStringLiteral("old12.zmf") : QStringLiteral("old10.zmf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oldContentFile(format12, 30));
        file.close();
        auto server = newServer();
        ASSERT_EQ(server->put_ZelmarinFilename(path), S_OK);
        std::int32_t code = -1;
        // Old formats still render; the result code only reports the older version.
        ASSERT_EQ(server.query<IZelMediaControl>()->RenderFile(clip_, &code), S_OK);
        EXPECT_EQ(code, Init_OldZmfFileVersion) << format12;
        ServerView view(server);
        // Picture 30 is revisited after 31 to check that a backward seek shows the outline again.
        // Each entry differs from the one before it, as showAt requires. 30 / 25.0 is 1.2 seconds.
        for (int picture : {29, 30, 31, 30}) {
            const QImage frame = view.showAt(picture / 25.0);
            // The bar code read from the frame confirms which picture is shown before the outline
            // is judged.
            ASSERT_EQ(mediagen::FrameCode::read(frame), picture) << format12;
            EXPECT_EQ(outlinedWhite(frame), picture == 30) << "format 1." << (format12 ? 2 : 0) << " picture " << picture;
        }
    }
}

TEST_F(ServerTest, HostListingTheGraphsFiltersReachesTheEffectsPage)
{
    // A host holding the graph lists its filters and asks each for property pages, as a graph
    // editor does: the effects filter names its page, the page connects to it, and the filter
    // answers its property and control interfaces.
    ComPtr<IGraphBuilder> graph = FilterGraph::create();
    auto server = make<pipeline::ZelFilGraph>(graph);
    ASSERT_EQ(server->Set_ZmDataDispatch(makeFakeContent(boxDoc()).get()), S_OK);
    std::int32_t code = -1;
    ASSERT_EQ(server->RenderFile(clip_, &code), S_OK);
    ASSERT_EQ(code, Init_Succeeded);

    IEnumFilters* listed = nullptr;
    ASSERT_EQ(graph->EnumFilters(&listed), S_OK);
    auto filters = ComPtr<IEnumFilters>::adopt(listed);
    std::vector<ComPtr<IBaseFilter>> withPages;
    IBaseFilter* next = nullptr;
    // Next returns S_OK while it yields a filter. Each pointer it returns carries a reference that
    // adopt takes over.
    while (filters->Next(1, &next, nullptr) == S_OK) {
        auto filter = ComPtr<IBaseFilter>::adopt(next);
        if (filter.query<ISpecifyPropertyPages>()) withPages.push_back(filter);
    }
    // Exactly one filter in the graph offers property pages: the effects filter the server added.
    ASSERT_EQ(withPages.size(), 1u);
    const ComPtr<IBaseFilter>& effects = withPages[0];
    FilterInfo info;
    ASSERT_EQ(effects->QueryFilterInfo(&info), S_OK);
    EXPECT_EQ(info.name, QString::fromLatin1(pipeline::ZelFilGraph::kFilterName));
    // QueryFilterInfo hands back a counted reference to the graph, released here.
    if (info.graph) info.graph->Release();
    EXPECT_TRUE(effects.query<IIPEffect>());
    ASSERT_TRUE(effects.query<IZmFilter>());
    std::int32_t hit = 0;
    ServerView view(ComPtr<IZelFilGraph>(server.get()));
    ASSERT_FALSE(view.showAt(1.0).isNull());
    effects.query<IZmFilter>()->HitTest(40, 85, &hit);
    // A hit asked of the filter directly gives the same object the server reports.
    EXPECT_EQ(hit, 1);  // the same filter the server paints with

    std::vector<Guid> pages;
    ASSERT_EQ(effects.query<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.size(), 1u);
    ComPtr<IUnknown> pageObject;
    // The page is created from the class identifier the filter returned, as a host would do.
    ASSERT_EQ(ClassRegistry::createObject(pages[0].toString(), IUnknown::iid, pageObject.put()), S_OK);
    auto page = pageObject.query<IPropertyPage>();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->SetObject(effects.query<IUnknown>().get()), S_OK);
    QWidget* widget = nullptr;
    ASSERT_EQ(page->Activate(nullptr, &widget), S_OK);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Special Effects"));
    EXPECT_EQ(page->Deactivate(), S_OK);
    // Passing null detaches the page from the filter once it is deactivated.
    EXPECT_EQ(page->SetObject(nullptr), S_OK);
}
