/*
 * Supplies the browser's side of the plug-in function table and the memory functions behind it.
 * Each instance-bound entry recovers the BrowserInstance from `npp->ndata` and forwards to it,
 * answering NPERR_INVALID_INSTANCE_ERROR when there is none. Memory handed to plug-ins is tracked
 * in one process-wide set: memFree releases only blocks that memAlloc produced and counts any
 * other pointer as stray.
 */
#include "tools/zmnphost/BrowserFunctions.h"

#include <cstdlib>
#include <unordered_set>

namespace zm::nphost {

namespace {

// Plug-ins call the memory functions without an instance, so the count is the process's.
struct Blocks {
    // Every block that memAlloc returned and memFree has not yet released.
    std::unordered_set<void*> live;
    std::int64_t stray = 0;
};

Blocks& blocks()
{
    static Blocks b;
    return b;
}

// A null npp yields a null instance, so every forwarding function below must check the result
// before use.
BrowserInstance* instanceOf(NPP npp) { return npp ? static_cast<BrowserInstance*>(npp->ndata) : nullptr; }

NPError getUrl(NPP npp, const char* url, const char* target)
{
    BrowserInstance* instance = instanceOf(npp);
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    if (!url) return NPERR_INVALID_PARAM;
    return instance->getUrl(QByteArray(url), target);
}

void status(NPP npp, const char* message)
{
    if (BrowserInstance* instance = instanceOf(npp)) instance->status(message ? QByteArray(message) : QByteArray());
}

const char* userAgent(NPP) { return "zmnphost/1.0"; }

NPError getValue(NPP npp, NPNVariable variable, void* value)
{
    BrowserInstance* instance = instanceOf(npp);
    if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
    if (!value) return NPERR_INVALID_PARAM;
    // Only NPNVnetworkDocumentBool is answered; any other variable gets the generic error and
    // `value` is left untouched.
    if (variable != NPNVnetworkDocumentBool) return NPERR_GENERIC_ERROR;
    *static_cast<NPBool*>(value) = instance->networkDocument() ? 1 : 0;
    return NPERR_NO_ERROR;
}

}  // namespace

NPNetscapeFuncs BrowserFunctions::table()
{
    NPNetscapeFuncs t{};
    t.size = sizeof(NPNetscapeFuncs);
    // Major version in the high byte, minor in the low byte.
    t.version = static_cast<std::uint16_t>((NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR);
    t.geturl = &getUrl;
    t.status = &status;
    t.uagent = &userAgent;
    t.memalloc = &BrowserFunctions::memAlloc;
    t.memfree = &BrowserFunctions::memFree;
    t.getvalue = &getValue;
    return t;
}

std::int64_t BrowserFunctions::liveAllocations() { return static_cast<std::int64_t>(blocks().live.size()); }

std::int64_t BrowserFunctions::strayFrees() { return blocks().stray; }

void* BrowserFunctions::memAlloc(std::uint32_t size)
{
    // A zero-byte request still allocates one byte, so a successful call gives a non-null pointer
    // that the set can track and memFree will accept.
    void* p = std::malloc(size ? size : 1);
    if (p) blocks().live.insert(p);
    return p;
}

void BrowserFunctions::memFree(void* pointer)
{
    if (!pointer) return;
    // erase returns 0 for a pointer never handed out or already freed, so a double free is counted
    // here rather than passed to std::free.
    if (blocks().live.erase(pointer) == 0) {
        ++blocks().stray;  // freeing it would corrupt the heap
        return;
    }
    std::free(pointer);
}

}  // namespace zm::nphost
