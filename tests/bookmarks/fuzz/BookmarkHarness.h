#pragma once
// What must hold for any input of the bookmark readers: shared by the mutation test and the
// libFuzzer entry points.

#include <QByteArray>
#include <QString>

namespace zmtest {

// A bookmark file's bytes through both dialects of the reader: within the depth cap, no more
// bookmarks than links, and every tree saves to a file that reads back as the same tree.
// Returns what was wrong, or an empty string.
QString checkBookmarkText(const QByteArray& bytes);

// A shortcut file's bytes: the address holds no zero character and is a part of the file's text.
QString checkShortcut(const QByteArray& bytes);

}  // namespace zmtest
