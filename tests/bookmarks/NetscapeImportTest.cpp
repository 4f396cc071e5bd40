// Import of the Netscape bookmark file, located through the key store: a file exported the way
// current browsers write it, files without links, missing files and the Linux defaults.

#include "tests/bookmarks/BookmarkTestSupport.h"

using namespace zm;
using namespace zmtest;

namespace {

// Links of browserExport in file order, with &amp; decoded to & and &quot; to a double quote.
const QStringList kExportLinks{"https://example.org/search?q=a&b=c", "https://example.net/\"q\"", "https://www.example.com/"};

// The expected tree, for either kind of folder.
template <class FolderI>
void expectExportTree(const ComPtr<FolderI>& root, const QString& rootName)
{
    // One link at the root after the Bookmarks bar folder, which holds one link and the inner
    // folder. Titles are decoded and parents are the same objects. AllItems counts exactly 3, so
    // the DD and HR lines add no bookmarks.
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), rootName);
    EXPECT_EQ(itemTitles(root->bmkItems().get()), QStringList{QStringLiteral("Caf\u00e9 cr\u00e8me")});
    ASSERT_EQ(root->SubFolders()->Count(), 1);
    const auto bar = at<FolderI>(root->SubFolders(), 1);
    EXPECT_EQ(bar->Name(), "Bookmarks bar");
    EXPECT_TRUE(sameObject(bar->Parent(), root));
    EXPECT_EQ(itemTitles(bar->bmkItems().get()), QStringList{"Tom & Jerry <b>"});
    ASSERT_EQ(bar->SubFolders()->Count(), 1);
    const auto inner = at<FolderI>(bar->SubFolders(), 1);
    EXPECT_EQ(inner->Name(), QStringLiteral("Caf\u00e9 \u65e5\u672c"));
    EXPECT_EQ(itemTitles(inner->bmkItems().get()), QStringList{"It's \"quoted\""});
    ComPtr<ICollection> all;
    ASSERT_EQ(root->AllItems(all), S_OK);
    ASSERT_EQ(all->Count(), 3);
}

QStringList strings(const ComPtr<ICollection>& c)
{
    QStringList out;
    // A null collection gives an empty list, so a missing list compares equal to no links.
    for (int i = 1; c && i <= c->Count(); ++i) {
        Variant v;
        c->Item(Variant(i), &v);
        out << v.asString();
    }
    return out;
}

class NetscapeImport : public KeyStoreFixture {};

}  // namespace

TEST_F(NetscapeImport, CurrentBrowserExportGivesItsFoldersLinksAndDecodedTitles)
{
    // A location longer than any fixed buffer would take, and attributes of many kilobytes.
    const QString file = path(QString(150, QLatin1Char('d')) + QStringLiteral("/bookmarks.html"));
    // 50000 bytes of icon data per ICON attribute must not leak into titles or links.
    writeBytes(file, browserExport(50000));
    setKeyStore(file, {});

    auto netscape = create<_cNetscapeBookmark>("cNetscapeBookmark");
    ComPtr<ICollection> links;
    ASSERT_EQ(netscape->NetscapeBookmarks(links), S_OK);
    EXPECT_EQ(strings(links), kExportLinks);
    // The list comes out the same from the direct NetscapeBookmarks call and after Refresh.
    ASSERT_EQ(netscape->Refresh(), S_OK);
    EXPECT_EQ(strings(netscape->Bookmarks()), kExportLinks);
    // The root takes the fixed name NetScape Bookmarks, not the file's TITLE or H1.
    expectExportTree(netscape->BmkFolder(), "NetScape Bookmarks");
    const auto item = at<_cBmkItem>(netscape->BmkFolder()->bmkItems(), 1);
    EXPECT_EQ(item->Link(), "https://www.example.com/");

    // The player's store reads the same file into a player tree.
    auto player = create<_cPlayBookmark>("cPlayBookmark");
    ASSERT_EQ(player->Refresh(), S_OK);
    EXPECT_EQ(strings(player->Bookmarks()), kExportLinks);
    expectExportTree(player->BmkFolder(), "NetScape Bookmarks");
    const auto playItem = at<_cPlayBmkItem>(player->BmkFolder()->bmkItems(), 1);
    // A browser file carries no ZMF_NAME or ZMF_POSITION attributes, so the player item gets an
    // empty name and position 0.
    EXPECT_EQ(playItem->zmf_Name(), "");
    EXPECT_EQ(playItem->zmf_Position(), 0);
}

// A file with a folder but no A lines and CRLF line ends. Called by name through the dispatch
// layer, NetscapeBookmarks returns Nothing rather than an empty collection, while NSBmk still
// builds the Empty folder.
TEST_F(NetscapeImport, FileWithoutLinksGivesNoListButItsFolders)
{
    writeBytes(path("b.html"), "<DL><p>\r\n<DT><H3>Empty</H3>\r\n<DL><p>\r\n</DL><p>\r\n</DL><p>\r\n");
    setKeyStore(path("b.html"), {});
    auto netscape = create<_cNetscapeBookmark>("cNetscapeBookmark");
    Variant links;
    Args none;
    ASSERT_EQ(invokeByName(netscape.get(), "NetscapeBookmarks", InvokeKind::Method, none, &links), S_OK);
    EXPECT_TRUE(links.isNothing());
    ComPtr<_cBmkFolder> root;
    ASSERT_EQ(netscape->NSBmk(root), S_OK);
    ASSERT_EQ(root->SubFolders()->Count(), 1);
    EXPECT_EQ(at<_cBmkFolder>(root->SubFolders(), 1)->Name(), "Empty");
}

