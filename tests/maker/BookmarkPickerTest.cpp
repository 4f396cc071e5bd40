// The bookmark picker over the browsers' stores, read by the bookmark library.

#include "maker/shell/BookmarkPicker.h"
#include "platform/system/KeyStore.h"
#include "tests/maker/MakerTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTreeWidget>

using namespace zm;
using namespace zm::maker;

namespace {

// Writes a Netscape bookmark file, a Favorites folder holding .url shortcuts, and a key-store file
// that points at both; each test points ZELMARIN_KEYSTORE at that key store.
class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        netscape = dir.filePath("bookmarks.html");
        favourites = dir.filePath("Favorites");
        // There are two folders named "News" so that the picker has to number the second one
        // "News(2)".
        zmtest::writeBytes(netscape, "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
                                     "<DT><H3>News</H3>\n<DL><p>\n<DT><A HREF=\"http://one/\">One</A>\n</DL><p>\n"
                                     "<DT><H3>News</H3>\n<DL><p>\n<DT><A HREF=\"http://two/\">Two</A>\n</DL><p>\n"
                                     "<DT><A HREF=\"http://top/\">Top</A>\n</DL><p>\n");
        zmtest::writeBytes(favourites + "/Sub/A.url", "[InternetShortcut]\r\nURL=http://sub/a\r\n");
        zmtest::writeBytes(favourites + "/B.url", "[InternetShortcut]\r\nURL=http://b/\r\n");
        // The Users root section with an empty subkey; the ".Default" sections under it give the
        // Netscape file location and the Explorer Favorites folder.
        const QString users = KeyStore::sectionName(KeyStore::Root::Users, QString());
        zmtest::writeBytes(dir.filePath("keystore.ini"),
                           ("[" + users + R"(.Default\Software\Netscape\Netscape Navigator\Bookmark List])" + "\nFile Location=" + netscape + "\n[" + users
                            + R"(.Default\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders])" + "\nFavorites=" + favourites + "\n")
                               .toUtf8());
    }
    // A null node gives an empty list, because the loop condition checks the node first.
    QStringList childTexts(QTreeWidgetItem* node)
    {
        QStringList t;
        for (int i = 0; node && i < node->childCount(); ++i) t << node->child(i)->text(0);
        return t;
    }

    QTemporaryDir dir;
    QString netscape;
    QString favourites;
};

TEST_F(Picker, OneTreeOfBothBrowsersWithRepeatedFolderNamesNumbered)
{
    zmtest::ScopedEnv env("ZELMARIN_KEYSTORE", dir.filePath("keystore.ini"));
    BookmarkPicker picker;
    picker.prepare();
    ASSERT_EQ(picker.tvTreeView->topLevelItemCount(), 1);
    QTreeWidgetItem* root = picker.tvTreeView->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Importable bookmarks");
    // The Internet Explorer branch comes first, so child(1) is always Netscape's branch in these
    // tests.
    EXPECT_EQ(childTexts(root), QStringList({"Internet Explorer's bookmark", "Netscape's bookmark"}));
    QTreeWidgetItem* ns = root->child(1);
    EXPECT_EQ(ns->data(0, BookmarkPicker::kPictureRole).toInt(), BookmarkPicker::kNetscape);
    EXPECT_EQ(childTexts(ns), QStringList({"News", "News(2)", "Top"}));
    // The key is the path of item texts joined by backslashes, and it includes the numbered name.
    EXPECT_EQ(ns->child(1)->data(0, BookmarkPicker::kKeyRole).toString(), "Importable bookmarks\\Netscape's bookmark\\News(2)");
    EXPECT_EQ(childTexts(ns->child(1)), QStringList({"Two"}));
    // Folders come before loose shortcuts here: "Sub" is listed ahead of "B".
    EXPECT_EQ(childTexts(root->child(0)), QStringList({"Sub", "B"}));
}

