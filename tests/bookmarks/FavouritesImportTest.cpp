// Import of the Internet Explorer favourites folder of Internet shortcut files.

#include "bookmarks/BookmarkNode.h"
#include "tests/bookmarks/BookmarkTestSupport.h"

#include <unistd.h>

using namespace zm;
using namespace zmtest;

namespace {

// Builds a shortcut file's text with CRLF line ends and a [DEFAULT] section ahead of
// [InternetShortcut]. The url bytes go in as given, so a test can embed a NUL or a 5000-byte
// address.
QByteArray shortcut(const QByteArray& url)
{
    return "[DEFAULT]\r\nBASEURL=http://base/\r\n[InternetShortcut]\r\nURL=" + url + "\r\nIconIndex=0\r\n";
}

// The favourites folder lives in the fixture's temporary folder. Whether a _cIEBookMark finds it
// on its own depends on what the test writes through setKeyStore.
class FavouritesImport : public KeyStoreFixture {
protected:
    QString favourites() const { return path("Favorites"); }
    // Reads by path through IEBmk_Folder, so the key store plays no part. A failing call is only
    // an EXPECT failure, so the caller's ASSERT_TRUE on the result is what stops the test.
    ComPtr<_cBmkFolder> readFavourites()
    {
        auto ie = create<_cIEBookMark>("cIEBookMark");
        ComPtr<_cBmkFolder> root;
        EXPECT_EQ(ie->IEBmk_Folder(favourites(), root), S_OK);
        return root;
    }
    // Links of a folder's bookmarks in collection order, indexed from 1 like itemTitles.
    QStringList links(const ComPtr<_cBmkFolder>& folder)
    {
        QStringList out;
        for (int i = 1; i <= folder->bmkItems()->Count(); ++i) out << at<_cBmkItem>(folder->bmkItems(), i)->Link();
        return out;
    }
};

}  // namespace

// The key store names an existing empty folder. The test expects the root to take the fixed
// display name rather than the folder's own name, both collections to exist but be empty, and Save
// of that tree to succeed.
TEST_F(FavouritesImport, EmptyFolderGivesANamedRootWithEmptyCollections)
{
    QDir().mkpath(favourites());
    setKeyStore({}, favourites());
    auto ie = create<_cIEBookMark>("cIEBookMark");
    ASSERT_EQ(ie->Refresh(), S_OK);
    const auto root = ie->BmkFolder();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "Internet Explorer Bookmarks");
    EXPECT_EQ(root->bmkItems()->Count(), 0);
    EXPECT_EQ(root->SubFolders()->Count(), 0);
    EXPECT_EQ(ie->Save(), S_OK);
}

// With neither store key set, Refresh must drop the folder set beforehand: BmkFolder is expected
// to be null, not the old folder.
TEST_F(FavouritesImport, NoConfiguredFolderGivesNoTree)
{
    setKeyStore({}, {});
    auto ie = create<_cIEBookMark>("cIEBookMark");
    ie->SetBmkFolder(create<_cBmkFolder>("cBmkFolder").get());
    ASSERT_EQ(ie->Refresh(), S_OK);
    EXPECT_FALSE(ie->BmkFolder());
}

