#include "plugin/browser/PluginWindow.h"

#include "interfaces/ZmNetsPI.h"
#include "plugin/browser/Browser.h"
#include "plugin/browser/PageRules.h"
#include "plugin/browser/PluginInstance.h"

namespace zm::npplugin {

namespace {

void notify(PluginInstance& record, std::int16_t code, const char* text)
{
    switch (code) {
    case PluginNotify::LeaveHotSpot:
    case PluginNotify::OpenComplete:
        Browser::status(record.npp(), "");
        break;
    case PluginNotify::OpenLink:
        if (const auto link = openLinkFrom(text, record.onFilePage())) {
            record.linkRequested();
            Browser::getUrl(record.npp(), link->url.c_str(), link->target ? link->target->c_str() : nullptr);
        }
        break;
    default:
        Browser::status(record.npp(), text ? text : "");
        break;
    }
}

}  // namespace

std::intptr_t pluginWindowProc(int window, unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (message == kWmPaint) return 0;  // the class background is all this window shows
    PluginInstance* record = PluginInstance::ofWindow(window);
    if (!record) return 0;
    // The browser may end the instance inside a call (a link replacing the page): keep what
    // passing the message on needs.
    const WindowProcedure previous = record->previousProcedure();
    if (message == kWmUser) notify(*record, static_cast<std::int16_t>(wParam), reinterpret_cast<const char*>(lParam));
    if (previous) previous(window, message, wParam, lParam);
    return 0;
}

}  // namespace zm::npplugin
