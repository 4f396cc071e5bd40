// The manager over a fake graph server registered in this process: every render result and the
// error it becomes, and a graph whose source never finishes pausing (the manager's waits are
// bounded, so the member fails with a time-out instead of freezing the window).

#include "tests/manager/ManagerTestSupport.h"

#include "interfaces/ZelServer.h"
#include "platform/automation/ClassRegistry.h"

using namespace zm;
using namespace zm::manager;
using namespace zmtest;

namespace {

// Stands in for the graph server: it accepts any file, reports no object at any point, and never
// settles its state. Each instance is made by the factory registered in SetUp. The two static
// fields are therefore the only way a test can set the render result or read the wait it was given
// without holding an instance.
class StalledGraph : public ComObject<IZelFilGraph, IZelMediaControl> {
public:
    // IDispatch
    HRESULT GetIDsOfNames(const QString&, DispId*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DispId, InvokeKind, Args&, Variant*) override { return DISP_E_MEMBERNOTFOUND; }
    QString GetTypeName() override { return QStringLiteral("StalledGraph"); }
    // IZelFilGraph
    HRESULT OnStartPage(IUnknown*) override { return S_OK; }
    HRESULT OnEndPage() override { return S_OK; }
    HRESULT Set_ZmEffect(std::int32_t, std::int32_t) override { return S_OK; }
    HRESULT put_EnableAllEffects(std::uint8_t) override { return S_OK; }
    HRESULT put_ZelmarinFilename(const QString&) override { return S_OK; }
    HRESULT get_ZelmarinFilename(QString*) override { return S_OK; }
    HRESULT RestoreDefaultEffectType(std::int32_t) override { return S_OK; }
    HRESULT get_BufferSize(std::int32_t*) override { return E_NOTIMPL; }
    HRESULT copy_FrameBuffer(std::uint8_t*) override { return E_NOTIMPL; }
    HRESULT HitTest(std::int32_t, std::int32_t, std::int32_t* index) override
    {
        *index = -1;
        return S_OK;
    }
    HRESULT Set_ZmDataDispatch(IDispatch*) override { return S_OK; }
    // IZelMediaControl: renders anything, and never comes to a pause.
    HRESULT Run() override { return S_OK; }
    // S_FALSE from Pause is the media-control answer for a transition that has not completed yet.
    HRESULT Pause() override { return S_FALSE; }
    HRESULT Stop() override { return S_OK; }
    // Every call reports an intermediate Paused state, so a caller waiting on GetState for any
    // state gets no final answer.
    HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) override
    {
        // Recorded so the test can check that the manager asked for a bounded wait and not an
        // infinite one.
        lastTimeout = msTimeout;
        *state = State_Paused;
        return VFW_S_STATE_INTERMEDIATE;
    }
    // The outcome travels in the out parameter while the call itself succeeds, so the manager has
    // to read the code to see a failed render.
    HRESULT RenderFile(const QString&, std::int32_t* code) override
    {
        *code = renderResult;
        return S_OK;
    }
    HRESULT MakerRenderFile(const QString&, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT AddSourceFilter(const QString&, IDispatch**) override { return E_NOTIMPL; }
    HRESULT get_FilterCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT get_RegFilterCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT StopWhenReady() override { return E_NOTIMPL; }

    // These are static inline, so one copy outlives each graph and each test; TearDown puts
    // renderResult back so a failing case cannot leak into the next test.
    static inline std::int32_t lastTimeout = 0;
    static inline std::int32_t renderResult = Init_Succeeded;
};

class FakeGraphTest : public ManagerHost {
protected:
    void SetUp() override
    {
        // Registered before the base SetUp, so any graph the manager creates from then on comes
        // from this factory.
        ClassRegistry::registerInProcess(CLSID_ZelFilGraph, QString::fromLatin1(ProgID_ZelFilGraph),
                                         [] { return make<StalledGraph>().query<IUnknown>(); });
        ManagerHost::SetUp();
    }
    void TearDown() override
    {
        StalledGraph::renderResult = Init_Succeeded;
        // The base TearDown runs first and the class is unregistered last, mirroring SetUp, so the
        // registration is still in place while the manager is released.
        ManagerHost::TearDown();
        ClassRegistry::unregisterInProcess(CLSID_ZelFilGraph);
    }
};

}  // namespace

TEST_F(FakeGraphTest, AStopThatNeverCompletesFailsInsteadOfWaitingForever)
{
    setOwner();
    openVideo(QStringLiteral("/any/video.avi"));
    ASSERT_EQ(status(), zmStopped);
    // Play only needs Run, which succeeds at once; the status becomes playing without any wait.
    man_->MediaPlay();
    // Only events raised by the stop are counted below.
    clearEvents();
    // Because the graph's GetState never leaves the intermediate state, the stop can only end by
    // its wait running out.
    EXPECT_EQ(man_->MediaStop(), VFW_E_TIMEOUT);
    EXPECT_GT(StalledGraph::lastTimeout, 0);  // never the unbounded -1
    // The failed stop leaves both the stored status and the event stream as they were.
    EXPECT_EQ(status(), zmPlaying);
    EXPECT_EQ(count(ManEventId::StateChanged), 0);
}

TEST_F(FakeGraphTest, RenderResultsBecomeManagerErrors)
{
    // Each render code from the graph is paired with the Error events it should raise: read
    // failures become ContentRead, size, rate and duration mismatches become VideoMismatch,
    // interface failures become GraphCreate, and a bad media file becomes NoVideoSource. The codes
    // 14 and -1 raise no error but still fail the open.
    const struct {
        std::int32_t result;
        std::vector<std::int16_t> errors;
    } cases[] = {
        {Init_TimeFormatError, {ManError::ContentRead}},       {Init_CantCreateInterface, {ManError::ContentRead}},
        {Init_CantRead, {ManError::ContentRead}},              {Init_SetDataError, {ManError::ContentRead}},
        {Init_ErrorFrameRate, {ManError::VideoMismatch}},      {Init_ErrorSourceSize, {ManError::VideoMismatch}},
        {Init_ErrorSourceDuration, {ManError::VideoMismatch}}, {Init_ErrorGetSourceSize, {ManError::GraphCreate}},
        {Init_NoGraphBuilder, {ManError::GraphCreate}},        {Init_ErrorGetBasicVideo, {ManError::GraphCreate}},
        {Init_ErrorGetMediaPosition, {ManError::GraphCreate}}, {Init_ErrorMediaFile, {ManError::NoVideoSource}},
        {14, {}},                                              {-1, {}},
    };
    setOwner();
    const QString content = contentWithObjects({});
    for (const auto& c : cases) {
        // Labels any failure with the render code under test.
        SCOPED_TRACE(c.result);
        StalledGraph::renderResult = c.result;
        clearEvents();
        // A video name is set before every open, so the empty name read afterwards shows that the
        // failed open cleared it.
        man_->put_VideoSourceName(QStringLiteral("/any/video.avi"));
        openContent(content);
        EXPECT_EQ(errors(), c.errors);
        // Every one ends the open alike: no item, no content name, no video name.
        EXPECT_EQ(status(), zmNotReady);
        QString name, source;
        man_->get_ZMFileName(&name);
        man_->get_VideoSourceName(&source);
        EXPECT_TRUE(name.isEmpty());
        EXPECT_TRUE(source.isEmpty());
    }
}