TEST_F(NetscapeImport, OnlyFullListHeadsOpenAndCloseFolders)
{
    // "<DL>" and "</DL" alone are not the Netscape form; the player form reads them.
    writeBytes(path("b.html"), "<DL><p>\n<DT><H3>A</H3>\n<DL>\n<DT><A HREF=\"x\">X</A>\n</DL\n</DL><p>\n");
    auto netscape = create<_cNetscapeBookmark>("cNetscapeBookmark");
    ComPtr<_cBmkFolder> root;
    ASSERT_EQ(netscape->ReadFromBookmarkFile(path("b.html"), Variant("N"), root), S_OK);
    // In the Netscape reader the bare heads open and close nothing, so A gets no folder and X
    // lands in the root.
    EXPECT_EQ(root->SubFolders()->Count(), 0);
    EXPECT_EQ(itemTitles(root->bmkItems().get()), QStringList{"X"});
    auto player = create<_cPlayBookmark>("cPlayBookmark");
    ComPtr<_cPlayBmkFolder> playRoot;
    ASSERT_EQ(player->ReadFromBookmarkFile(path("b.html"), Variant("P"), playRoot), S_OK);
    // The player reader builds A as a subfolder from the same text.
    EXPECT_EQ(playRoot->SubFolders()->Count(), 1);
}

TEST_F(NetscapeImport, NoKeyOrNoFileGivesNoListAndAnEmptyRoot)
{
    for (const QString& location : {QString(), path("missing.html")}) {
        SCOPED_TRACE(location.toStdString());
        // A null location leaves the Netscape section out of the key store, since setKeyStore
        // writes it only for a non-null name.
        setKeyStore(location.isEmpty() ? QString() : location, {});
        auto netscape = create<_cNetscapeBookmark>("cNetscapeBookmark");
        ComPtr<ICollection> links;
        ASSERT_EQ(netscape->NetscapeBookmarks(links), S_OK);
        // No list at all rather than an empty collection. Refresh still gives an empty Bookmarks
        // collection and an empty root under the fixed name.
        EXPECT_FALSE(links);
        ASSERT_EQ(netscape->Refresh(), S_OK);
        EXPECT_EQ(netscape->Bookmarks()->Count(), 0);
        const auto root = netscape->BmkFolder();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->Name(), "NetScape Bookmarks");
        EXPECT_EQ(root->bmkItems()->Count() + root->SubFolders()->Count(), 0);
    }
}

TEST_F(NetscapeImport, LinuxDefaultsFindTheBrowsersFile)
{
    // No key store file: the Netscape folder of the home folder, else Firefox's default profile.
    QFile::remove(path("keystore.ini"));
    auto netscape = create<_cNetscapeBookmark>("cNetscapeBookmark");
    ComPtr<_cBmkFolder> root;
    // No default file exists yet under the fixture's HOME, so NSBmk gives an empty root.
    ASSERT_EQ(netscape->NSBmk(root), S_OK);
    EXPECT_EQ(root->bmkItems()->Count(), 0);

    // The non-default profile is listed first. The one with Default=1 is expected to win, its
    // relative Path taken under the firefox folder.
    writeBytes(path(".mozilla/firefox/profiles.ini"),
               "[Profile1]\nName=other\nIsRelative=1\nPath=other.x\n\n[Profile0]\nName=default\nIsRelative=1\nPath=abc.default\nDefault=1\n");
    writeBytes(path(".mozilla/firefox/other.x/bookmarks.html"), "<DL><p>\n<DT><A HREF=\"http://other\">Other</A>\n</DL><p>\n");
    writeBytes(path(".mozilla/firefox/abc.default/bookmarks.html"), "<DL><p>\n<DT><A HREF=\"http://fx\">Firefox</A>\n</DL><p>\n");
    ASSERT_EQ(netscape->NSBmk(root), S_OK);
    EXPECT_EQ(itemTitles(root->bmkItems().get()), QStringList{"Firefox"});

    // Once the .netscape file exists it is preferred to the Firefox profile.
    writeBytes(path(".netscape/bookmarks.html"), "<DL><p>\n<DT><A HREF=\"http://ns\">Navigator</A>\n</DL><p>\n");
    ASSERT_EQ(netscape->NSBmk(root), S_OK);
    EXPECT_EQ(itemTitles(root->bmkItems().get()), QStringList{"Navigator"});

    // A key store entry wins over the defaults.
    writeBytes(path("mine.html"), "<DL><p>\n<DT><A HREF=\"http://mine\">Mine</A>\n</DL><p>\n");
    setKeyStore(path("mine.html"), {});
    // The same object is reused, so each NSBmk call looks the file up again rather than keeping an
    // earlier result.
    ASSERT_EQ(netscape->NSBmk(root), S_OK);
    EXPECT_EQ(itemTitles(root->bmkItems().get()), QStringList{"Mine"});
}