TEST_F(Picker, OnlyABookmarkClosedWithOKIsAChoice)
{
    zmtest::ScopedEnv env("ZELMARIN_KEYSTORE", dir.filePath("keystore.ini"));
    BookmarkPicker picker;
    picker.prepare();
    QTreeWidgetItem* ns = picker.tvTreeView->topLevelItem(0)->child(1);
    QTreeWidgetItem* top = ns->child(2);
    QTreeWidgetItem* folder = ns->child(0);

    // Clicking a bookmark puts its link in Text1. Clicking a folder clears Text1 and leaves no
    // selected node, so Command1 then gives no choice.
    picker.tvTreeView_NodeClick(top);
    EXPECT_EQ(picker.Text1->text(), "http://top/");
    picker.tvTreeView_NodeClick(folder);
    EXPECT_EQ(picker.Text1->text(), "");
    EXPECT_EQ(picker.SelectedNode(), nullptr);
    picker.Command1->click();
    EXPECT_FALSE(picker.choice());

    // A press on a folder then a double click chooses nothing and keeps the picker open.
    picker.prepare();
    picker.tvTreeView_MouseDown(folder);
    picker.tvTreeView_DblClick();
    EXPECT_FALSE(picker.choice());

    picker.tvTreeView_NodeClick(top);
    picker.Command2->click();
    EXPECT_FALSE(picker.choice());

    picker.prepare();
    // The double click acts on the node the mouse-down pressed, so pressing Top makes it the
    // choice.
    picker.tvTreeView_MouseDown(top);
    picker.tvTreeView_DblClick();
    ASSERT_TRUE(picker.choice());
    EXPECT_EQ(picker.choice()->title, "Top");
    EXPECT_EQ(picker.choice()->link, "http://top/");
}

TEST_F(Picker, APressBesideEveryNodeChoosesNothing)
{
    zmtest::ScopedEnv env("ZELMARIN_KEYSTORE", dir.filePath("keystore.ini"));
    BookmarkPicker picker;
    picker.resize(400, 600);
    picker.prepare();
    picker.show();
    QWidget* viewport = picker.tvTreeView->viewport();
    // This is the root, then Netscape's branch, then its third child, "Top".
    QTreeWidgetItem* top = picker.tvTreeView->topLevelItem(0)->child(1)->child(2);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, picker.tvTreeView->visualItemRect(top).center());
    EXPECT_EQ(picker.SelectedNode(), top);
    const QPoint below(5, viewport->height() - 5);
    ASSERT_EQ(picker.tvTreeView->itemAt(below), nullptr);
    QTest::mousePress(viewport, Qt::LeftButton, {}, below);
    EXPECT_EQ(picker.SelectedNode(), nullptr);
    picker.Command1->click();
    EXPECT_FALSE(picker.choice());
}

TEST_F(Picker, ASecondShowingKeepsTheTreeUntilRefresh)
{
    zmtest::ScopedEnv env("ZELMARIN_KEYSTORE", dir.filePath("keystore.ini"));
    BookmarkPicker picker;
    picker.prepare();
    // This shortcut is written after the first prepare. The second prepare keeps the two-entry
    // tree, and only Command3 rebuilds it to show three.
    zmtest::writeBytes(favourites + "/C.url", "[InternetShortcut]\r\nURL=http://c/\r\n");
    picker.prepare();
    EXPECT_EQ(childTexts(picker.tvTreeView->topLevelItem(0)->child(0)).size(), 2);
    picker.Command3->click();
    EXPECT_EQ(childTexts(picker.tvTreeView->topLevelItem(0)->child(0)).size(), 3);
}

TEST_F(Picker, WithoutBrowsersOnlyAnEmptyNetscapeBranch)
{
    // The key store named here is never written, and HOME is an empty folder, so no browser store
    // is found; the picker still adds Netscape's branch, empty.
    zmtest::ScopedEnv env("ZELMARIN_KEYSTORE", dir.filePath("none.ini"));
    zmtest::ScopedEnv home("HOME", dir.filePath("emptyhome"));
    BookmarkPicker picker;
    picker.prepare();
    QTreeWidgetItem* root = picker.tvTreeView->topLevelItem(0);
    EXPECT_EQ(childTexts(root), QStringList({"Netscape's bookmark"}));
    EXPECT_EQ(root->child(0)->childCount(), 0);
}

}  // namespace
