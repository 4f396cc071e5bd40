// The bookmark tree over the real store: keys, the rules of delete, drag and drop and automatic
// scrolling as tables, renaming in place, adding, new folders, removal and drops, the 999 limit
// of the keys, and the window's Cancel.

#include "platform/automation/ClassRegistry.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/PopupMenus.h"
#include "player/shell/BookmarkKeys.h"
#include "player/shell/BookmarkTree.h"
#include "player/shell/BookmarkWindow.h"
#include "player/shell/FolderList.h"
#include "player/shell/LinkPanel.h"
#include "player/shell/WrappingCheckBox.h"
#include "platform/system/Pump.h"
#include "tests/support/RecordedBrowser.h"
#include "tests/support/TestNeeds.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>

using namespace zm;
using namespace zm::player;

namespace {

// Makes a folder through the class registry. When a parent is given, it sets the parent link and
// appends the folder to the parent's SubFolders, so the order of calls decides the F positions in
// keys.
ComPtr<_cPlayBmkFolder> makeFolder(const QString& name, _cPlayBmkFolder* parent)
{
    auto f = ClassRegistry::create<_cPlayBmkFolder>(QStringLiteral("Favlist.cPlayBmkFolder"));
    f->SetName(name);
    if (parent) {
        f->SetParent(parent);
        parent->SubFolders()->Add(Variant(ComPtr<IDispatch>(f.get())));
    }
    return f;
}

// Appends a bookmark item to a folder's bmkItems. The object name is the label the tree shows, and
// the link defaults to a placeholder URL.
void addItem(_cPlayBmkFolder* folder, const QString& obj, const QString& link = QStringLiteral("http://x/"))
{
    auto item = ClassRegistry::create<_cPlayBmkItem>(QStringLiteral("Favlist.cPlayBmkItem"));
    item->Setzmf_ObjName(obj);
    item->SetLink(link);
    item->Setzmf_Name(QStringLiteral("/c.zmf"));
    folder->bmkItems()->Add(Variant(ComPtr<IDispatch>(item.get())));
}

// Root: folders A (with A1, A2) , B, C; bookmarks r1, r2.
class BookmarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty pointer from the registry means the store class is absent, and ZM_MISSING then
        // reports the library as not built.
        store = ClassRegistry::create<_cPlayBookmark>(QStringLiteral("Favlist.cPlayBookmark"));
        if (!store) ZM_MISSING() << "the bookmark library is not built";
        root = makeFolder(QStringLiteral("Zelmarin Bookmarks"), nullptr);
        store->SetBmkFolder(root.get());
        a = makeFolder(QStringLiteral("A"), root.get());
        makeFolder(QStringLiteral("A1"), a.get());
        makeFolder(QStringLiteral("A2"), a.get());
        makeFolder(QStringLiteral("B"), root.get());
        makeFolder(QStringLiteral("C"), root.get());
        addItem(root.get(), QStringLiteral("r1"));
        addItem(root.get(), QStringLiteral("r2"));
        // The current folder and its key both name the root, so the folder for new bookmarks is
        // consistent. The Inconsistent add case breaks exactly this pair.
        store->SetCurrentFolder(root.get());
        store->SetCurrentFolderKey(QStringLiteral("Root"));
    }
    // Flattens a built tree depth first into key=text strings, parent before children, so one list
    // comparison checks the whole shape.
    static QStringList keys(const BookmarkTree::Node& n)
    {
        QStringList out{n.key + QLatin1Char('=') + n.text};
        for (const auto& c : n.children) out << keys(c);
        return out;
    }

    ComPtr<_cPlayBookmark> store;
    ComPtr<_cPlayBmkFolder> root, a;
};

}  // namespace

