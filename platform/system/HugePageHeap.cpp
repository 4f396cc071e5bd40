#include "platform/system/HugePageHeap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zm {

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugeHeap = "glibc.malloc.hugetlb=1";
constexpr const char* kMarker = "ZM_FIRST_GLIBC_TUNABLES";
constexpr int kArenas = 8;

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

void setVariable(const char* name, const std::optional<std::string>& value)
{
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

// glibc acts on its hugetlb=1 tunable only where the machine gives huge pages on request.
bool hugePagesOnRequest()
{
    std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f) return false;
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    return read && std::strstr(line, "[madvise]") != nullptr;
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// The kernel started this program through its interpreter: not the dynamic loader run as a
// program with this one as its argument. Then the kernel loaded no interpreter (AT_BASE is 0),
// /proc/self/exe is the loader, and the loader has rewritten the other entries for the program.
bool startedByKernel()
{
    return getauxval(AT_BASE) != 0;
}

// Under valgrind (its preloads) or another allocator the tunable has nothing to act on, and a
// second start would leave the tool.
bool glibcHeap()
{
    if (const char* preload = std::getenv("LD_PRELOAD"); preload && std::strstr(preload, "vgpreload")) return false;
    Dl_info where{};
    void* allocator = dlsym(RTLD_DEFAULT, "malloc");
    return allocator && dladdr(allocator, &where) && where.dli_fname && std::strstr(where.dli_fname, "/libc.so");
}

// The path by which this very file can be started again; empty when the file is gone or its
// path now names another file.
std::string ownPath()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || std::size_t(length) >= sizeof self - 1) return {};
    self[length] = '\0';
    struct stat running {}, named {};
    if (stat("/proc/self/exe", &running) != 0 || running.st_nlink == 0 || stat(self, &named) != 0) return {};
    if (running.st_dev != named.st_dev || running.st_ino != named.st_ino) return {};
    return self;
}

}  // namespace

std::string HugePageHeap::processIdentity()
{
    // The process id and the start time (field 22 of /proc/self/stat) stay through an exec.
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return {};
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* fields = read ? std::strrchr(line, ')') : nullptr;
    if (!fields) return {};
    unsigned long long start = 0;
    if (std::sscanf(fields + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu", &start) != 1) return {};
    return std::to_string(getpid()) + '.' + std::to_string(start);
}

namespace {

void appendValue(std::string& out, const std::optional<std::string>& value)
{
    out += value ? std::to_string(value->size()) + '=' + *value : std::string("-");
}

// Reads what appendValue wrote at `at`; false when malformed.
bool readValue(const std::string& text, std::size_t& at, std::optional<std::string>& value)
{
    if (at < text.size() && text[at] == '-') {
        value.reset();
        ++at;
        return true;
    }
    const std::size_t equals = text.find('=', at);
    if (equals == std::string::npos || equals == at || equals - at > 9) return false;
    std::size_t length = 0;
    for (std::size_t i = at; i < equals; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        length = length * 10 + std::size_t(text[i] - '0');
    }
    if (text.size() - equals - 1 < length) return false;
    value = text.substr(equals + 1, length);
    at = equals + 1 + length;
    return true;
}

}  // namespace

std::string HugePageHeap::encodeMarker(const Marker& marker)
{
    std::string out = marker.identity + ';';
    appendValue(out, marker.tunables);
    out += ';';
    appendValue(out, marker.inherited);
    return out;
}

std::optional<HugePageHeap::Marker> HugePageHeap::decodeMarker(const std::string& text)
{
    Marker marker;
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string::npos || semicolon == 0) return std::nullopt;
    marker.identity = text.substr(0, semicolon);
    std::size_t at = semicolon + 1;
    if (!readValue(text, at, marker.tunables) || at >= text.size() || text[at++] != ';') return std::nullopt;
    if (!readValue(text, at, marker.inherited) || at != text.size()) return std::nullopt;
    return marker;
}

void HugePageHeap::ensure(char** argv)
{
#ifdef __GLIBC__
    // A thread that allocates while others do gets an arena of its own, up to eight per core, and
    // keeps what it frees there: videos that preroll together spread their frame pools over dozens
    // of arenas (about 2 MB more per embed of a page). glibc fixes the limit as its arenas first
    // grow past eight, so it is set before any thread starts.
    mallopt(M_ARENA_MAX, kArenas);
    const std::string identity = processIdentity();
    if (identity.empty()) return;
    const std::optional<std::string> marker = variable(kMarker);
    if (marker) {
        // Only this process's own marker means this is its second start; one inherited from
        // elsewhere is the environment as given, handed on untouched.
        if (const auto own = decodeMarker(*marker); own && own->identity == identity) {
            setVariable(kTunables, own->tunables);
            setVariable(kMarker, own->inherited);
            return;
        }
    }
    const std::optional<std::string> tunables = variable(kTunables);
    if (!argv || !argv[0] || sanitized() || getauxval(AT_SECURE) || (tunables && tunables->find("glibc.malloc.hugetlb") != std::string::npos)
        || !hugePagesOnRequest() || !startedByKernel() || !glibcHeap())
        return;
    const std::string self = ownPath();
    if (self.empty()) return;
    const std::string value = tunables && !tunables->empty() ? *tunables + ':' + kHugeHeap : std::string(kHugeHeap);
    setVariable(kMarker, encodeMarker({identity, tunables, marker}));
    setVariable(kTunables, value);
    // By its own path, so the process keeps its name (started as /proc/self/exe it would be "exe").
    execv(self.c_str(), argv);
    // Not started again: go on as before.
    setVariable(kTunables, tunables);
    setVariable(kMarker, marker);
#else
    (void)argv;
#endif
}

}  // namespace zm
