#pragma once
// Writes the product's own bookmark file: the fixed head, then the root's folder block, each
// level indented by four more spaces, bookmarks before subfolders. Every field is escaped, so
// a title or link can neither break the file's structure nor become markup.

#include "bookmarks/BookmarkNode.h"

#include <QByteArray>

namespace zm::favlist {

class BookmarkFileWriter {
public:
    // The whole file: lines ended by CR LF in the code page. The root's name is not written.
    static QByteArray render(const BookmarkNode& root);

private:
    static void writeFolder(QByteArray& out, const BookmarkNode& folder, int indent);
    static QByteArray itemLine(const BookmarkEntry& item, int indent);
};

}  // namespace zm::favlist