TEST_F(BookmarkTest, KeysNameFoldersAndBookmarksByPosition)
{
    BookmarkTree tree(store.get());
    EXPECT_EQ(keys(tree.build()), QStringList({"Root=Zelmarin Bookmarks", "RootF001=A", "RootF001F001=A1", "RootF001F002=A2", "RootF002=B",
                                               "RootF003=C", "RootI001=r1", "RootI002=r2"}));
    const struct {
        QString key;
        QString folder;  // the folder's name, or "" for none
    } cases[] = {{"Root", "Zelmarin Bookmarks"}, {"RootF001F002", "A2"}, {"RootI002", "Zelmarin Bookmarks"}, {"RootF004", ""},
                 {"RootF001F003", ""},            {"Rootx", ""},          {"", ""},                         {"RootF000", ""}};
    // Out-of-range positions, position 000, malformed text and the empty key all name no folder. A
    // bookmark key resolves to the folder that holds it.
    for (const auto& c : cases) {
        const auto f = tree.folder(c.key);
        EXPECT_EQ(f ? f->Name() : QString(), c.folder) << c.key.toStdString();
    }
    EXPECT_EQ(tree.item(QStringLiteral("RootI002"))->zmf_ObjName(), QStringLiteral("r2"));
    EXPECT_FALSE(tree.item(QStringLiteral("RootI003")));
    // 999 is the last position childKey can write; 1000 gives an empty optional.
    EXPECT_EQ(BookmarkKeys::childKey(QStringLiteral("Root"), QLatin1Char('F'), 999), QStringLiteral("RootF999"));
    EXPECT_FALSE(BookmarkKeys::childKey(QStringLiteral("Root"), QLatin1Char('F'), 1000).has_value());  // no fourth digit
    EXPECT_TRUE(BookmarkKeys::isFolderKey(QStringLiteral("Root")));
    // The letter of the last segment decides, so RootI001F002 counts as a folder key though it
    // passes through a bookmark.
    EXPECT_TRUE(BookmarkKeys::isFolderKey(QStringLiteral("RootI001F002")));
    EXPECT_TRUE(BookmarkKeys::isBookmarkKey(QStringLiteral("RootF001I002")));
    // folderList lists folders only, no bookmarks, and indents each level by four more spaces.
    EXPECT_EQ(tree.folderList(nullptr), QStringList({"Zelmarin Bookmarks", "    A", "        A1", "        A2", "    B", "    C"}));
}

TEST(BookmarkRulesTest, DeleteAndDropRules)
{
    const struct {
        QString selected;
        bool enabled;
    } deletes[] = {{"RootF001F002", false}, {"RootF001", false}, {"Root", false}, {"RootF002", true},
                   {"RootF001F001", true},  {"RootI001", true},  {"", false}};
    // The folder for new bookmarks is RootF001F002, so neither it nor any folder above it, the
    // root included, can be deleted. Other folders and bookmarks can; an empty selection cannot.
    for (const auto& c : deletes)
        EXPECT_EQ(BookmarkTree::deleteEnabled(c.selected, QStringLiteral("RootF001F002")), c.enabled) << c.selected.toStdString();

    const struct {
        QString source, target, current;
        bool refused;
    } drops[] = {
        {"Root", "RootF001", "Root", true},              // the root goes nowhere
        {"RootF001", "RootF001F001", "Root", true},      // into its own subtree
        {"RootF001", "RootF001", "Root", true},          // onto itself
        {"RootF002", "Root", "Root", true},              // already there
        {"RootI001", "Root", "Root", true},
        {"RootF001I002", "RootF001", "Root", true},
        {"RootF002", "RootF001", "Root", false},
        {"RootI001", "RootF001", "Root", false},
        {"RootF001", "RootF002", "RootF001F001", true},  // would move the folder for new bookmarks
        {"RootF001I002", "RootF002", "RootF002", false},
        {"RootF001", "", "Root", true},                  // nothing under the pointer
    };
    // A drop is refused for the root, onto itself, into its own subtree, into the folder already
    // holding the source, or with no target. It is also refused when moving a folder would carry
    // the folder for new bookmarks along.
    for (const auto& c : drops)
        EXPECT_EQ(BookmarkTree::dropRefused(c.source, c.target, c.current), c.refused)
            << c.source.toStdString() << " -> " << c.target.toStdString();
    // Copy shows exactly when the drop copies: Ctrl, not Shift or Alt.
    EXPECT_EQ(BookmarkTree::dragEffect(true), BookmarkTree::DropEffect::Copy);
    EXPECT_EQ(BookmarkTree::dragEffect(false), BookmarkTree::DropEffect::Move);
}

