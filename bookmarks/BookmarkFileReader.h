#pragma once
// Reads the HTML bookmark files: the product's own (the player dialect, with its ZMF_
// attributes) and the Netscape bookmark file that browsers export. Both are read by line
// heads and markers only, so either dialect reads the other's folders and links. A line
// that does not fit its rule is skipped; it never costs the rest of the tree.

#include "bookmarks/BookmarkNode.h"

#include <optional>

namespace zm::favlist {

class BookmarkFileReader {
public:
    enum class Dialect {
        Player,    // heads of 4 characters: "<DL>", "<DT>", "</DL"; reads the ZMF_ attributes
        Netscape,  // heads of 5 characters: "<DL><", "<DT><", "</DL>"
    };

    // The tree of the file's text, the root named `rootName`; nothing when no list opens.
    // A second top-level list replaces the first as the result.
    static std::optional<BookmarkNode> parse(const QString& text, Dialect dialect, const QString& rootName);
    // The addresses of the text's link lines, in order.
    static QStringList links(const QString& text);
};

}  // namespace zm::favlist
