/*
 * Checks properties that must hold for any bytes given to the bookmark readers. checkBookmarkText
 * decodes the bytes once, counts their links, then parses the text under each reader dialect.
 * Every tree it gets must stay within the folder-depth cap and hold no more bookmarks than links.
 * Saving the tree with the writer and reading it back must give an equal tree. checkShortcut needs
 * the extracted address to hold no zero character and to occur in the code-page decoding of the
 * same bytes. Each check returns the first problem found as text, or an empty string.
 */
#include "tests/bookmarks/fuzz/BookmarkHarness.h"

#include "bookmarks/BookmarkFileReader.h"
#include "bookmarks/BookmarkFileWriter.h"
#include "bookmarks/InternetShortcut.h"
#include "bookmarks/MarkupText.h"
#include "platform/system/CodePage.h"

#include <algorithm>

namespace zmtest {

namespace {

using zm::favlist::BookmarkFileReader;
using zm::favlist::BookmarkFileWriter;
using zm::favlist::BookmarkNode;
using zm::favlist::MarkupText;

// Depth counts folder levels below `node`: a folder with no subfolders is 0, and a chain of three
// nested folders under it gives 3.
int depthOf(const BookmarkNode& node)
{
    int deepest = 0;
    for (const auto& sub : node.folders) deepest = std::max(deepest, 1 + depthOf(sub));
    return deepest;
}

// Counts the bookmarks of the whole subtree, this folder's own included.
qsizetype itemCount(const BookmarkNode& node)
{
    qsizetype n = static_cast<qsizetype>(node.items.size());
    for (const auto& sub : node.folders) n += itemCount(sub);
    return n;
}

}  // namespace

QString checkBookmarkText(const QByteArray& bytes)
{
    const QString text = MarkupText::decodeFile(bytes);
    // The link count is taken once from the decoded text and bounds the trees of both dialects.
    const qsizetype links = BookmarkFileReader::links(text).size();
    for (const auto dialect : {BookmarkFileReader::Dialect::Player, BookmarkFileReader::Dialect::Netscape}) {
        const auto tree = BookmarkFileReader::parse(text, dialect, QStringLiteral("root"));
        // A dialect that yields no tree is skipped, not reported.
        if (!tree) continue;
        if (depthOf(*tree) > zm::favlist::kMaxFolderDepth) return QStringLiteral("folders deeper than the cap");
        if (itemCount(*tree) > links) return QStringLiteral("more bookmarks than links");
        // The saved text is read back with the Player dialect, even when the tree came from the
        // Netscape dialect.
        const auto again = BookmarkFileReader::parse(MarkupText::decodeFile(BookmarkFileWriter::render(*tree)),
                                                     BookmarkFileReader::Dialect::Player, QStringLiteral("root"));
        if (!again) return QStringLiteral("a saved tree does not read back");
        // Only BookmarkNode's operator== is needed, so the test negates it.
        if (!(*again == *tree)) return QStringLiteral("a saved tree reads back differently");
    }
    return {};
}

QString checkShortcut(const QByteArray& bytes)
{
    const QString url = zm::favlist::InternetShortcut::url(bytes);
    if (url.contains(QChar(0))) return QStringLiteral("an address with a zero character");
    // Decodes the raw bytes separately, so the address must appear in the file's own text.
    if (!zm::CodePage::toUnicode(bytes).contains(url)) return QStringLiteral("an address that is not in the file");
    return {};
}

}  // namespace zmtest