TEST_F(BookmarkTest, RenamingTakesTheLabelAsTyped)
{
    BookmarkTree tree(store.get());
    const struct {
        QString key, label;
        bool renamed;
        QString entry;  // the renamed entry as the tree shows it afterwards ("" when nothing changed)
    } cases[] = {
        {"Root", "Mine", true, "Root=Mine"},
        {"RootF001F002", "Sub", true, "RootF001F002=Sub"},
        {"RootI002", "hot", true, "RootI002=hot"},     // a bookmark's label is its object name
        {"RootF002", "", true, "RootF002="},           // empty accepted
        {"RootF003", "A", true, "RootF003=A"},         // a sibling's name accepted
        {"RootF004", "X", false, ""},
        {"RootI003", "X", false, ""},
        {"", "X", false, ""},
    };
    for (const auto& c : cases) {
        // rename returns false for keys that name nothing and leaves the tree alone. Labels are
        // taken as typed, even empty or equal to a sibling's.
        EXPECT_EQ(tree.rename(c.key, c.label), c.renamed) << c.key.toStdString();
        if (!c.entry.isEmpty()) {
            EXPECT_TRUE(keys(tree.build()).contains(c.entry)) << c.entry.toStdString();
        }
    }
    // Renaming the bookmark changed only its label; the root still holds its two bookmarks.
    EXPECT_EQ(store->BmkFolder()->bmkItems()->Count(), 2);
}

TEST_F(BookmarkTest, WindowLabelEditRenamesAndRefreshesTheFolderList)
{
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    // beforeShow fills the tree widget from the store; selectKey and the checks below run on that
    // filled tree.
    window.beforeShow();
    window.selectKey(QStringLiteral("RootF002"));
    QTreeWidgetItem* b = window.tree()->selectedItems().value(0);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->flags() & Qt::ItemIsEditable);
    b->setText(0, QStringLiteral("Videos"));  // what the editor commits
    // Committing the text renamed the folder in the store itself, as a fresh BookmarkTree reads it
    // back.
    EXPECT_EQ(BookmarkTree(store.get()).folder(QStringLiteral("RootF002"))->Name(), QStringLiteral("Videos"));
    // Entry 4 of the folder list is B's place, now showing the new name with its one-level indent.
    EXPECT_EQ(window.folderList()->entries().value(4), QStringLiteral("    Videos"));
    EXPECT_TRUE(window.changed());
}

TEST(BookmarkRulesTest, AutomaticScrollWhileDragging)
{
    using Step = BookmarkTree::ScrollStep;
    const struct {
        int y;
        std::uint32_t now, last;
        Step step;
        std::uint32_t lastAfter;
    } cases[] = {
        {14, 1000, 700, Step::Up, 1000},     {15, 1000, 700, Step::None, 1000},  // the tick is taken outside the margins too
        {185, 1000, 700, Step::None, 1000},  {186, 1000, 700, Step::Down, 1000},
        {0, 1000, 701, Step::None, 701},     {199, 1000, 701, Step::None, 701},  // less than 300 ms since the last step
        {0, 100, 0xFFFFFF00u, Step::Up, 100},                                    // across the tick's wrap
    };
    // In a view 200 high, y below 15 steps up and y above 185 steps down, once 300 ms have passed
    // since last. last takes now when a step happens or y lies between the margins, and stays when
    // a step is due but too soon. Unsigned subtraction handles the wrap: 100 minus 0xFFFFFF00
    // gives 356 ms, past 300.
    for (const auto& c : cases) {
        std::uint32_t last = c.last;
        EXPECT_EQ(BookmarkTree::autoScrollStep(c.y, 200, c.now, last), c.step) << c.y << " at " << c.now;
        EXPECT_EQ(last, c.lastAfter) << c.y << " at " << c.now;
    }
}

