/*
 * Turns a favourites folder on disk into a plain bookmark tree: read names the root and converts
 * the path to a local one, and readInto recurses through the folders with a depth count.
 */
#include "bookmarks/FavouritesFolder.h"

#include "bookmarks/InternetShortcut.h"
#include "platform/system/PathModel.h"

#include <QDir>

namespace zm::favlist {

BookmarkNode FavouritesFolder::read(const QString& path)
{
    BookmarkNode root{lastPathPart(path), {}, {}};
    if (const auto local = PathModel::toLocal(path)) readInto(root, *local, 0);
    return root;
}

QString FavouritesFolder::lastPathPart(const QString& path)
{
    // Whichever separator comes last wins; with neither, cut is -1 and the whole path is kept,
    // e.g. "C:\Fav/Links" gives "Links".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

void FavouritesFolder::readInto(BookmarkNode& folder, const QString& dirPath, int depth)
{
    const QDir dir(dirPath);
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.url")}, QDir::Files | QDir::NoSymLinks, order)) {
        const auto link = InternetShortcut::readFile(file.filePath());
        if (!link) continue;
        const QString name = file.fileName();
        // Drops the four characters of ".url", so "Home.url" becomes the description "Home".
        folder.items.push_back(BookmarkEntry{name.left(name.size() - 4), *link, {}, 0, {}});
    }
    // The deepest kept folder still gets its shortcuts; only its subfolders are skipped.
    if (depth >= kMaxFolderDepth) return;
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, order)) {
        BookmarkNode& child = folder.folders.emplace_back(BookmarkNode{sub.fileName(), {}, {}});
        readInto(child, sub.filePath(), depth + 1);
    }
}

}  // namespace zm::favlist
