// A graph whose source never finishes pausing: the manager's waits are bounded, so the member
// fails with a time-out instead of freezing the window. The graph server is replaced by a fake
// registered in this process.

#include "tests/manager/ManagerTestSupport.h"

#include "interfaces/ZelServer.h"
#include "platform/automation/ClassRegistry.h"

using namespace zm;
using namespace zm::manager;
using namespace zmtest;

namespace {

// A fake graph that renders any name and accepts Run and Stop, but answers every state query as
// still changing, so any wait on its state can only end by a time-out.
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
    // No object lies under any point, so a click never reaches an object's action.
    HRESULT HitTest(std::int32_t, std::int32_t, std::int32_t* index) override
    {
        *index = -1;
        return S_OK;
    }
    HRESULT Set_ZmDataDispatch(IDispatch*) override { return S_OK; }
    // IZelMediaControl: renders anything, and never comes to a pause.
    HRESULT Run() override { return S_OK; }
    HRESULT Pause() override { return S_FALSE; }
    HRESULT Stop() override { return S_OK; }
    // Records the time-out the manager passed, and VFW_S_STATE_INTERMEDIATE says the change of
    // state has not completed.
    HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) override
    {
        lastTimeout = msTimeout;
        *state = State_Paused;
        return VFW_S_STATE_INTERMEDIATE;
    }
    HRESULT RenderFile(const QString&, std::int32_t* code) override
    {
        *code = Init_Succeeded;
        return S_OK;
    }
    HRESULT MakerRenderFile(const QString&, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT AddSourceFilter(const QString&, IDispatch**) override { return E_NOTIMPL; }
    HRESULT get_FilterCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT get_RegFilterCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT StopWhenReady() override { return E_NOTIMPL; }

    // Static, so the test can read it without a handle to the instance the registry made.
    static inline std::int32_t lastTimeout = 0;
};

class StallTest : public ManagerHost {
protected:
    void SetUp() override
    {
        // Registered before the base SetUp runs, so whatever that setup creates finds the fake;
        // each creation makes a new StalledGraph.
        ClassRegistry::registerInProcess(CLSID_ZelFilGraph, QString::fromLatin1(ProgID_ZelFilGraph),
                                         [] { return make<StalledGraph>().query<IUnknown>(); });
        ManagerHost::SetUp();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp.
        ManagerHost::TearDown();
        ClassRegistry::unregisterInProcess(CLSID_ZelFilGraph);
    }
};

}  // namespace

TEST_F(StallTest, AStopThatNeverCompletesFailsInsteadOfWaitingForever)
{
    setOwner();
    openVideo(QStringLiteral("/any/video.avi"));
    // The fake's RenderFile reports success, which lets the open reach the stopped state.
    ASSERT_EQ(status(), zmStopped);
    // Clearing events after play leaves only what the stop itself raises.
    man_->MediaPlay();
    clearEvents();
    // The stop never completes, so the member must give up with a time-out.
    EXPECT_EQ(man_->MediaStop(), VFW_E_TIMEOUT);
    EXPECT_GT(StalledGraph::lastTimeout, 0);  // never the unbounded -1
    // A stop that timed out leaves the state as playing and raises no StateChanged event.
    EXPECT_EQ(status(), zmPlaying);
    EXPECT_EQ(count(ManEventId::StateChanged), 0);
}