TEST_F(BookmarkTest, WindowScrollsTheTreeWhileDraggingNearItsBottom)
{
    for (int i = 0; i < 60; ++i) addItem(root.get(), QStringLiteral("x%1").arg(i));
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    window.beforeShow();
    window.show();
    QWidget* viewport = window.tree()->viewport();
    QScrollBar* bar = window.tree()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    const auto dragAt = [&](int y, std::uint32_t tick) { window.dragOverScroll(QPoint(10, y), tick); };
    dragAt(viewport->height() / 2, 5000);  // takes the tick: no step within the next 300 ms
    // 5299 is 299 ms after the tick taken at 5000, so no step yet. At 5300 the 300 ms have passed
    // and the bar moves down.
    dragAt(viewport->height() - 3, 5299);
    EXPECT_EQ(bar->value(), 0);
    dragAt(viewport->height() - 3, 5300);
    EXPECT_GT(bar->value(), 0);
    const int scrolled = bar->value();
    // 5450 is only 150 ms after the step at 5300, so the upward step waits until 5600.
    dragAt(3, 5450);
    EXPECT_EQ(bar->value(), scrolled);
    dragAt(3, 5600);
    EXPECT_LT(bar->value(), scrolled);
}

TEST_F(BookmarkTest, AddingRefusesDuplicatesAndAnInconsistentFolder)
{
    BookmarkTree tree(store.get());
    using R = BookmarkTree::AddResult;
    // The page path is stored as a file URL with the space percent-encoded, as the next line reads
    // back.
    EXPECT_EQ(tree.addBookmark(QStringLiteral("/c.zmf"), QStringLiteral("door"), QStringLiteral("d"), QStringLiteral("/p/a b.htm"), 5), R::Added);
    EXPECT_EQ(tree.item(QStringLiteral("RootI003"))->Link(), QStringLiteral("file:///p/a%20b.htm"));
    // The same content file, object name and page make a duplicate though the description differs.
    // Changing the object name alone is added.
    EXPECT_EQ(tree.addBookmark(QStringLiteral("/c.zmf"), QStringLiteral("door"), QStringLiteral("other"), QStringLiteral("/p/a b.htm"), 9),
              R::Duplicate);
    EXPECT_EQ(tree.addBookmark(QStringLiteral("/c.zmf"), QStringLiteral("window"), QString(), QStringLiteral("/p/a b.htm"), 9), R::Added);
    store->SetCurrentFolderKey(QStringLiteral("RootF002"));  // names B while the folder is the root
    EXPECT_EQ(tree.addBookmark(QStringLiteral("/c.zmf"), QStringLiteral("x"), QString(), QStringLiteral("http://y/"), 1), R::Inconsistent);
    // Four bookmarks: r1, r2 and the two accepted adds; the refused ones added nothing.
    EXPECT_EQ(root->bmkItems()->Count(), 4);
}

