// Where names on a page lead: the page named on the command line, embedded names resolved
// against the page, and the rule that a page from the network names no local file.

#include "tools/zmnphost/PageSource.h"

#include "platform/system/PathModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zm::nphost;

// From a file page, relative names, backslashes, surrounding spaces, absolute paths and web or ftp
// URLs all resolve. From a web page, any local file, drive, share or //server name is refused, and
// ftp resolves only for a Link.
TEST(PageSourceTest, NamesResolveAgainstThePage)
{
    const QUrl filePage(QStringLiteral("file:///pages/dir/page.htm"));
    const QUrl webPage(QStringLiteral("http://127.0.0.1:8080/dir/page.htm"));
    using Use = PageSource::Use;
    const struct {
        QUrl page;
        const char* reference;
        Use use;
        const char* expected;  // nullptr: refused
    } cases[] = {
        {filePage, "a.zmf", Use::Embed, "file:///pages/dir/a.zmf"},
        {filePage, "  sub\\b c.zmf ", Use::Embed, "file:///pages/dir/sub/b%20c.zmf"},
        {filePage, "../up.zmf", Use::Embed, "file:///pages/up.zmf"},
        {filePage, "/home/u/a b.zmf", Use::Embed, "file:///home/u/a%20b.zmf"},
        {filePage, "file:///home/u/a%20b.zmf", Use::Embed, "file:///home/u/a%20b.zmf"},
        {filePage, "HTTP://example.org/x.zmf", Use::Embed, "http://example.org/x.zmf"},
        {filePage, "ftp://example.org/x.zmf", Use::Embed, "ftp://example.org/x.zmf"},
        {filePage, "C:\\clips\\x.zmf", Use::Embed, nullptr},  // no root for drive C here
        {filePage, "javascript:alert(1)", Use::Link, nullptr},
        {filePage, "data:text/html,x", Use::Link, nullptr},
        {filePage, "", Use::Embed, nullptr},
        {webPage, "a.zmf", Use::Embed, "http://127.0.0.1:8080/dir/a.zmf"},
        {webPage, "/top.zmf", Use::Embed, "http://127.0.0.1:8080/top.zmf"},
        {webPage, "https://example.org/x.zmf", Use::Embed, "https://example.org/x.zmf"},
        {webPage, "file:///etc/passwd", Use::Embed, nullptr},
        {webPage, "FILE:///etc/passwd", Use::Link, nullptr},
        {webPage, "C:\\clips\\x.zmf", Use::Embed, nullptr},
        {webPage, "\\\\server\\share\\x.zmf", Use::Embed, nullptr},
        {webPage, "//server/share/x.zmf", Use::Embed, nullptr},
        {webPage, "ftp://example.org/x.zmf", Use::Embed, nullptr},
        {webPage, "ftp://example.org/x.html", Use::Link, "ftp://example.org/x.html"},
        {webPage, "door.html", Use::Link, "http://127.0.0.1:8080/dir/door.html"},
    };
    for (const auto& c : cases) {
        // Tags each failure with the case's page and reference, because all cases run inside one
        // test.
        SCOPED_TRACE(c.page.toString().toStdString() + " + " + c.reference);
        // A space in a reference becomes %20 in the FullyEncoded comparison below.
        const auto resolved = PageSource::resolve(c.page, QString::fromLatin1(c.reference), c.use);
        if (!c.expected) {
            // The message is only evaluated when the expectation fails, that is, when a value
            // exists, so the dereference has something to read.
            EXPECT_FALSE(resolved.has_value()) << resolved->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->toString(QUrl::FullyEncoded), QString::fromLatin1(c.expected));
    }
}

TEST(PageSourceTest, DrivePathsOfAFilePageMapThroughTheirRoots)
{
    // Drive D maps to /mnt/d for this test only. It is reset to empty at the end, so other tests
    // see no root for D, as the C: cases expect.
    zm::PathModel::setDriveRoot(QLatin1Char('D'), QStringLiteral("/mnt/d"));
    const auto resolved = PageSource::resolve(QUrl(QStringLiteral("file:///p/page.htm")), QStringLiteral("D:\\clips\\x.zmf"));
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->toString(), QStringLiteral("file:///mnt/d/clips/x.zmf"));
    // A drive path from a web page is still refused, even with a root set.
    EXPECT_FALSE(PageSource::resolve(QUrl(QStringLiteral("http://h/page.htm")), QStringLiteral("D:\\clips\\x.zmf")).has_value());
    zm::PathModel::setDriveRoot(QLatin1Char('D'), QString());
}

