// Names, page folders, history and links: the control's pure rules.

#include "control/ContentPath.h"
#include "control/ZmOcxInfo.h"
#include "platform/system/NavigationHistory.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace zm::control;
using History = zm::NavigationHistory<ZmOcxInfo>;

namespace {

TEST(ContentPath, Extension)
{
    // The extension is lowercased and taken after the last dot even across a slash, so
    // "dir.x/name" gives "x/name"; a trailing dot gives empty.
    const std::pair<const char*, const char*> cases[] = {
        {"movie.ZMF", "zmf"}, {"a.b.avi", "avi"}, {"noext", ""}, {"dot.", ""}, {"dir.x/name", "x/name"}};
    for (auto [name, ext] : cases) EXPECT_EQ(fileExtension(QString::fromLatin1(name)), QString::fromLatin1(ext)) << name;
}

TEST(ContentPath, AbsoluteNames)
{
    // http and https count in any case, as do drive paths with backslashes, UNC paths and paths
    // with a leading slash. file:, ftp:, forward-slash drive paths, relative names and a leading
    // space do not.
    for (const char* n : {"http://h/a.zmf", "HTTPS://h/a.zmf", "c:\\v\\a.zmf", "\\\\server\\share\\a.zmf", "/tmp/a.zmf"})
        EXPECT_TRUE(isAbsoluteName(QString::fromLatin1(n))) << n;
    for (const char* n : {"a.zmf", "file:///tmp/a.zmf", "ftp://h/a.zmf", "c:/v/a.zmf", " http://h/a.zmf", "tmp/a.zmf"})
        EXPECT_FALSE(isAbsoluteName(QString::fromLatin1(n))) << n;
}

TEST(ContentPath, TrimBlanksTakesSpacesOnly)
{
    // Only spaces are trimmed; tabs and newlines stay, so " \tv.avi\t " becomes "\tv.avi\t".
    const std::pair<QString, QString> cases[] = {
        {"  video.avi ", "video.avi"}, {"\tvideo.avi\n", "\tvideo.avi\n"}, {" \tv.avi\t ", "\tv.avi\t"},
        {"   ", ""}, {"a b", "a b"}, {"", ""}};
    for (const auto& [given, trimmed] : cases) EXPECT_EQ(trimBlanks(given), trimmed) << given.toStdString();
}

TEST(ContentPath, PageBaseFolder)
{
    struct Case {
        const char* location;
        const char* type;
        const char* folder;
    };
    // A folder comes only from an HTMLDocument or IHTMLDocument page over http or file. It keeps
    // everything up to the last separator, and "file:" with or without "//" is stripped.
    // "HTTP:page" has no separator and gives empty.
    const Case cases[] = {
        {"http://host/dir/page.html", "HTMLDocument", "http://host/dir/"},
        {"HTTP:page", "HTMLDocument", ""},
        {"file:C:\\pages\\page.html", "IHTMLDocument", "C:\\pages\\"},
        {"file://C:\\pages\\page.html", "HTMLDocument", "C:\\pages\\"},
        {"file://C:\\pages\\page.html", "Other", ""},
        {"file:page.html", "IHTMLDocument", ""},
        {"ftp://host/dir/page.html", "HTMLDocument", ""},
        {"file:///home/u/page.html", "HTMLDocument", "/home/u/"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(pageBaseFolder(QString::fromLatin1(k.location), QString::fromLatin1(k.type)), QString::fromLatin1(k.folder)) << k.location;
}

TEST(ContentPath, LinksPerScheme)
{
    for (const char* ok : {"http://h/p.html", "HTTPS://h/p", "ftp://h/f", "file:///tmp/p.html", "mailto:a@b", "page.html",
                           "dir/page.html#x:y", "C:\\pages\\p.html"})
        EXPECT_TRUE(isNavigableLink(QString::fromLatin1(ok))) << ok;
    // Script and data schemes are refused even with changed case, a leading space or an inner tab.
    // about: and unknown schemes are refused too.
    for (const char* refused : {"javascript:alert(1)", "JavaScript:x", " javascript:x", "java\tscript:x", "data:text/html,x",
                                "vbscript:x", "about:blank", "x-unknown:thing"})
        EXPECT_FALSE(isNavigableLink(QString::fromLatin1(refused))) << refused;
}

// Entries differ only in FileName, the one field the history tests compare.
ZmOcxInfo item(const QString& name)
{
    ZmOcxInfo entry;
    entry.FileName = name;
    return entry;
}

// History entries are numbered from 1 to count.
QStringList names(const History& h)
{
    QStringList out;
    for (int i = 1; i <= h.count(); ++i) out << h.entry(i).FileName;
    return out;
}

// An open (true) appends the replaced item and moves the index to one past the end: after A and B
// the index is 3. A move (false) stores the current item at the index and then jumps. B2 opened at
// index 2 drops B and C before storing.
TEST(NavigationHistory, WorkedSequence)
{
    History h;
    // open B, open C: each stores the item it replaces.
    h.save(item(QStringLiteral("A")), true);
    h.save(item(QStringLiteral("B")), true);
    EXPECT_EQ(names(h), QStringList({"A", "B"}));
    EXPECT_EQ(h.index(), 3);
    EXPECT_TRUE(h.canBack());
    EXPECT_FALSE(h.canForward());
    // BackPlay from C: C takes its slot, the index moves to B.
    h.save(item(QStringLiteral("C")), false);
    h.setIndex(2);
    h.save(item(QStringLiteral("B")), false);
    h.setIndex(1);
    EXPECT_EQ(names(h), QStringList({"A", "B", "C"}));
    h.save(item(QStringLiteral("A")), false);
    h.setIndex(2);  // ForwardPlay
    // open D while B is the current stored entry: B and what follows are dropped, B stored anew.
    h.save(item(QStringLiteral("B2")), true);
    EXPECT_EQ(names(h), QStringList({"A", "B2"}));
    EXPECT_EQ(h.index(), 3);
    h.save(item(QStringLiteral("D")), false);  // GotoRootZmf from D
    h.setIndex(1);
    EXPECT_EQ(names(h), QStringList({"A", "B2", "D"}));
}

// After 40000 opens only kMaxEntries stay, the newest last. The index stays one past count and
// within 32767. A move there stores "current" in place of the oldest, leaving the index equal to
// count.
TEST(NavigationHistory, IndexNeverOverflows)
{
    History h;
    for (int i = 0; i < 40000; ++i) h.save(item(QString::number(i)), true);
    EXPECT_EQ(h.count(), History::kMaxEntries);
    EXPECT_EQ(h.index(), History::kMaxEntries + 1);
    EXPECT_LE(h.index(), 32767);
    EXPECT_EQ(h.entry(h.count()).FileName, QStringLiteral("39999"));
    h.save(item(QStringLiteral("current")), false);  // a move stores the current item too
    EXPECT_EQ(h.count(), History::kMaxEntries);
    EXPECT_EQ(h.index(), h.count());
    EXPECT_EQ(h.entry(h.index()).FileName, QStringLiteral("current"));
}

}  // namespace