TEST_F(BookmarkTest, NewFoldersRemovalAndDrops)
{
    BookmarkTree tree(store.get());
    makeFolder(QStringLiteral("NewFolder1"), a.get());
    makeFolder(QStringLiteral("NewFolder3"), a.get());
    QString name;
    // A now holds A1, A2 and two more folders, so the new folder takes position 5. Its name takes
    // the first free number: NewFolder1 and NewFolder3 exist, so it is NewFolder2.
    EXPECT_EQ(tree.newFolder(QStringLiteral("RootF001"), &name), QStringLiteral("RootF001F005"));
    EXPECT_EQ(name, QStringLiteral("NewFolder2"));
    EXPECT_EQ(tree.newFolder(QStringLiteral("RootI001"), &name), QStringLiteral("RootF004"));  // a bookmark's folder

    // Removing the second of three folders: the third takes its key.
    ASSERT_TRUE(tree.remove(QStringLiteral("RootF002")));
    EXPECT_EQ(tree.folder(QStringLiteral("RootF002"))->Name(), QStringLiteral("C"));
    // The root and a key that names no folder cannot be removed.
    EXPECT_FALSE(tree.remove(QStringLiteral("Root")));
    EXPECT_FALSE(tree.remove(QStringLiteral("RootF009")));

    // Moving the only bookmark out of a folder collapses it; the first into a folder expands it.
    auto b = tree.folder(QStringLiteral("RootF002"));
    addItem(b.get(), QStringLiteral("only"));
    b->SetExpanded(true);
    ASSERT_TRUE(tree.drop(QStringLiteral("RootF002I001"), QStringLiteral("RootF001F001"), false));
    EXPECT_FALSE(b->Expanded());
    EXPECT_EQ(b->bmkItems()->Count(), 0);
    EXPECT_TRUE(tree.folder(QStringLiteral("RootF001F001"))->Expanded());
    // A copy leaves the source; a folder moves with its contents.
    ASSERT_TRUE(tree.drop(QStringLiteral("RootI001"), QStringLiteral("RootF002"), true));
    EXPECT_EQ(root->bmkItems()->Count(), 2);
    EXPECT_EQ(b->bmkItems()->Count(), 1);
    ASSERT_TRUE(tree.drop(QStringLiteral("RootF001"), QStringLiteral("RootF002"), false));
    // A moved into C, which is now the first folder of the root.
    const auto a1 = tree.folder(QStringLiteral("RootF001F001F001"));
    ASSERT_TRUE(a1);
    EXPECT_EQ(a1->Name(), QStringLiteral("A1"));
    EXPECT_FALSE(tree.drop(QStringLiteral("RootF001"), QStringLiteral("RootF001F001"), false));  // into its own subtree
}

TEST_F(BookmarkTest, AFolderBeyondThreeDigitsIsRefused)
{
    BookmarkTree tree(store.get());
    // Fills the root up to kMaxPosition folders, which the checks below show is 999, starting from
    // the three it already has.
    for (int i = root->SubFolders()->Count(); i < BookmarkKeys::kMaxPosition; ++i) makeFolder(QStringLiteral("f%1").arg(i), root.get());
    // With every three-digit position taken, newFolder makes nothing and returns an empty key.
    EXPECT_EQ(tree.newFolder(QStringLiteral("Root")), QString());
    EXPECT_EQ(root->SubFolders()->Count(), 999);
    // A thousandth folder made elsewhere is not shown: no key could address it.
    makeFolder(QStringLiteral("extra"), root.get());
    // The build shows 999 folders plus the root's two bookmarks; the thousandth folder is left
    // out.
    EXPECT_EQ(int(tree.build().children.size()), 999 + 2);
    EXPECT_TRUE(tree.remove(QStringLiteral("RootF999")));
    EXPECT_EQ(root->SubFolders()->Count(), 999);  // the 999th went, not another
}

