/*
 * Opens the plug-in library libNpFakePlugin.so from FakePlugin::folder() and wraps its exported
 * trace, clear, hook and call functions behind FakePlugin. Each wrapper looks up its function by
 * name and falls back to a fixed result when the library or the symbol is missing. Two helpers
 * serve the tests: one writes a file and creates its parent folders, the other polls a condition
 * through a wait loop.
 */
#include "tests/tools/zmnphost/NpHostSupport.h"

#include "platform/system/Pump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <dlfcn.h>

namespace zmtest {

namespace {

void* fake()
{
    // The static handle is opened only once per process. RTLD_LOCAL keeps the library's symbols
    // out of the global namespace, so they are reached only through dlsym on this handle. If the
    // open fails, the handle stays null for every later call.
    static void* handle = dlopen((FakePlugin::folder() + QStringLiteral("/libNpFakePlugin.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <class F>
F symbol(const char* name)
{
    // Returns null when the library did not open or does not export the name, so each caller
    // checks the pointer before calling it.
    return fake() ? reinterpret_cast<F>(dlsym(fake(), name)) : nullptr;
}

}  // namespace

QString FakePlugin::folder() { return QStringLiteral(ZM_FAKE_PLUGIN_DIR); }

QStringList FakePlugin::trace()
{
    const auto f = symbol<const char* (*)()>("fakePluginTrace");
    return f ? QString::fromLocal8Bit(f()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList{QStringLiteral("no fake plug-in")};
}

void FakePlugin::clear()
{
    if (const auto f = symbol<void (*)()>("fakePluginClear")) f();
}

void FakePlugin::onAsFile(void (*hook)())
{
    if (const auto f = symbol<void (*)(void (*)())>("fakePluginOnAsFile")) f(hook);
}

int FakePlugin::call(int instance, const char* call, const char* a, const char* b)
{
    const auto f = symbol<int (*)(int, const char*, const char*, const char*)>("fakePluginCall");
    // -100 is the result when the library or its entry point is missing.
    return f ? f(instance, call, a, b) : -100;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // mkpath creates any missing parent folders first, such as sub/ for sub/b.bin. A failed open
    // is ignored, and the caller gets no result.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    zm::WaitLoop loop;
    // Checks done every 10 ms until it returns true or timeoutMs runs out, and returns what wait
    // reports.
    loop.setPollInterval(10);
    return loop.wait(timeoutMs, done);
}

}  // namespace zmtest
