// A stand-in browser plug-in for the page host's tests: it shows "application/x-zelmarin"
// (zmf), writes every call it receives into a trace the test reads through dlsym, and makes
// the browser calls a test asks for.

#include "interfaces/NpApi.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Set by NP_Initialize and cleared by NP_Shutdown; fakePluginCall answers -1 while it is null, but
// the plug-in callbacks use it unchecked.
NPNetscapeFuncs* browser = nullptr;
// One newline-ended line per call received, kept until fakePluginClear.
std::string trace;
// A slot per created instance, in order of creation; a Record's index is its slot here.
std::vector<NPP> instances;
// The block from the last "alloc" call, handed back by "free".
void* held = nullptr;
void (*asFileHook)() = nullptr;

void note(const std::string& line) { trace += line + "\n"; }

// Allocated through the browser's memalloc and kept in pdata until destroy, so it counts among the
// browser's live allocations while the instance lives.
struct Record {
    int index;
    bool notReady;  // the element has a "notready" attribute: it never takes bytes
};

// Builds "new <type> <mode> <argc>" and then each attribute as name=value, the first after a space
// and the rest after "|"; a value over 64 characters is written as its length, so a 100-character
// src becomes "src=100 bytes".
NPError newInstance(NPMIMEType type, NPP npp, std::uint16_t mode, std::int16_t argc, char* argn[], char* argv[], NPSavedData*)
{
    std::string line = std::string("new ") + type + " " + std::to_string(mode) + " " + std::to_string(argc);
    bool refuse = false, notReady = false;
    for (int i = 0; i < argc; ++i) {
        notReady = notReady || std::strcmp(argn[i], "notready") == 0;
        line += std::string(i ? "|" : " ") + argn[i] + "=" + (std::strlen(argv[i]) > 64 ? std::to_string(std::strlen(argv[i])) + " bytes" : argv[i]);
        refuse = refuse || std::strcmp(argn[i], "refuse") == 0;
    }
    note(line);
    // The refusal is traced first, and no Record or slot is made.
    if (refuse) return NPERR_GENERIC_ERROR;
    auto* record = static_cast<Record*>(browser->memalloc(sizeof(Record)));
    record->index = int(instances.size());
    record->notReady = notReady;
    npp->pdata = record;
    instances.push_back(npp);
    return NPERR_NO_ERROR;
}

// Gives -1 for a null instance or one without pdata, so trace lines still print.
int indexOf(NPP npp) { return npp && npp->pdata ? static_cast<Record*>(npp->pdata)->index : -1; }

NPError destroy(NPP npp, NPSavedData**)
{
    note("destroy " + std::to_string(indexOf(npp)));
    // The slot is nulled rather than erased, so later instances keep their indices and a call for
    // this index passes a null NPP.
    if (indexOf(npp) >= 0) instances[std::size_t(indexOf(npp))] = nullptr;
    browser->memfree(npp->pdata);
    npp->pdata = nullptr;
    return NPERR_NO_ERROR;
}

NPError setWindow(NPP npp, NPWindow* w)
{
    note("window " + std::to_string(indexOf(npp)) + " " + std::to_string(reinterpret_cast<std::intptr_t>(w->window)) + " " + std::to_string(w->x) + " " +
         std::to_string(w->y) + " " + std::to_string(w->width) + "x" + std::to_string(w->height) + " type " + std::to_string(int(w->type)));
    return NPERR_NO_ERROR;
}

NPError newStream(NPP npp, NPMIMEType type, NPStream* stream, NPBool, std::uint16_t* stype)
{
    note("newstream " + std::to_string(indexOf(npp)) + " " + type + " " + stream->url + " " + std::to_string(stream->end));
    *stype = NP_ASFILE;
    return NPERR_NO_ERROR;
}

// Zero says no bytes can be taken now; otherwise any offered amount fits.
std::int32_t writeReady(NPP npp, NPStream*) { return static_cast<Record*>(npp->pdata)->notReady ? 0 : 0x0FFFFFFF; }

std::int32_t write(NPP npp, NPStream*, std::int32_t offset, std::int32_t len, void*)
{
    note("write " + std::to_string(indexOf(npp)) + " " + std::to_string(offset) + " " + std::to_string(len));
    // Reports every byte as consumed.
    return len;
}

void asFile(NPP npp, NPStream*, const char* fname)
{
    note("asfile " + std::to_string(indexOf(npp)) + " " + fname);
    // The status text is set before the test's hook runs.
    browser->status(npp, "loaded");
    if (asFileHook) asFileHook();
}

NPError destroyStream(NPP npp, NPStream*, NPReason reason)
{
    note("destroystream " + std::to_string(indexOf(npp)) + " " + std::to_string(reason));
    return NPERR_NO_ERROR;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) NPError NP_GetEntryPoints(NPPluginFuncs* f)
{
    note("entry");
    f->version = 9;
    f->newp = newInstance;
    f->destroy = destroy;
    f->setwindow = setWindow;
    f->newstream = newStream;
    f->destroystream = destroyStream;
    f->asfile = asFile;
    f->writeready = writeReady;
    f->write = write;
    return NPERR_NO_ERROR;
}

__attribute__((visibility("default"))) NPError NP_Initialize(NPNetscapeFuncs* b)
{
    // Kept for every later callback and for fakePluginCall.
    browser = b;
    note("init " + std::to_string(b->version));
    return NPERR_NO_ERROR;
}

__attribute__((visibility("default"))) NPError NP_Shutdown()
{
    note("shutdown");
    browser = nullptr;
    // Slots are emptied, so instances of the next session count again from 0.
    instances.clear();
    return NPERR_NO_ERROR;
}

// Type, extension and description, separated by colons.
__attribute__((visibility("default"))) const char* NP_GetMIMEDescription() { return "application/x-zelmarin:zmf:Zelmarin File (*.zmf)"; }

// For the tests.
__attribute__((visibility("default"))) const char* fakePluginTrace() { return trace.c_str(); }
__attribute__((visibility("default"))) void fakePluginClear() { trace.clear(); }
// Runs `hook` inside every NPP_StreamAsFile (after its status text); null for none.
__attribute__((visibility("default"))) void fakePluginOnAsFile(void (*hook)()) { asFileHook = hook; }

// Makes a browser call for instance `index`: "status" (a), "geturl" (a, target b), "alloc",
// "free" (what alloc took), "strayfree" (a pointer the browser never gave). Answers the
// call's error code.
__attribute__((visibility("default"))) int fakePluginCall(int index, const char* call, const char* a, const char* b)
{
    if (!browser) return -1;
    // An index outside the slots gives a null NPP, which goes to the browser as it is.
    NPP npp = index >= 0 && std::size_t(index) < instances.size() ? instances[std::size_t(index)] : nullptr;
    const std::string what = call;
    if (what == "status") browser->status(npp, a);
    // Only this call answers the browser's code; the others answer 0.
    if (what == "geturl") return browser->geturl(npp, a, b);
    if (what == "alloc") held = browser->memalloc(16);
    if (what == "free") browser->memfree(held);
    if (what == "strayfree") {
        // Its address never came from memalloc.
        static int notFromTheBrowser;
        browser->memfree(&notFromTheBrowser);
    }
    return 0;
}

}  // extern "C"