TEST_F(BookmarkTest, WindowCancelRestoresThePreparedTree)
{
    ScriptedPrompts prompts;
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    window.beforeShow();
    window.show();
    // Six entries: the root, A, A1, A2, B and C. The root node has five children: three folders
    // and two bookmarks.
    EXPECT_EQ(window.folderList()->count(), 6);
    EXPECT_EQ(window.tree()->topLevelItem(0)->childCount(), 5);
    window.selectKey(QStringLiteral("RootI002"));
    EXPECT_EQ(window.selectedKey(), QStringLiteral("RootI002"));
    EXPECT_EQ(window.linkShown(), QStringLiteral("http://x/"));
    // Deleting the selected bookmark changes the live store at once, leaving the root one
    // bookmark.
    window.deleteSelected();
    EXPECT_TRUE(window.changed());
    EXPECT_EQ(root->bmkItems()->Count(), 1);
    // Each answer goes to the next prompt the window shows, and each of the two Cancels shows one.
    prompts.answer(vbNo);
    window.cancel();
    EXPECT_TRUE(window.isVisible());  // No keeps the window and the change
    prompts.answer(vbYes);
    window.cancel();
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("Zelmarin Player Bookmark"));
    // Yes puts back the copy taken by beforeShow: both bookmarks, the root key, and the store's
    // root object as the current folder again.
    EXPECT_EQ(store->BmkFolder()->bmkItems()->Count(), 2);  // the prepared tree is back
    EXPECT_EQ(store->CurrentFolderKey(), QStringLiteral("Root"));
    EXPECT_TRUE(sameObject(store->CurrentFolder(), store->BmkFolder()));
}

TEST_F(BookmarkTest, WindowDropAndCancelWithoutChangesAsksNothing)
{
    ScriptedPrompts prompts;
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    window.beforeShow();
    window.show();
    // With nothing changed, Cancel closes without asking.
    window.cancel();
    EXPECT_TRUE(prompts.shown().empty());
    window.beforeShow();
    // Moving a bookmark into C leaves the folder list at its six folders, since no folder moved.
    ASSERT_TRUE(window.dropOn(QStringLiteral("RootI001"), QStringLiteral("RootF003"), false));
    EXPECT_EQ(window.folderList()->count(), 6);
    window.selectKey(QStringLiteral("RootF003I001"));
    EXPECT_EQ(window.selectedKey(), QStringLiteral("RootF003I001"));
    window.ok();
    // OK asks nothing, even after a change.
    EXPECT_TRUE(prompts.shown().empty());
    // The first Cancel put the prepared copy in place of the root: read the store's root.
    EXPECT_EQ(store->BmkFolder()->bmkItems()->Count(), 1);
}

TEST_F(BookmarkTest, FolderListIsTheComboTextControlAndItsChoiceTakesTheFolder)
{
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    window.beforeShow();
    FolderList* list = window.folderList();
    ASSERT_TRUE(list->created());
    EXPECT_EQ(list->entries(), QStringList({"Zelmarin Bookmarks", "    A", "        A1", "        A2", "    B", "    C"}));
    EXPECT_EQ(list->listIndex(), 0);
    EXPECT_FALSE(window.changed());  // the refill is not a choice
    // A choice through the control's own ListIndex raises Changed, which takes the folder.
    ASSERT_EQ(list->control()->SetListIndex(4), S_OK);
    // Index 4 is B in the indented list, so RootF002 becomes the current folder key and is
    // selected in the tree.
    EXPECT_EQ(store->CurrentFolderKey(), QStringLiteral("RootF002"));
    EXPECT_EQ(store->CurrentFolder()->Name(), QStringLiteral("B"));
    EXPECT_EQ(window.selectedKey(), QStringLiteral("RootF002"));
    EXPECT_TRUE(window.changed());
}

TEST_F(BookmarkTest, TreeMenuActsOnTheSelectionAndChoosesTheFolderForNewBookmarks)
{
    ScriptedPrompts prompts;
    ScriptedPopupMenus menus;
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    window.beforeShow();
    window.selectKey(QStringLiteral("RootF002"));
    menus.choose(0);  // "&Add to This Folder"
    window.treePopup(QPoint());
    EXPECT_EQ(store->CurrentFolderKey(), QStringLiteral("RootF002"));
    // The folder list follows the new current folder: B at index 4.
    EXPECT_EQ(window.folderList()->listIndex(), 4);
    EXPECT_TRUE(window.changed());
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0].items.size(), 7u);  // no "Open in Current Browser" for a folder
    // The folder for new bookmarks cannot be deleted: the menu item follows the button.
    window.treePopup(QPoint());
    // Item 3 is the delete item. B is now the folder for new bookmarks, so it is disabled.
    EXPECT_FALSE(menus.shown()[1].items[3].enabled);
    // A bookmark's menu has the current-browser item; the link's menu is disabled when empty.
    window.selectKey(QStringLiteral("RootI001"));
    window.treePopup(QPoint());
    EXPECT_EQ(menus.shown()[2].items.size(), 8u);
    window.selectKey(QStringLiteral("RootF001"));
    window.urlPopup(QPoint());
    // RootF001 is a folder with no link to show, so items 0, 2 and 3 are disabled.
    for (int i : {0, 2, 3}) EXPECT_FALSE(menus.shown()[3].items[i].enabled);
}

