// Videos from a web server: a server that answers byte ranges lets positions be put; one that
// sends the whole resource to every request (as simple servers do) leaves the video playable,
// its positions refused instead of the stream broken.

#include "tests/platform/media/MediaTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

#include "platform/media/HttpRangeWatch.h"
#include "platform/system/Pump.h"

#include <gtest/gtest.h>

namespace zm::test {
namespace {

using mediagen::ClipSpec;
using mediagen::Container;

TEST(HttpSource, ResponseHeadersThatPromiseRanges)
{
    const struct {
        const char* headers;  // a structure as the HTTP source reports them
        bool ranges;
    } cases[] = {
        {"h, Accept-Ranges=(string)bytes;", true},
        {"h, accept-ranges=(string)BYTES;", true},
        {"h, Accept-Ranges=(string)\"none, bytes\";", true},
        {"h, Accept-Ranges=(string)none;", false},
        {"h, Accept-Ranges=(string)\"\";", false},
        {"h, Content-Length=(string)10;", false},
        {"h, Accept-Ranges=<(string)none, (string)bytes>;", true},
        {"h, Accept-Ranges=(int)1;", false},
    };
    gst_init(nullptr, nullptr);
    for (const auto& c : cases) {
        GstStructure* s = gst_structure_from_string(c.headers, nullptr);
        ASSERT_NE(nullptr, s) << c.headers;
        EXPECT_EQ(c.ranges, HttpRangeWatch::acceptsByteRanges(s)) << c.headers;
        gst_structure_free(s);
    }
    EXPECT_FALSE(HttpRangeWatch::acceptsByteRanges(nullptr));
}

TEST(HttpSource, PositionsNeedAServerThatAnswersRanges)
{
    ClipSpec clip;
    clip.container = Container::AviMjpeg;
    clip.frames = 100;
    const QString avi = clipPath(clip);
    for (const bool ranges : {true, false}) {
        SCOPED_TRACE(ranges ? "server answers ranges" : "server ignores ranges");
        zmtest::LoopbackHttpServer server;
        ASSERT_TRUE(server.listening());
        server.route("/clip.avi", zmtest::LoopbackHttpServer::Reply::fromFile(avi, ranges));
        OpenGraph g(server.url("/clip.avi"));
        ASSERT_TRUE(g.ok()) << std::hex << g.result();
        std::int32_t canSeek = 1;
        EXPECT_EQ(S_OK, g.as<IMediaPosition>()->CanSeekForward(&canSeek));
        EXPECT_EQ(ranges ? -1 : 0, canSeek);
        if (ranges) {
            EXPECT_EQ(50, g.showAt(2.0));
        } else {
            EXPECT_TRUE(failed(g.as<IMediaPosition>()->put_CurrentPosition(2.0)));
        }
        // Either way the stream plays on from where it stands.
        const int from = g.shownNumber();
        ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
        WaitLoop loop;
        loop.setPollInterval(20);
        EXPECT_TRUE(loop.wait(10000, [&] { return g.shownNumber() >= from + 10; })) << "shown " << g.shownNumber();
        std::int32_t code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        while (g.as<IMediaEvent>()->GetEvent(&code, &p1, &p2, 0) == S_OK) EXPECT_NE(EC_ERRORABORT, code);
        g.as<IMediaControl>()->Stop();
    }
}

}  // namespace
}  // namespace zm::test
