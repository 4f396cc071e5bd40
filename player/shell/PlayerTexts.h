#pragma once
// The player's own texts.

namespace zm::player {

constexpr const char* kPlayerTitle = "Corvane Zelmarin Player";
constexpr const char* kLoading = "Loading Zelmarin...";
constexpr const char* kOpeningUrl = "Opening URL...";
constexpr const char* kLaunchingBrowser = "Launching Browser...";
constexpr const char* kBrowserBusy = "Can not communicate with current browser. The browser may currently be busy.";
constexpr const char* kNoDefaultBrowser = "Can Not Find Default Web Browser.";
constexpr const char* kBrowserErrorTitle = "Error Starting Browser";
// A link the hand-off refuses: the system's error for a link no browser may load.
constexpr const char* kLinkRefused = "Load the HTML page failed";
constexpr const char* kBookmarksRoot = "Zelmarin Bookmarks";
constexpr const char* kBookmarkFile = "ZelBook.htm";
constexpr const char* kOpenTitle = "Open Zelmarin File";
constexpr const char* kOpenFilter =
    "Zelmarin Files (*.zmf)|*.zmf|MPEG Files (*.mpg)|*.mpg|Video for Windows (*.avi)|*.avi|Quick Time for Windows (*.mov)|*.mov|"
    "Video Varnel Files (*.vrn)|*.vrn";
constexpr const char* kSettingsApp = "Zelmarin\\zmPlayer";

}  // namespace zm::player