namespace {
// Walks every item and returns the first whose first column stores the key under Qt::UserRole, or
// null.
QTreeWidgetItem* nodeOf(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
    return nullptr;
}
}  // namespace

TEST_F(BookmarkTest, ARightClickLeavesTheSelectionAndTheTreeMenuActsOnIt)
{
    ScriptedPrompts prompts;
    ScriptedPopupMenus menus;
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    window.beforeShow();
    window.show();
    window.selectKey(QStringLiteral("RootF002"));
    QTreeWidget* tree = window.tree();
    QTreeWidgetItem* other = nodeOf(tree, QStringLiteral("RootF001"));
    ASSERT_TRUE(other);
    // Maps a viewport point to window coordinates, since the clicks are sent to the window's
    // QWindow.
    const auto at = [&](QPoint viewportPoint) { return tree->viewport()->mapTo(&window, viewportPoint); };
    menus.choose(0);  // "&Add to This Folder"
    // The right click over A opens TreePopup for the existing selection, B, without selecting A.
    // Choosing Add to This Folder then makes B the current folder.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, at(tree->visualItemRect(other).center()));
    Pump::run();
    ASSERT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(menus.shown()[0].title, QStringLiteral("TreePopup"));
    EXPECT_EQ(window.selectedKey(), QStringLiteral("RootF002"));
    EXPECT_EQ(store->CurrentFolderKey(), QStringLiteral("RootF002"));
    // Over empty space no menu shows.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, at(QPoint(5, tree->viewport()->height() - 3)));
    Pump::run();
    EXPECT_EQ(menus.shown().size(), 1u);
    EXPECT_EQ(window.selectedKey(), QStringLiteral("RootF002"));
    // The left button still selects.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at(tree->visualItemRect(other).center()));
    EXPECT_EQ(window.selectedKey(), QStringLiteral("RootF001"));
}

TEST_F(BookmarkTest, TheRootStaysAsTheUserLeftItUntilTheWindowShowsAgain)
{
    ScriptedPrompts prompts;
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    window.beforeShow();
    window.show();
    const auto rootOpen = [&] { return window.tree()->topLevelItem(0)->isExpanded(); };
    EXPECT_TRUE(rootOpen());
    window.selectKey(QStringLiteral("RootI001"));
    window.tree()->topLevelItem(0)->setExpanded(false);  // as the user closes it
    const struct {
        const char* refresh;
        std::function<void()> run;
    } refreshes[] = {
        {"R&efresh", [&] { window.refreshButton(); }},
        {"an added bookmark", [&] { window.addBookmark("/c.zmf", "new", "d", "http://y/", 0); }},
        {"a dropped folder", [&] { window.dropOn(QStringLiteral("RootF003"), QStringLiteral("RootF002"), false); }},
        {"a refresh of the whole window", [&] { window.refreshAll(); }},
    };
    // Each refresh rebuilds the tree yet must leave the root collapsed as the user left it. After
    // the button refresh the selection stays as well.
    for (const auto& r : refreshes) {
        r.run();
        EXPECT_FALSE(rootOpen()) << r.refresh;
        if (&r == &refreshes[0]) {
            EXPECT_EQ(window.selectedKey(), QStringLiteral("RootI001"));
        }
    }
    window.ok();
    window.beforeShow();  // shown again: a new tree, its root open
    window.show();
    EXPECT_TRUE(rootOpen());
}

