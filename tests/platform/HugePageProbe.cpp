// Starts as the page host does, then grows its heap and prints what the heap looks like and what
// a program it starts gets: "main" each time main begins, "heap-huge 0|1" (a heap mapping that
// may use transparent huge pages), "name <its process name>", then "handed-on:" and the
// environment as `env` started by it prints it. With --wait it first reads a line from
// standard input (so its file can be deleted before it starts again).

#include "platform/system/HugePageHeap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv)
{
    static const char kMain[] = "main\n";
    if (write(STDOUT_FILENO, kMain, sizeof kMain - 1) < 0) return 3;  // unbuffered: an exec loses nothing
    if (argc > 1 && std::strcmp(argv[1], "--wait") == 0) {
        char line[16];
        if (!std::fgets(line, sizeof line, stdin)) return 3;
    }
    zm::HugePageHeap::ensure(argv);
    std::vector<char*> blocks;
    for (int i = 0; i < 256; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(64 << 10)));
        std::memset(blocks.back(), 1, 64 << 10);
    }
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
    std::printf("name %s\nhanded-on:\n", name);
    std::fflush(stdout);
    for (char* b : blocks) std::free(b);
    pid_t child = 0;
    char env[] = "env";
    char* childArgs[] = {env, nullptr};
    int status = 0;
    if (posix_spawnp(&child, "env", nullptr, nullptr, childArgs, environ) != 0 || waitpid(child, &status, 0) != child || status != 0) return 4;
    return 0;
}