// Upper-case extensions, hidden entries, a symbolic link loop, a linked shortcut, a shortcut
// without an address, long and unusual addresses, and files that cannot be read as shortcuts.
TEST_F(FavouritesImport, FolderTreeKeepsShortcutsBeforeSubfoldersAndSkipsWhatItMustNot)
{
    const QString fav = favourites();
    const QByteArray longUrl = "http://long/" + QByteArray(5000, 'u');
    writeBytes(fav + "/News.url", shortcut("http://news/"));
    writeBytes(fav + "/Upper.URL", shortcut("http://upper/"));
    writeBytes(fav + "/lower case keys.url", "[internetshortcut]\nurl = \"http://quoted/\" \n");
    // Without a URL key the shortcut still appears, titled No address, with an empty link.
    writeBytes(fav + "/No address.url", "[InternetShortcut]\r\nIconFile=x\r\n");
    writeBytes(fav + "/Long.url", shortcut(longUrl));
    // 12 address characters, a NUL and "rest" make 17 bytes. The expected link stops at the NUL.
    writeBytes(fav + "/Zero.url", shortcut(QByteArray("http://zero/\0rest", 17)));
    writeBytes(fav + "/.Hidden.url", shortcut("http://hidden/"));
    writeBytes(fav + "/not a shortcut.txt", shortcut("http://txt/"));
    writeBytes(fav + "/.secret/In hidden.url", shortcut("http://secret/"));
    writeBytes(fav + "/Sub/A.url", shortcut("http://sub/a"));
    writeBytes(fav + "/Sub/Deeper/B.url", shortcut("http://sub/deeper/b"));
    // Following Loop would revisit the root without end. The expected tree gives Sub exactly one
    // subfolder, Deeper, so the link is not entered.
    ASSERT_TRUE(QFile::link(fav, fav + "/Sub/Loop"));                    // a folder linking to its ancestor
    ASSERT_TRUE(QFile::link(fav + "/News.url", fav + "/Linked.url"));  // links are not followed
    {
        QFile huge(fav + "/Huge.url");  // far larger than any shortcut: not read as one
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(64 * 1024 * 1024));
    }
    if (geteuid() != 0) {  // permissions do not stop the superuser
        writeBytes(fav + "/Locked.url", shortcut("http://locked/"));
        // An empty permission set makes the file unreadable. Locked is absent from the expected
        // titles, so one unreadable shortcut does not fail the whole read.
        QFile::setPermissions(fav + "/Locked.url", QFileDevice::Permissions());
    }

    const auto root = readFavourites();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "Favorites");
    // Titles are file names without their extension, in case-insensitive order: "lower case keys"
    // falls between Long and News. Hidden, .txt, Linked, Huge and Locked entries are absent.
    EXPECT_EQ(itemTitles(root->bmkItems().get()), QStringList({"Long", "lower case keys", "News", "No address", "Upper", "Zero"}));
    // Same order as the titles. The long address of 12 + 5000 = 5012 characters comes through
    // whole.
    EXPECT_EQ(links(root), QStringList({QString::fromLatin1(longUrl), "http://quoted/", "http://news/", "", "http://upper/", "http://zero/"}));
    // Only Sub, because the hidden .secret folder and its shortcut are skipped.
    ASSERT_EQ(root->SubFolders()->Count(), 1);
    const auto sub = at<_cBmkFolder>(root->SubFolders(), 1);
    EXPECT_EQ(sub->Name(), "Sub");
    // Parent is checked by object identity, not by name.
    EXPECT_TRUE(sameObject(sub->Parent(), root));
    EXPECT_EQ(links(sub), QStringList{"http://sub/a"});
    ASSERT_EQ(sub->SubFolders()->Count(), 1);
    const auto deeper = at<_cBmkFolder>(sub->SubFolders(), 1);
    EXPECT_EQ(deeper->Name(), "Deeper");
    EXPECT_TRUE(sameObject(deeper->Parent(), sub));
    EXPECT_EQ(links(deeper), QStringList{"http://sub/deeper/b"});
}

// Reached through the key store by IEBmk, the root gets the fixed display name instead of
// Favorites. A chain of kMaxFolderDepth + 20 nested folders is cut at the cap.
TEST_F(FavouritesImport, ConfiguredFolderIsRenamedAndDeepFoldersStopAtTheCap)
{
    QString dir = favourites();
    for (int i = 0; i < favlist::kMaxFolderDepth + 20; ++i) dir += "/d";
    writeBytes(dir + "/Bottom.url", shortcut("http://bottom/"));
    writeBytes(favourites() + "/Top.url", shortcut("http://top/"));
    setKeyStore({}, favourites());
    auto ie = create<_cIEBookMark>("cIEBookMark");
    ComPtr<_cBmkFolder> root;
    ASSERT_EQ(ie->IEBmk(root), S_OK);
    EXPECT_EQ(root->Name(), "Internet Explorer Bookmarks");
    EXPECT_EQ(links(root), QStringList{"http://top/"});
    int depth = 0;
    // Counts levels by following each first subfolder until one has none. The expected count
    // equals the cap, so the 20 deeper levels are dropped.
    for (auto f = root; f->SubFolders()->Count() > 0; f = at<_cBmkFolder>(f->SubFolders(), 1)) ++depth;
    EXPECT_EQ(depth, favlist::kMaxFolderDepth);
}

// A missing path still succeeds with an empty root named by the text after the last slash or
// backslash. A colon stays in the name, and a trailing slash gives an empty name.
TEST_F(FavouritesImport, MissingFolderGivesAnEmptyTreeNamedByItsLastPart)
{
    auto ie = create<_cIEBookMark>("cIEBookMark");
    ComPtr<_cBmkFolder> root;
    const struct {
        QString path;
        const char* name;
    } cases[] = {
        {path("nowhere/Links"), "Links"},
        {QStringLiteral("C:\\WINDOWS\\Favorites"), "Favorites"},
        {path("Music: Jazz"), "Music: Jazz"},
        {path("trailing/"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_EQ(ie->IEBmk_Folder(c.path, root), S_OK);
        EXPECT_EQ(root->Name(), c.name);
        EXPECT_EQ(root->bmkItems()->Count() + root->SubFolders()->Count(), 0);
    }
}
