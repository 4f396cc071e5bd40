/*
 * Wraps the browser's function table in static calls. setTable stores the pointer in one
 * file-level variable. Each call checks the table and its entry first and returns a failure value,
 * or does nothing, when either is missing.
 */
#include "plugin/browser/Browser.h"

#include <cstddef>

namespace zm::npplugin {

namespace {
const NPNetscapeFuncs* gTable = nullptr;
}

void Browser::setTable(const NPNetscapeFuncs* table)
{
    gTable = table;
}

const NPNetscapeFuncs* Browser::table()
{
    return gTable;
}

NPError Browser::getUrl(NPP npp, const char* url, const char* target)
{
    return gTable && gTable->geturl ? gTable->geturl(npp, url, target) : NPERR_GENERIC_ERROR;
}

void Browser::status(NPP npp, const char* text)
{
    if (gTable && gTable->status) gTable->status(npp, text);
}

void* Browser::memAlloc(std::uint32_t size)
{
    return gTable && gTable->memalloc ? gTable->memalloc(size) : nullptr;
}

void Browser::memFree(void* pointer)
{
    if (gTable && gTable->memfree) gTable->memfree(pointer);
}

bool Browser::networkDocument(NPP npp)
{
    // getvalue is used only when the table's size field reaches past that entry, so a shorter
    // table is never read beyond its end.
    const bool hasEntry = gTable && gTable->size >= offsetof(NPNetscapeFuncs, getvalue) + sizeof(gTable->getvalue) && gTable->getvalue;
    NPBool network = false;
    // False unless the call succeeds and sets network.
    return hasEntry && gTable->getvalue(npp, NPNVnetworkDocumentBool, &network) == NPERR_NO_ERROR && network;
}

}  // namespace zm::npplugin
