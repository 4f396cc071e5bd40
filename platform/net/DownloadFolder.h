#pragma once
// The private per-user folder (mode 0700) that downloads and temporary copies go to, and the
// local names taken from addresses. A name comes from the last segment of the address's path
// (never its query or fragment) only after refusing what could point elsewhere: empty, ".",
// "..", and names holding "/" or "\".

#include "platform/net/Transfer.h"

#include <QString>

#include <optional>

namespace zm::net {

class DownloadFolder {
public:
    // <per-user cache>/downloads, created with mode 0700; empty when it cannot be made private.
    static QString path();
    // A folder of this process alone inside the private folder (for copies that one process
    // replaces and deletes), created on first use; empty on failure.
    static QString processPath();
    // The path of an address as written: after the authority, before any query or fragment; a
    // name without "://" is all path.
    static QString pathOf(const QString& url);
    // The file name an address gives: the part of its path after the last "/" (or all of it),
    // refused as described above.
    static std::optional<QString> safeName(const QString& url);
    // Whether a file lies inside the private folder (compared by real paths, so links and ".."
    // lead nowhere else), or is another name (a hard link) of a file there: whatever is there
    // came from the network.
    static bool holds(const QString& file);
    // Downloads `url` into the private folder under its safe name. On any failure no file of
    // that name is left there, so nothing stale can be read in its place.
    static TransferResult download(const QString& url, const TransferSettings& settings = TransferSettings::fromStore());

private:
    static bool makePrivate(const QString& folder);
};

}  // namespace zm::net
