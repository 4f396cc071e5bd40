#pragma once
// The player's own texts, beside those of the browser hand-off it shares.

#include "platform/system/BrowserTexts.h"

namespace zm::player {

constexpr const char* kLoading = "Loading Zelmarin...";
constexpr const char* kBookmarksRoot = "Zelmarin Bookmarks";
constexpr const char* kBookmarkFile = "ZelBook.htm";
constexpr const char* kOpenTitle = "Open Zelmarin File";
constexpr const char* kOpenFilter =
    "Zelmarin Files (*.zmf)|*.zmf|MPEG Files (*.mpg)|*.mpg|Video for Windows (*.avi)|*.avi|Quick Time for Windows (*.mov)|*.mov|"
    "Video Varnel Files (*.vrn)|*.vrn";
constexpr const char* kSettingsApp = "Zelmarin\\zmPlayer";

}  // namespace zm::player
