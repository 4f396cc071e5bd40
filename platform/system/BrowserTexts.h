#pragma once
// The texts of the browser hand-off, which the player and the page host share.

namespace zm {

constexpr const char* kPlayerTitle = "Corvane Zelmarin Player";
constexpr const char* kOpeningUrl = "Opening URL...";
constexpr const char* kLaunchingBrowser = "Launching Browser...";
constexpr const char* kBrowserBusy = "Can not communicate with current browser. The browser may currently be busy.";
constexpr const char* kNoDefaultBrowser = "Can Not Find Default Web Browser.";
constexpr const char* kBrowserErrorTitle = "Error Starting Browser";
// A link the hand-off refuses: the system's error for a link no browser may load.
constexpr const char* kLinkRefused = "Load the HTML page failed";

}  // namespace zm
