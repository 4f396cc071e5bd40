// rmmerge: joins the export's encoded sound, encoded picture and image map into one file.
//   rmmerge -f PLUGIN MAP AUDIO VIDEO OUTPUT
//   rmmerge --dump-map FILE
// The plug-in is a file name inside <this program's folder>/plugins/merge, never a path.
// Exit status: 0 the output was written whole; 2 the plug-in is refused, missing or unusable;
// 1 anything else (a message on the standard error stream, and no output left behind).

#include "tools/rmmerge/MapCueReader.h"
#include "tools/rmmerge/MapMuxer.h"
#include "tools/rmmerge/MapPlugin.h"

#include <gst/gst.h>

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

using namespace zm::rmmerge;

namespace {

constexpr int kFailed = 1, kPluginFailed = 2;

std::atomic<bool> g_cancelled{false};

void onSignal(int) { g_cancelled = true; }

int fail(const std::string& message, int status = kFailed)
{
    std::fprintf(stderr, "rmmerge: %s\n", message.c_str());
    return status;
}

std::string programFolder()
{
    std::vector<char> path(4096);
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    const std::string self(path.data(), std::size_t(n));
    return self.substr(0, self.rfind('/'));
}

int dump(const std::string& path)
{
    MapCues cues;
    std::string error;
    if (!MapCueReader::read(path, cues, error)) return fail("cannot read " + path + ": " + error);
    if (!cues.found) return fail("no image-map track in " + path);
    std::fputs(MapCueReader::format(cues).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kFailed;
}

int merge(const std::vector<std::string>& args)
{
    const std::string folder = programFolder();
    if (folder.empty()) return fail("cannot find this program's folder", kPluginFailed);
    MapPlugin plugin;
    if (!plugin.load(folder + "/plugins/merge", args[0])) return fail(plugin.error(), kPluginFailed);
    MapStream map;
    if (!plugin.read(args[1], map)) return fail(plugin.error());
    MuxJob job{args[2], args[3], args[4], std::move(map.packets)};
    std::string error;
    if (!MapMuxer::run(job, error, &g_cancelled)) return fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool dumping = args.size() == 2 && args[0] == "--dump-map";
    if (!dumping && (args.size() != 6 || args[0] != "-f"))
        return fail("usage: rmmerge -f PLUGIN MAP AUDIO VIDEO OUTPUT | rmmerge --dump-map FILE");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    gst_init(nullptr, nullptr);
    return dumping ? dump(args[1]) : merge({args.begin() + 1, args.end()});
}
