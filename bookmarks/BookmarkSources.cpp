/*
 * Finds the bookmark sources through the key store and turns bookmark files into plain trees or
 * lists of addresses. readTree checks the root name before it reads anything, so a bad name fails
 * even when the file is missing. Missing text and a parse that finds no list both give an empty
 * root with that name.
 */
#include "bookmarks/BookmarkSources.h"

#include "bookmarks/BookmarkFile.h"
#include "platform/automation/ErrorInfo.h"
#include "platform/system/KeyStore.h"

namespace zm::favlist {

QString BookmarkSources::netscapeFile()
{
    return KeyStore::readString(KeyStore::Root::Users, QStringLiteral(R"(.Default\Software\Netscape\Netscape Navigator\Bookmark List)"),
                                QStringLiteral("File Location"))
        .value_or(QString());
}

QString BookmarkSources::favouritesFolder()
{
    return KeyStore::readString(KeyStore::Root::Users, QStringLiteral(R"(.Default\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders)"),
                                QStringLiteral("Favorites"))
        .value_or(QString());
}

HRESULT BookmarkSources::readTree(const QString& file, const Variant& folderName, BookmarkFileReader::Dialect dialect, BookmarkNode& out)
{
    QString rootName;
    // A name that cannot be made text is raised under the library's name, before any file is
    // touched.
    if (HRESULT r = folderName.toString(rootName); failed(r)) return raise(r, QStringLiteral("Favlist"));
    std::optional<QString> text;
    if (HRESULT r = BookmarkFile::read(file, text); failed(r)) return r;
    std::optional<BookmarkNode> tree;
    if (text) tree = BookmarkFileReader::parse(*text, dialect, rootName);
    out = tree ? std::move(*tree) : BookmarkNode{rootName, {}, {}};
    return S_OK;
}

HRESULT BookmarkSources::netscapeBookmarks(ComPtr<ICollection>& out)
{
    // Cleared first, so a read error leaves the caller with nothing.
    out.reset();
    std::optional<QString> text;
    if (HRESULT r = BookmarkFile::read(netscapeFile(), text); failed(r)) return r;
    const QStringList links = text ? BookmarkFileReader::links(*text) : QStringList();
    // When there are no links the result is no collection at all, not an empty one.
    if (links.isEmpty()) return S_OK;
    auto list = Collection::create();
    for (const QString& link : links) list->Add(Variant(link));
    out = list;
    return S_OK;
}

}  // namespace zm::favlist
