/*
 * Loads libcurl at run time with dlopen, resolves the easy-interface functions into one static
 * instance and runs the global initialisation, once per process; success or the error text is
 * kept.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace zm::net {

namespace {

// The soname of libcurl's ABI 4, the one every libcurl of the last twenty years keeps.
constexpr const char* kLibrary = "libcurl.so.4";

template <class F>
bool resolve(void* handle, const char* name, F& to)
{
    to = reinterpret_cast<F>(::dlsym(handle, name));
    return to != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(QString* error)
{
    static CurlLibrary library;
    static QString loadError;
    static bool loaded = false;
    static std::once_flag once;
    // A failure is kept too, so later calls get null and the same error, without a retry.
    std::call_once(once, [] { loaded = library.load(&loadError); });
    if (!loaded && error) *error = loadError;
    return loaded ? &library : nullptr;
}

bool CurlLibrary::load(QString* error)
{
    // RTLD_NODELETE keeps the library mapped for the life of the process; RTLD_LOCAL keeps its
    // symbols out of the global namespace.
    void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        *error = QStringLiteral("%1 cannot be loaded: %2").arg(QLatin1String(kLibrary), QString::fromLocal8Bit(::dlerror()));
        return false;
    }
    CURLcode (*globalInit)(long) = nullptr;
    const bool all = resolve(handle, "curl_global_init", globalInit) && resolve(handle, "curl_easy_init", easyInit) &&
                     resolve(handle, "curl_easy_cleanup", easyCleanup) && resolve(handle, "curl_easy_setopt", easySetopt) &&
                     resolve(handle, "curl_easy_perform", easyPerform) && resolve(handle, "curl_easy_getinfo", easyGetinfo) &&
                     resolve(handle, "curl_easy_strerror", easyStrerror);
    // Members resolved before a missing symbol stay set, but get then returns null, so they are
    // never reached.
    if (!all || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        *error = QStringLiteral("%1 cannot be initialised").arg(QLatin1String(kLibrary));
        return false;
    }
    return true;
}

}  // namespace zm::net