TEST_F(BookmarkTest, StatusPanelAndCheckBoxAtTheDesignedSize)
{
    ScriptedPrompts prompts;
    BookmarkWindow window(store.get(), QStringLiteral("/nonexistent/ZelBook.htm"));
    window.beforeShow();
    window.show();
    ASSERT_EQ(window.size(), QSize(6216 / 15, 6576 / 15));  // the designed client area
    Pump::run();
    LinkPanel* panel = window.linkPanel();
    ASSERT_TRUE(panel->created());
    EXPECT_EQ(panel->width() * 15, 600);
    EXPECT_EQ(panel->toolTip(), QStringLiteral("Open URL in new browser"));
    // The globe is drawn on the panel.
    const QImage shot = panel->grab().toImage();
    int globe = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (const QColor c = shot.pixelColor(x, y); c.blue() > c.red() + 80) ++globe;
    EXPECT_GT(globe, 40);
    // The check box's caption is whole: it wraps into the width it has and gets the lines' height.
    QCheckBox* box = window.alsoLoad();
    EXPECT_EQ(box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
              QStringLiteral("&When open bookmark in browser, load the original zelmarin in player too."));
    // The caption wraps to fit the box's width. The box is at least as tall as the wrapped lines
    // need and ends within the window.
    EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
    EXPECT_GE(box->height(), box->sizeHint().height());
    EXPECT_LE(box->geometry().right(), window.width());
}

TEST(WrappingCheckBoxTest, CaptionsWrapAtWords)
{
    // Every character measures 10 pixels, so a line fits when its length times 10 is within the
    // width.
    const auto measure = [](const QString& s) { return int(s.size()) * 10; };
    const struct {
        const char* text;
        int width;
        QStringList lines;
    } cases[] = {
        {"one two three", 130, {"one two three"}},
        {"one two three", 129, {"one two", "three"}},
        {"one two three", 70, {"one two", "three"}},
        {"one two three", 69, {"one", "two", "three"}},
        {"unbreakable word", 50, {"unbreakable", "word"}},  // a long word stands alone
        {"  spaced   out  ", 100, {"spaced out"}},
        {"", 100, {}},
    };
    // At 10 pixels a character, "one two three" is 130 wide, so it fits at 130 but not at 129.
    // "one two" is 70, so at 69 each word gets its own line. Runs of spaces collapse, and empty
    // text gives no lines.
    for (const auto& c : cases)
        EXPECT_EQ(WrappingCheckBox::wrap(QString::fromLatin1(c.text), c.width, measure), c.lines) << c.text << " @" << c.width;
}

TEST_F(BookmarkTest, AllBookmarksSavesIntoAFolderNotYetMadeAndOpensTheFile)
{
    ScriptedPrompts prompts;
    ScriptedPopupMenus menus;
    zmtest::RecordedBrowser browser;
    QTemporaryDir dir;
    // The file lies two folders deep in a temporary directory that does not have them yet, so
    // saving has to create them.
    const QString file = dir.filePath(QStringLiteral("first/start/ZelBook.htm"));
    BookmarkWindow window(store.get(), file);
    window.beforeShow();
    window.selectKey(QStringLiteral("RootF001"));
    menus.choose(6);  // "&Open in New Browser" on a folder: the whole bookmark file
    window.treePopup(QPoint());
    // No prompt may show; if one did, the message prints its text.
    EXPECT_TRUE(prompts.shown().empty()) << prompts.shown().front().text.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    // The recorded browser got exactly one launch: its program followed by the file's fully
    // encoded file URL.
    EXPECT_EQ(browser.launched(), QStringList({browser.program() + QLatin1Char(' ') + QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)}));
}
