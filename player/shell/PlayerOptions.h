#pragma once
// The player's stored options: the ten viewing-control options ("True"/"False"), the two tool-bar
// toggles ("1"/"0"), the folder for new bookmarks and the eight window positions, in the settings
// of application "Zelmarin\zmPlayer", sections "Options" and "Positions".

#include "platform/automation/Dispatch.h"

#include <QSize>
#include <QString>
#include <array>

namespace zm::player {

struct OptionEntry {
    int index;        // the options window's check box
    DispId property;  // the control's property; 0 for boxes 7 and 11
    const char* key;  // settings key in "Options"; nullptr for box 11
    const char* caption;
};

struct WindowPositions {
    static constexpr int kCount = 8;
    // MainTop, MainLeft, OptionsTop, OptionsLeft, BookmarkTop, BookmarkLeft, BookmarkWidth, BookmarkHeight
    static const std::array<const char*, kCount> kKeys;
    std::array<int, kCount> values{-32767, -32767, -32767, -32767, -32767, -32767, -32767, -32767};
    int& operator[](const char* key);
};

struct StoredOptions {
    int bookInsert = 0;
    int awOnTop = 0;
    QString folderKey;
    WindowPositions positions;
};

class PlayerOptions {
public:
    // The twelve options of the options window, by check-box index.
    static const std::array<OptionEntry, 12>& table();
    // The ten control properties in the order they are written and applied (0-6, 8-10).
    static const std::array<int, 10>& controlOrder();

    // Reads the store into the control's properties (each key's default the property's current
    // value) and answers the toggles, folder key and clamped positions; `screen` is the screen's
    // width and height in twips.
    static StoredOptions restore(IDispatch* control, QSize screen);
    // Writes everything; false when the store could not be written.
    static bool save(IDispatch* control, const StoredOptions& stored);
};

}  // namespace zm::player
