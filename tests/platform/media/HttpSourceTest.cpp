// Videos from a web server, whatever the server does with ranges: whether positions can be put
// is found by asking it for a range (its "Accept-Ranges" header proves nothing), the stream
// goes back to its start in every case (opened again where the server serves no ranges), and no
// call waits long on a server that misbehaves: each ends playing from the start or in an error.

#include "tests/platform/media/MediaTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

#include "platform/net/RangeProbe.h"
#include "platform/system/Pump.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>

namespace zm::test {
namespace {

using mediagen::ClipSpec;
using mediagen::Container;
using Ranges = zmtest::LoopbackHttpServer::Ranges;

// A correctness bound on blocking the user-interface thread, kept generous for loaded machines.
constexpr auto kMostHeld = std::chrono::milliseconds(1500);

// Runs a call and checks that it returned within the bound.
template <class F>
auto held(const char* what, F call)
{
    const auto start = std::chrono::steady_clock::now();
    auto result = call();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, kMostHeld) << what << " held the thread "
                               << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    return result;
}

// The next completion or error event, waiting while events are handled; 0 when none came.
std::int32_t nextEnd(OpenGraph& g, int timeoutMs)
{
    std::int32_t found = 0;
    WaitLoop loop;
    loop.setPollInterval(20);
    loop.wait(timeoutMs, [&] {
        std::int32_t code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        while (!found && g.as<IMediaEvent>()->GetEvent(&code, &p1, &p2, 0) == S_OK)
            if (code == EC_COMPLETE || code == EC_ERRORABORT) found = code;
        return found != 0;
    });
    return found;
}

bool waitShown(OpenGraph& g, int atLeast)
{
    WaitLoop loop;
    loop.setPollInterval(20);
    return loop.wait(10000, [&] { return g.shownNumber() >= atLeast; });
}

// Events queued so far are dropped (a cut stream's source reports its error as it reads ahead).
void dropEvents(OpenGraph& g)
{
    std::int32_t code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    while (g.as<IMediaEvent>()->GetEvent(&code, &p1, &p2, 0) == S_OK) {
    }
}

// A stream cut mid-stream is promised to play from its start or to end in an error event: which
// of the two comes first decides the race between its source's error and the calls. True when
// frames up to atLeast were shown; otherwise an error event must have come.
bool playsOrErrs(OpenGraph& g, int atLeast)
{
    bool erred = false;
    WaitLoop loop;
    loop.setPollInterval(20);
    loop.wait(10000, [&] {
        std::int32_t code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        while (!erred && g.as<IMediaEvent>()->GetEvent(&code, &p1, &p2, 0) == S_OK) erred = code == EC_ERRORABORT;
        return erred || g.shownNumber() >= atLeast;
    });
    if (g.shownNumber() >= atLeast) return true;
    EXPECT_TRUE(erred) << "neither frames nor an error: shown " << g.shownNumber();
    return false;
}

TEST(HttpSource, RangeAnswers)
{
    const struct {
        const char* contentRange;
        bool fromFirst;
    } cases[] = {
        {"bytes 1-99/100", true}, {"BYTES 1-1/*", true}, {" bytes 1-5/6 ", true}, {"bytes 0-99/100", false},
        {"bytes 2-99/100", false}, {"bytes */100", false}, {"bytes 1-0/100", false}, {"", false}, {"items 1-2/3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.fromFirst, net::RangeProbe::answersFrom(c.contentRange, 1)) << c.contentRange;
}

TEST(HttpSource, EveryServerReplaysFromTheStartAndNoneHoldsTheThread)
{
    ClipSpec clip;
    clip.container = Container::AviMjpeg;
    clip.frames = 30;
    const QString avi = clipPath(clip);
    ASSERT_FALSE(avi.isEmpty());
    const qint64 cut = QFileInfo(avi).size() * 6 / 10;
    const struct {
        const char* name;
        Ranges ranges;
        qint64 cutAt;
        bool seekable;
    } modes[] = {
        {"ranges with the header", Ranges::Served, -1, true},
        {"ranges without the header", Ranges::ServedQuietly, -1, true},
        {"no ranges", Ranges::None, -1, false},
        {"the header, ranges ignored", Ranges::Ignored, -1, false},
        {"206 with another range", Ranges::WrongRange, -1, false},
        {"416 to every range", Ranges::Unsatisfiable, -1, false},
        {"no answer to a range", Ranges::Unanswered, -1, false},
        {"cut mid-stream", Ranges::Served, cut, true},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        zmtest::LoopbackHttpServer server;
        ASSERT_TRUE(server.listening());
        server.route("/clip.avi", zmtest::LoopbackHttpServer::Reply::fromFile(avi, m.ranges, m.cutAt));
        const auto opened = std::chrono::steady_clock::now();
        OpenGraph g(server.url("/clip.avi"));
        EXPECT_LT(std::chrono::steady_clock::now() - opened, kMostHeld) << "the open held the thread";
        // A cut stream whose source failed before any stream was found fails to open: an error too.
        if (m.cutAt >= 0 && !g.ok()) continue;
        ASSERT_TRUE(g.ok()) << std::hex << g.result();
        auto control = g.as<IMediaControl>();
        auto position = g.as<IMediaPosition>();
        std::int32_t canSeek = 1;
        EXPECT_EQ(S_OK, position->CanSeekForward(&canSeek));
        EXPECT_EQ(m.seekable ? -1 : 0, canSeek);
        ASSERT_TRUE(g.waitPresented());
        EXPECT_EQ(0, g.shownNumber()) << "the first frame";
        // A put to the start; false where a cut stream, opened again for it, ended in an error.
        const auto toStart = [&](const char* what) {
            dropEvents(g);
            const HRESULT r = held(what, [&] { return position->put_CurrentPosition(0); });
            if (m.cutAt >= 0 && failed(r)) {
                EXPECT_EQ(EC_ERRORABORT, nextEnd(g, 0)) << what << ": " << std::hex << r;
                return false;
            }
            EXPECT_EQ(S_OK, r) << what;
            return true;
        };
        // The cue after an open: a put to the start stays on the first frame.
        if (!toStart("cue")) continue;
        ASSERT_TRUE(g.waitPresented());
        EXPECT_EQ(0, g.shownNumber());
        // Other positions only where the server serves ranges (a cut stream may fail there).
        const HRESULT put = held("put", [&] { return position->put_CurrentPosition(0.4); });
        if (m.cutAt < 0) {
            EXPECT_EQ(m.seekable, succeeded(put));
        }

        // Run, then stop as the manager does (pause, wait, stop) and rewind as the control does.
        dropEvents(g);
        ASSERT_EQ(S_OK, held("run", [&] { return control->Run(); }));
        if (m.cutAt >= 0) {
            if (!playsOrErrs(g, 8)) continue;
        } else {
            EXPECT_TRUE(waitShown(g, 8)) << "shown " << g.shownNumber();
        }
        EXPECT_TRUE(succeeded(held("pause", [&] { return control->Pause(); })));
        OAFilterState state = State_Stopped;
        held("state", [&] { return control->GetState(-1, &state); });
        EXPECT_TRUE(succeeded(held("stop", [&] { return control->Stop(); })));
        if (!toStart("rewind")) continue;
        ASSERT_TRUE(g.waitPresented());
        EXPECT_EQ(0, g.shownNumber()) << "after the stop";
        double at = -1;
        EXPECT_EQ(S_OK, position->get_CurrentPosition(&at));
        EXPECT_EQ(0.0, at);

        // A Run after it plays, to the end or to where the server cut it; the loop's rewind
        // comes while running, and playing goes on from the start.
        dropEvents(g);
        ASSERT_EQ(S_OK, held("run again", [&] { return control->Run(); }));
        if (m.cutAt >= 0) {
            if (!playsOrErrs(g, 3)) continue;
        } else {
            EXPECT_TRUE(waitShown(g, 3)) << "shown " << g.shownNumber();
        }
        const std::int32_t end = nextEnd(g, 10000);
        if (m.cutAt < 0) {
            EXPECT_EQ(EC_COMPLETE, end);
            // The last frame reaches the canvas by a queued signal, possibly after the event.
            EXPECT_TRUE(waitShown(g, 29)) << "shown " << g.shownNumber();
        } else {
            EXPECT_NE(0, end) << "a cut stream ends, in an end or an error";
        }
        if (!toStart("loop")) continue;
        ASSERT_TRUE(g.waitPresented());
        EXPECT_LE(g.shownNumber(), 2) << "after the loop";
        if (m.cutAt >= 0) {
            if (!playsOrErrs(g, 5)) continue;
        } else {
            EXPECT_TRUE(waitShown(g, 5)) << "plays on after the loop: shown " << g.shownNumber();
        }
        held("last stop", [&] { return control->Stop(); });
    }
}

}  // namespace
}  // namespace zm::test
