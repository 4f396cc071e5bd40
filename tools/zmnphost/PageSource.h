#pragma once
// Where a page and the files it embeds come from. A page is a local path, a file: URL or an
// http(s) URL; an embedded name is resolved against the page as a browser does, with one rule
// more: a page that came over the network names network files only (http and https), never a
// local path, a share or a file: URL. file: URLs are read directly (a share's through the share
// root); network files go through the net layer into the private download folder.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace zm::nphost {

struct FetchedFile {
    QString localPath;  // the file as this machine holds it
    QByteArray bytes;
    QString error;      // set when the file could not be had
    bool ok() const { return error.isEmpty(); }
};

class PageSource {
public:
    // The URL of the page named on the command line, or nothing for a name this host cannot read.
    static std::optional<QUrl> pageUrl(const QString& argument);
    // Whether the page came over the network (anything but file:).
    static bool isWebPage(const QUrl& page);
    // Whether the page, read as `file`, is network content: a web page, a share's (by its name,
    // or by the file read: under the share root or in the private download folder).
    static bool fromNetwork(const QUrl& page, const FetchedFile& file);
    // What a name is for: a file to embed (a stream), or a link for the browser.
    enum class Use { Embed, Link };
    // `reference` (an attribute value, a link) made absolute against `page`; nothing when it is
    // empty or a name the page may not use: a file page may name file:, http(s) and ftp
    // addresses; a network page only http(s), and ftp for links.
    static std::optional<QUrl> resolve(const QUrl& page, const QString& reference, Use use = Use::Embed);
    // The page's or an embedded file's bytes. Network files are downloaded into the private
    // folder: pages into this process's folder, embedded files under their own names.
    static FetchedFile fetchPage(const QUrl& page);
    static FetchedFile fetchEmbedded(const QUrl& url);
    // The last path segment's extension in lower case ("zmf"), empty when there is none.
    static QString extension(const QUrl& url);
};

}  // namespace zm::nphost