// A share's names stay a share's (the viewer copies them as network content), read through the
// share root; a page counts as network content by its name or by the file read.
TEST(PageSourceTest, SharePagesStayTheSharesAndCountAsNetworkContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("srv/sh")));
    // The share root is the temporary folder, with server srv and share sh as subfolders inside
    // it.
    zm::PathModel::setShareRoot(dir.path());
    const QString file = dir.filePath(QStringLiteral("srv/sh/page.htm"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<embed src=a.zmf>");
    out.close();
    // Three spellings of the same share page: a UNC path, file: with four slashes, and file: with
    // srv as the host.
    for (const char* name : {"\\\\srv\\sh\\page.htm", "file:////srv/sh/page.htm", "file://srv/sh/page.htm"}) {
        SCOPED_TRACE(name);
        const auto page = PageSource::pageUrl(QString::fromLatin1(name));
        ASSERT_TRUE(page.has_value());
        const FetchedFile read = PageSource::fetchPage(*page);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.bytes, QByteArray("<embed src=a.zmf>"));
        // A share page counts as network content, so its embedded names follow the network rule.
        EXPECT_TRUE(PageSource::fromNetwork(*page, read));
        const auto embedded = PageSource::resolve(*page, QStringLiteral("a.zmf"));
        ASSERT_TRUE(embedded.has_value());
        // The embedded name stays in the share as //srv/sh and is not turned into the temporary
        // folder the bytes were read from.
        EXPECT_EQ(embedded->toLocalFile(), QStringLiteral("//srv/sh/a.zmf"));
    }
    const auto byPath = PageSource::pageUrl(file);
    // The page is given as a path, not a share name. It still counts as network content because
    // the read file lies under the share root.
    EXPECT_TRUE(PageSource::fromNetwork(*byPath, PageSource::fetchPage(*byPath)));  // under the share root
    // A share name on a file page also resolves into the share.
    EXPECT_EQ(PageSource::resolve(QUrl(QStringLiteral("file:///p/page.htm")), QStringLiteral("\\\\srv\\sh\\a.zmf"))->toLocalFile(), QStringLiteral("//srv/sh/a.zmf"));
    zm::PathModel::setShareRoot(QString());
    const QUrl own = QUrl::fromLocalFile(dir.filePath(QStringLiteral("own.htm")));
    // With no share root, a local file page is not network content.
    EXPECT_FALSE(PageSource::fromNetwork(own, FetchedFile{dir.filePath(QStringLiteral("own.htm")), {}, {}}));
    // A web page counts as network content by its URL alone, even when the read is empty.
    EXPECT_TRUE(PageSource::fromNetwork(QUrl(QStringLiteral("http://h/p.htm")), FetchedFile{}));
}

TEST(PageSourceTest, PagesNamedOnTheCommandLine)
{
    // A relative name resolves against the current folder.
    EXPECT_EQ(PageSource::pageUrl(QStringLiteral("page.htm"))->toString(), QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("page.htm"))).toString());
    EXPECT_EQ(PageSource::pageUrl(QStringLiteral("/p/a b.htm"))->toString(QUrl::FullyEncoded), QStringLiteral("file:///p/a%20b.htm"));
    EXPECT_EQ(PageSource::pageUrl(QStringLiteral("file:///p/a.htm"))->toString(), QStringLiteral("file:///p/a.htm"));
    EXPECT_EQ(PageSource::pageUrl(QStringLiteral("https://h/a.htm"))->toString(), QStringLiteral("https://h/a.htm"));
    // An ftp page is refused, although ftp is allowed for links from web pages.
    EXPECT_FALSE(PageSource::pageUrl(QStringLiteral("ftp://h/a.htm")).has_value());
    EXPECT_FALSE(PageSource::pageUrl(QStringLiteral("javascript:x")).has_value());
    EXPECT_FALSE(PageSource::pageUrl(QString()).has_value());
    EXPECT_TRUE(PageSource::isWebPage(QUrl(QStringLiteral("http://h/"))));
    EXPECT_FALSE(PageSource::isWebPage(QUrl(QStringLiteral("file:///p"))));
    // The extension comes from the last path segment in lower case. Dots in the query and in
    // earlier segments are ignored.
    EXPECT_EQ(PageSource::extension(QUrl(QStringLiteral("http://h/a.b/C.ZMF?x=1.y"))), QStringLiteral("zmf"));
    // A last segment with no dot gives an empty string.
    EXPECT_EQ(PageSource::extension(QUrl(QStringLiteral("http://h/a.b/c"))), QString());
}
