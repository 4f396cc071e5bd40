// zmregister: registers (or with --unregister removes) the classes of deliverable libraries
// in a class-registry folder by calling each library's own registration function.

#include "platform/automation/ClassRegistry.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace {

using RegisterFn = zm::HRESULT (*)(const char*, const char*);

int usage()
{
    std::fprintf(stderr, "usage: zmregister [--registry DIR] [--unregister] LIBRARY...\n");
    // Status 2 for bad arguments; 1 is kept for failed libraries.
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QByteArray folder;
    bool unregister = false;
    int failures = 0;
    int libraries = 0;
    // Options and libraries can be mixed. Each option affects only the libraries after it, so in
    // "a.so --unregister b.so" only b.so is unregistered.
    for (int i = 1; i < argc; ++i) {
        // A trailing "--registry" with no folder fails this test and is then rejected as an
        // unknown option.
        if (std::strcmp(argv[i], "--registry") == 0 && i + 1 < argc) {
            folder = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--unregister") == 0) {
            unregister = true;
            continue;
        }
        // Stops at once, even after earlier libraries were already processed.
        if (argv[i][0] == '-') return usage();
        ++libraries;
        // The default folder is looked up only when the first library comes with no --registry
        // before it.
        if (folder.isEmpty()) folder = QFile::encodeName(zm::ClassRegistry::folder());
        // An absolute path makes dlopen load exactly this file instead of searching the library
        // path for a bare name.
        const QByteArray path = QFile::encodeName(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());
        // RTLD_NOW resolves every symbol at load, so missing dependencies fail here, not during
        // the call.
        void* lib = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::fprintf(stderr, "zmregister: %s\n", ::dlerror());
            ++failures;
            continue;
        }
        auto fn = reinterpret_cast<RegisterFn>(::dlsym(lib, unregister ? "zmUnregisterServer" : "zmRegisterServer"));
        // A library without the entry point counts as a failure, just like a failing result.
        if (!fn || zm::failed(fn(folder.constData(), path.constData()))) {
            std::fprintf(stderr, "zmregister: %s: registration failed\n", path.constData());
            ++failures;
        }
    }
    if (libraries == 0) return usage();
    // Every library is tried; any failure gives status 1.
    return failures == 0 ? 0 : 1;
}
