#pragma once
// The browser's functions as the plug-in calls them: through the table the browser handed to
// NP_Initialize, kept until NP_Shutdown. Without a table (or an entry) a call does nothing.

#include "interfaces/NpApi.h"

namespace zm::npplugin {

class Browser {
public:
    static void setTable(const NPNetscapeFuncs* table);
    static const NPNetscapeFuncs* table();

    static NPError getUrl(NPP npp, const char* url, const char* target);
    static void status(NPP npp, const char* text);
    static void* memAlloc(std::uint32_t size);
    static void memFree(void* pointer);
    // Whether the browser says the instance's page came from the network; false when it cannot say.
    static bool networkDocument(NPP npp);
};

}  // namespace zm::npplugin
