// The FileName put in two stages (IOpenAhead, as the browser plug-in's converter opens): through
// the real manager, graph server and media layer it ends with the same events, message boxes and
// state as the one-stage put, whether it fails at once, while the video prerolls or after it.

#include "interfaces/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/OpenAhead.h"
#include "platform/system/Pump.h"
#include "tests/control/ControlMedia.h"
#include "tests/control/HostFixture.h"
#include "tests/support/TestNeeds.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zm;
using namespace zmtest;
namespace E = ZelmarinEvent;

namespace {

constexpr int kWidth = 160, kHeight = 120, kFrames = 50;

bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000)
{
    WaitLoop loop;
    loop.setPollInterval(10);
    return loop.wait(timeoutMs, done);
}

// What a host sees of an open: the log of events and boxes, and the control's state after it.
struct Outcome {
    QStringList log;
    QString fileName;
    std::int32_t state = 0;
    std::int32_t selectionEnd = 0;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << o.log.join(' ').toStdString() << " | " << o.fileName.toStdString() << " | " << o.state << " | " << o.selectionEnd;
}

class OpenAheadTest : public HostFixture {
protected:
    void SetUp() override
    {
        if (!ClassRegistry::find(QString::fromLatin1(manager::ProgID_ZelmarinMan))) ZM_MISSING() << "the manager library is not built";
        const QString clip = controlClip(kWidth, kHeight, kFrames);
        if (clip.isEmpty()) ZM_MISSING() << "no test clip on this machine";
        ContentSpec contentSpec;
        contentSpec.duration = 2.0f;
        ASSERT_FALSE(contentBeside(dir.path(), clip, QStringLiteral("c.zmf"), contentSpec).isEmpty());
        contentSpec.width = 2 * kWidth;  // the video is not the one the content was made for
        ASSERT_FALSE(contentBeside(dir.path(), clip, QStringLiteral("other.zmf"), contentSpec).isEmpty());
        contentSpec = ContentSpec{};
        contentSpec.videoUrl = QStringLiteral("gone.avi");
        ASSERT_TRUE(writeContent(dir.filePath(QStringLiteral("gone.zmf")), contentSpec));
        contentSpec.videoUrl = QStringLiteral("text.avi");
        ASSERT_TRUE(writeContent(dir.filePath(QStringLiteral("text.zmf")), contentSpec));
        QFile text(dir.filePath(QStringLiteral("text.avi")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write(QByteArray(4096, 'x')) == 4096);
    }
    void TearDown() override
    {
        release();
        Pump::run();
    }

    ComPtr<IOpenAhead> ahead() { return ComPtr<IUnknown>(control()).query<IOpenAhead>(); }

    Outcome outcome()
    {
        return {log, get("FileName").asString(), get("MediaState").asLong(), get("SelectionEnd").asLong()};
    }

    // A control that shows nothing yet, the log empty.
    void fresh()
    {
        release();
        clearLog();
        embed();
    }

    Outcome openInOneStage(const QString& name)
    {
        fresh();
        put("FileName", Variant(name));
        return outcome();
    }

    // Started, then left to end on its own; `pending` says whether the start left it under way.
    Outcome openInTwoStages(const QString& name, bool* pending)
    {
        fresh();
        bool ready = false;
        *pending = ahead()->StartOpen(name, [&] { ready = true; }) == S_OK;
        if (*pending) {
            EXPECT_EQ(eventCount(E::OpenComplete), 0);
            EXPECT_TRUE(waitFor([&] { return ready; }));
        }
        return outcome();
    }

    QTemporaryDir dir;
};

TEST_F(OpenAheadTest, EndsAsTheOneStagePutDoes)
{
    struct Case {
        const char* name;
        bool pending;  // the start leaves it under way
    };
    const Case cases[] = {
        {"c.zmf", true},       // opens
        {"other.zmf", true},   // fails after the preroll: the video is not the content's
        {"text.zmf", true},    // fails in the preroll: no video in the file
        {"gone.zmf", false},   // fails at once: the video is not there
        {"none.zmf", false},   // fails at once: no content file
        {"clip.avi", false},   // a plain video opens in one stage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = dir.filePath(QString::fromLatin1(c.name));
        const Outcome once = openInOneStage(name);
        bool pending = false;
        const Outcome twice = openInTwoStages(name, &pending);
        EXPECT_EQ(pending, c.pending);
        EXPECT_EQ(twice, once);
    }
}

// A call through IDispatch while the video prerolls ends the open first, so it answers as after
// the one-stage put; the `ready` of the start still comes.
TEST_F(OpenAheadTest, ACallInBetweenEndsThePendingOpenFirst)
{
    const QString name = dir.filePath(QStringLiteral("c.zmf"));
    fresh();
    bool ready = false;
    ASSERT_EQ(ahead()->StartOpen(name, [&] { ready = true; }), S_OK);
    EXPECT_EQ(get("FileName").asString(), name);
    EXPECT_EQ(eventCount(E::OpenComplete), 1);
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    EXPECT_TRUE(waitFor([&] { return ready; }));
    EXPECT_EQ(eventCount(E::OpenComplete), 1);
}

// A control that shows an item stores and cues it on a new put: that open runs in one stage.
TEST_F(OpenAheadTest, AControlShowingAnItemOpensInOneStage)
{
    const QString name = dir.filePath(QStringLiteral("c.zmf"));
    fresh();
    put("FileName", Variant(name));
    ASSERT_EQ(eventCount(E::OpenComplete), 1);
    EXPECT_EQ(ahead()->StartOpen(name, [] { ADD_FAILURE() << "no ready for an open in one stage"; }), S_FALSE);
    EXPECT_EQ(eventCount(E::OpenComplete), 2);
    EXPECT_EQ(ahead()->FinishOpen(nullptr), S_FALSE);
    Pump::run();
}

}  // namespace
