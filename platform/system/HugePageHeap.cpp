#include "platform/system/HugePageHeap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace zm {

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugeHeap = "glibc.malloc.hugetlb=1";
// Set for the second start: "-" when there was no GLIBC_TUNABLES, else "=" and its value.
constexpr const char* kFirstTunables = "ZM_FIRST_GLIBC_TUNABLES";

bool hugePagesOff()
{
    std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f) return true;
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    return !read || std::strstr(line, "[never]") != nullptr;
}

void restore(const char* first)
{
    if (first[0] == '=')
        setenv(kTunables, first + 1, 1);
    else
        unsetenv(kTunables);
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

}  // namespace

void HugePageHeap::ensure(char** argv)
{
#ifdef __GLIBC__
    if (const char* first = std::getenv(kFirstTunables)) {  // the second start: the heap is set
        const std::string kept = first;
        restore(kept.c_str());
        unsetenv(kFirstTunables);
        return;
    }
    const char* tunables = std::getenv(kTunables);
    if (!argv || !argv[0] || sanitized() || (tunables && std::strstr(tunables, "glibc.malloc.hugetlb")) || hugePagesOff()) return;
    const std::string first = tunables ? std::string("=") + tunables : std::string("-");
    const std::string value = tunables && *tunables ? std::string(tunables) + ":" + kHugeHeap : std::string(kHugeHeap);
    // By its own path, so the process keeps its name (started as /proc/self/exe it would be "exe").
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || std::size_t(length) >= sizeof self - 1) return;
    self[length] = '\0';
    setenv(kFirstTunables, first.c_str(), 1);
    setenv(kTunables, value.c_str(), 1);
    execv(self, argv);
    // Not started again: go on as before.
    restore(first.c_str());
    unsetenv(kFirstTunables);
#else
    (void)argv;
#endif
}

}  // namespace zm
