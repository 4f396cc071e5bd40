// The plug-in library's exports and the functions of its table.

#include "plugin/browser/Browser.h"
#include "interfaces/NpApi.h"
#include "plugin/browser/PluginInstance.h"

// NP_EXPORT gives each entry point C linkage and default visibility, so the browser can find it by
// its plain name even when the library's other symbols are hidden.
#define NP_EXPORT extern "C" __attribute__((visibility("default")))

namespace zm::npplugin {

namespace {

// The function table the browser handed to NP_GetEntryPoints. NP_Initialize fills in the
// version-dependent entries through it. It stays null when NP_Initialize runs first.
NPPluginFuncs* gPluginTable = nullptr;

NPError newInstance(NPMIMEType, NPP npp, std::uint16_t mode, std::int16_t argc, char* argn[], char* argv[], NPSavedData*)
{
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    // The record goes into pdata only after it is made, so a failed allocation leaves pdata as the
    // browser set it.
    PluginInstance* record = PluginInstance::create(npp, mode, EmbedAttributes::read(argc, argn, argv));
    if (!record) return NPERR_OUT_OF_MEMORY_ERROR;
    npp->pdata = record;
    return NPERR_NO_ERROR;
}

NPError destroyInstance(NPP npp, NPSavedData**)
{
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    // Only a record of ours is freed: whatever else pdata holds belongs to someone else.
    if (PluginInstance* record = PluginInstance::of(npp)) {
        PluginInstance::destroy(record);
        npp->pdata = nullptr;
    }
    return NPERR_NO_ERROR;
}

NPError setWindow(NPP npp, NPWindow* window)
{
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    if (PluginInstance* record = PluginInstance::of(npp)) record->setWindow(window);
    return NPERR_NO_ERROR;
}

NPError newStream(NPP npp, NPMIMEType, NPStream* stream, NPBool, std::uint16_t* stype)
{
    if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
    PluginInstance* record = PluginInstance::of(npp);
    if (!record) return NPERR_INVALID_INSTANCE_ERROR;
    const NPError result = record->newStream(stream);
    // NP_ASFILE asks for the stream as a finished file, so streamAsFile follows once it is
    // complete. stype is set only when the record accepted the stream.
    if (result == NPERR_NO_ERROR && stype) *stype = NP_ASFILE;
    return result;
}

NPError destroyStream(NPP npp, NPStream*, NPReason)
{
    return npp ? NPERR_NO_ERROR : NPERR_INVALID_INSTANCE_ERROR;
}

void streamAsFile(NPP npp, NPStream*, const char*)
{
    // The browser's local copy is not used: the converter reads the stream's URL itself.
    if (PluginInstance* record = PluginInstance::of(npp)) record->streamAsFile();
}

// The large fixed count lets the browser send any amount at once. write then reports every byte as
// taken and keeps none, since only the file form is used.
std::int32_t writeReady(NPP, NPStream*)
{
    return 0x0FFFFFFF;
}

std::int32_t write(NPP, NPStream*, std::int32_t, std::int32_t len, void*)
{
    return len;
}

void print(NPP npp, NPPrint* printInfo)
{
    // Full page: the browser prints the page itself; an embedded instance prints nothing.
    if (npp && printInfo && printInfo->mode == NP_FULL) printInfo->print.fullPrint.pluginPrinted = false;
}

void urlNotify(NPP, const char*, NPReason, void*) {}

}  // namespace

}  // namespace zm::npplugin

using namespace zm::npplugin;

NP_EXPORT NPError NP_GetEntryPoints(NPPluginFuncs* table)
{
    if (!table) return NPERR_INVALID_FUNCTABLE_ERROR;
    // Major version in the high byte, minor in the low: major 0 and minor 9 give 0x0009.
    table->version = (NP_VERSION_MAJOR << 8) | NP_VERSION_MINOR;
    table->newp = newInstance;
    table->destroy = destroyInstance;
    table->setwindow = setWindow;
    table->newstream = newStream;
    table->destroystream = destroyStream;
    table->asfile = streamAsFile;
    table->writeready = writeReady;
    table->write = write;
    table->print = print;
    table->event = nullptr;
    gPluginTable = table;
    return NPERR_NO_ERROR;
}

NP_EXPORT NPError NP_Initialize(NPNetscapeFuncs* browser)
{
    if (!browser) return NPERR_INVALID_FUNCTABLE_ERROR;
    // The browser table is kept before the version check, so it stays set even when the version is
    // refused, until NP_Shutdown clears it.
    Browser::setTable(browser);
    // Only a higher major version is refused; the same major version with any minor passes.
    if ((browser->version >> 8) > NP_VERSION_MAJOR) return NPERR_INCOMPATIBLE_VERSION_ERROR;
    // urlnotify and javaClass are set only for a minor version of 9 or more, and only when
    // NP_GetEntryPoints has already run.
    if ((browser->version & 0xFF) >= 9 && gPluginTable) {
        gPluginTable->urlnotify = urlNotify;
        gPluginTable->javaClass = nullptr;
    }
    return NPERR_NO_ERROR;
}

NP_EXPORT NPError NP_Shutdown()
{
    Browser::setTable(nullptr);
    return NPERR_NO_ERROR;
}

NP_EXPORT const char* NP_GetMIMEDescription()
{
    return "application/x-zelmarin:zmf:Zelmarin File (*.zmf)";
}
