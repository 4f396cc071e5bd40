#pragma once
// The browser's side of the plug-in interface: the function table handed to NP_Initialize.
// Status and get-URL reach the instance that `npp->ndata` names; memory is counted so a test
// can see that a plug-in frees what it allocated and nothing else.

#include "interfaces/NpApi.h"

#include <QByteArray>

#include <cstdint>

namespace zm::nphost {

// What an instance of the page does with the plug-in's requests (npp->ndata points to one).
class BrowserInstance {
public:
    virtual ~BrowserInstance() = default;
    virtual void status(const QByteArray& text) = 0;
    virtual NPError getUrl(const QByteArray& url, const char* target) = 0;
    // The page came from the network (NPNVnetworkDocumentBool).
    virtual bool networkDocument() = 0;
};

class BrowserFunctions {
public:
    // A table of version 0.9 with get-URL, status, user agent, the memory functions and get-value.
    static NPNetscapeFuncs table();

    // Blocks handed out by NPN_MemAlloc and not yet freed.
    static std::int64_t liveAllocations();
    // NPN_MemFree calls with a pointer the browser never handed out (ignored, counted).
    static std::int64_t strayFrees();

    static void* memAlloc(std::uint32_t size);
    static void memFree(void* pointer);
};

}  // namespace zm::nphost
