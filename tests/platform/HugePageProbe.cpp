// Starts as the page host does, then grows its heap and prints what the heap and the environment
// it hands on look like: "tunables <GLIBC_TUNABLES or (none)>", "marker set|unset" and
// "heap-huge 0|1" (a heap mapping that may use transparent huge pages) and "name <its process name>".

#include "platform/system/HugePageHeap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int, char** argv)
{
    zm::HugePageHeap::ensure(argv);
    std::vector<char*> blocks;
    for (int i = 0; i < 256; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(64 << 10)));
        std::memset(blocks.back(), 1, 64 << 10);
    }
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("tunables %s\n", tunables ? tunables : "(none)");
    std::printf("marker %s\n", std::getenv("ZM_FIRST_GLIBC_TUNABLES") ? "set" : "unset");
    int huge = 0;
    if (std::FILE* f = std::fopen("/proc/self/smaps", "r")) {
        char line[512];
        bool inHeap = false;
        while (std::fgets(line, sizeof line, f)) {
            if (std::strchr(line, '-') && std::strstr(line, " rw")) inHeap = std::strstr(line, "[heap]") != nullptr;
            if (inHeap && std::strncmp(line, "THPeligible:", 12) == 0 && std::atoi(line + 12) == 1) huge = 1;
        }
        std::fclose(f);
    }
    std::printf("heap-huge %d\n", huge);
    char name[64] = {};
    if (std::FILE* f = std::fopen("/proc/self/comm", "r")) {
        if (std::fgets(name, sizeof name, f)) name[std::strcspn(name, "\n")] = '\0';
        std::fclose(f);
    }
    std::printf("name %s\n", name);
    for (char* b : blocks) std::free(b);
    return 0;
}
