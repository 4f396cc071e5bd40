#pragma once
// A bookmark tree as plain values: what the file readers produce and the writer consumes,
// before it becomes (or after it was) a tree of automation objects.

#include <QString>
#include <cstdint>
#include <vector>

namespace zm::favlist {

// Folders nested deeper than this are not built: a reader files their contents in the deepest
// folder it keeps, and walks over caller-built trees stop with an error (a folder holding
// itself would otherwise never end).
constexpr int kMaxFolderDepth = 100;

struct BookmarkEntry {
    QString description;
    QString link;
    QString zmfName;
    std::int32_t zmfPosition = 0;
    QString zmfObjName;

    bool operator==(const BookmarkEntry&) const = default;
};

struct BookmarkNode {
    QString name;
    std::vector<BookmarkEntry> items;
    std::vector<BookmarkNode> folders;

    bool operator==(const BookmarkNode&) const = default;
};

}  // namespace zm::favlist
