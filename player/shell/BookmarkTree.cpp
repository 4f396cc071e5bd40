/*
 * Keeps the bookmark rules apart from the widgets. Every query and change goes through keys that
 * BookmarkKeys resolves against the store's root folder at the moment of the call, so a key holds
 * only until the next removal or move. build and folderList read the store into plain nodes, while
 * addBookmark, newFolder, remove, rename and drop change the store in place and leave rebuilding
 * the view to the caller. The static checks deleteEnabled, dropRefused and autoScrollStep compare
 * key prefixes or ticks and touch no store object.
 */
#include "player/shell/BookmarkTree.h"

#include "platform/automation/ClassRegistry.h"
#include "player/shell/BookmarkKeys.h"
#include "platform/system/BrowserHandoff.h"

namespace zm::player {

namespace {

int count(ICollection* c) { return c ? c->Count() : 0; }

template <class T>
ComPtr<T> at(ICollection* c, int i)
{
    // Same rules as BookmarkKeys' lookup: 1-based, and null on a missing collection, an
    // out-of-range position or a failed Item.
    Variant v;
    if (!c || i < 1 || i > c->Count() || failed(c->Item(Variant(std::int32_t(i)), &v))) return {};
    return v.asObject().query<T>();
}

void append(ICollection* c, IDispatch* object) { c->Add(Variant(ComPtr<IDispatch>(object))); }

// The position in the last group: "RootF001I007" gives 7, the index handed to the collection's
// Remove.
int lastIndex(const QString& key) { return key.right(3).toInt(); }

void fill(_cPlayBmkFolder* f, BookmarkTree::Node& node)
{
    const auto subs = f->SubFolders();
    // Capped at 999 because a child past that has no three-digit key: of 1200 bookmarks only I001
    // to I999 are shown. An entry that cannot be read is skipped, but its number is still used up,
    // so each key stays equal to its store position.
    for (int i = 1; i <= std::min(count(subs.get()), BookmarkKeys::kMaxPosition); ++i) {
        const auto sub = at<_cPlayBmkFolder>(subs.get(), i);
        if (!sub) continue;
        BookmarkTree::Node child{*BookmarkKeys::childKey(node.key, QLatin1Char('F'), i), sub->Name(), true, sub->Expanded(), {}};
        fill(sub.get(), child);
        node.children.push_back(std::move(child));
    }
    const auto items = f->bmkItems();
    for (int i = 1; i <= std::min(count(items.get()), BookmarkKeys::kMaxPosition); ++i)
        if (const auto item = at<_cPlayBmkItem>(items.get(), i))
            node.children.push_back({*BookmarkKeys::childKey(node.key, QLatin1Char('I'), i), item->zmf_ObjName(), false, false, {}});
}

void listFolders(const BookmarkTree::Node& node, const QString& prefix, QStringList& texts, QStringList* keys)
{
    for (const auto& child : node.children) {
        if (!child.folder) continue;
        texts << prefix + child.text;
        if (keys) *keys << child.key;
        // Each level down adds four blanks in front: children of the root get four, their children
        // eight.
        listFolders(child, QStringLiteral("    ") + prefix, texts, keys);
    }
}

// Builds a fresh store object carrying the same five fields, so a moved bookmark arrives in its
// new folder as a new entry; null when the class cannot be created.
ComPtr<_cPlayBmkItem> copyItem(_cPlayBmkItem* from)
{
    auto item = ClassRegistry::create<_cPlayBmkItem>(QStringLiteral("Favlist.cPlayBmkItem"));
    if (!item) return {};
    item->SetDescription(from->Description());
    item->Setzmf_Name(from->zmf_Name());
    item->Setzmf_ObjName(from->zmf_ObjName());
    item->Setzmf_Position(from->zmf_Position());
    item->SetLink(from->Link());
    return item;
}

bool isEmpty(_cPlayBmkFolder* f) { return count(f->SubFolders().get()) == 0 && count(f->bmkItems().get()) == 0; }

}  // namespace

BookmarkTree::Node BookmarkTree::build() const
{
    // Even without a root folder in the store the caller gets an open root node keyed "Root" with
    // no children.
    Node root{QStringLiteral("Root"), QString(), true, true, {}};
    const auto f = store_->BmkFolder();
    if (!f) return root;
    root.text = f->Name();
    root.expanded = f->Expanded();
    fill(f.get(), root);
    return root;
}

ComPtr<_cPlayBmkFolder> BookmarkTree::folder(const QString& key) const { return BookmarkKeys::folderOfKey(store_->BmkFolder().get(), key); }

ComPtr<_cPlayBmkItem> BookmarkTree::item(const QString& key) const { return BookmarkKeys::itemOfKey(store_->BmkFolder().get(), key); }

BookmarkTree::AddResult BookmarkTree::addBookmark(const QString& zmfName, const QString& objName, const QString& description,
                                                  const QString& url, std::int32_t position)
{
    // The new item is built first, its link set through pathToFileUrl, because the duplicate test
    // below reads the link back from it.
    auto item = ClassRegistry::create<_cPlayBmkItem>(QStringLiteral("Favlist.cPlayBmkItem"));
    if (!item) return AddResult::Inconsistent;
    item->SetDescription(description);
    item->Setzmf_Name(zmfName);
    item->Setzmf_ObjName(objName);
    item->Setzmf_Position(position);
    item->SetLink(BrowserHandoff::pathToFileUrl(url));
    const auto current = store_->CurrentFolder();
    // The store keeps both a current folder object and its key; both must still name the same
    // folder, since after a move or removal the key may point elsewhere.
    if (!current || !sameObject(current, folder(store_->CurrentFolderKey()))) return AddResult::Inconsistent;
    const auto items = current->bmkItems();
    for (int i = 1; i <= count(items.get()); ++i) {
        const auto other = at<_cPlayBmkItem>(items.get(), i);
        if (other && other->Link() == item->Link() && other->zmf_Name() == item->zmf_Name() && other->zmf_ObjName() == item->zmf_ObjName())
            return AddResult::Duplicate;
    }
    // Checked after the duplicate test, so a full folder still reports an existing bookmark as
    // Duplicate.
    if (count(items.get()) >= BookmarkKeys::kMaxPosition) return AddResult::Full;
    append(items.get(), item.get());
    current->SetExpanded(true);
    return AddResult::Added;
}

QString BookmarkTree::newFolder(const QString& targetKey, QString* name)
{
    QString key = targetKey.isEmpty() ? QStringLiteral("Root") : targetKey;
    // A bookmark key names its folder once the last four characters go: "RootF001I003" becomes
    // "RootF001".
    if (BookmarkKeys::isBookmarkKey(key)) key.chop(4);
    const auto holder = folder(key);
    if (!holder) return {};
    const auto subs = holder->SubFolders();
    // The new folder is appended last, so its key uses count + 1: with three subfolders it becomes
    // ...F004, and with 999 already there childKey refuses and nothing is created.
    const auto position = BookmarkKeys::childKey(key, QLatin1Char('F'), count(subs.get()) + 1);
    if (!position) return {};
    // The first free name among the folder's children, bookmarks included.
    QStringList taken;
    const auto items = holder->bmkItems();
    for (int i = 1; i <= count(subs.get()); ++i)
        if (auto f = at<_cPlayBmkFolder>(subs.get(), i)) taken << f->Name().trimmed();
    for (int i = 1; i <= count(items.get()); ++i)
        if (auto it = at<_cPlayBmkItem>(items.get(), i)) taken << it->zmf_ObjName().trimmed();
    int n = 1;
    while (taken.contains(QStringLiteral("NewFolder%1").arg(n))) ++n;
    auto created = ClassRegistry::create<_cPlayBmkFolder>(QStringLiteral("Favlist.cPlayBmkFolder"));
    if (!created) return {};
    created->SetName(QStringLiteral("NewFolder%1").arg(n));
    created->SetExpanded(true);
    created->SetParent(holder.get());
    append(subs.get(), created.get());
    if (name) *name = created->Name();
    return *position;
}

bool BookmarkTree::remove(const QString& key)
{
    // A key shorter than eight characters has no group below the root to remove.
    if (key == QLatin1String("Root") || key.size() < 8) return false;
    const bool isFolder = BookmarkKeys::isFolderKey(key);
    // A folder is removed from its parent's SubFolders, while for a bookmark key folderOfKey
    // already returns the holding folder. The second check makes sure the named entry exists
    // before a position is removed.
    ComPtr<_cPlayBmkFolder> holder = isFolder ? folder(key.left(key.size() - 4)) : folder(key);
    if (!holder || (isFolder ? !folder(key) : !item(key))) return false;
    const auto list = isFolder ? holder->SubFolders() : holder->bmkItems();
    if (failed(list->Remove(Variant(std::int32_t(lastIndex(key)))))) return false;
    if (isEmpty(holder.get())) holder->SetExpanded(false);
    return true;
}

bool BookmarkTree::rename(const QString& key, const QString& label)
{
    if (BookmarkKeys::isFolderKey(key)) {
        const auto f = folder(key);
        if (f) f->SetName(label);
        return bool(f);
    }
    const auto it = item(key);
    if (it) it->Setzmf_ObjName(label);
    return bool(it);
}

bool BookmarkTree::deleteEnabled(const QString& selectedKey, const QString& currentFolderKey)
{
    // Prefix test: with the folder for new bookmarks at "RootF001F002", both "RootF001" and
    // "RootF001F002" are refused, while "RootF002" is allowed.
    return !selectedKey.isEmpty() && selectedKey != QLatin1String("Root") && !currentFolderKey.startsWith(selectedKey);
}

bool BookmarkTree::dropRefused(const QString& source, const QString& target, const QString& currentFolderKey)
{
    if (source.isEmpty() || target.isEmpty()) return true;
    if (target.startsWith(source)) return true;                                           // into itself or its subtree
    if (source.size() == target.size() + 4 && source.startsWith(target)) return true;    // already there
    return currentFolderKey.startsWith(source);                                           // would move the folder for new bookmarks
}

BookmarkTree::ScrollStep BookmarkTree::autoScrollStep(int y, int height, std::uint32_t now, std::uint32_t& lastTick)
{
    constexpr std::uint32_t kInterval = 300;
    constexpr int kMargin = 15;
    // With lastTick at 4294967200 and now at 100 the difference is 196, still too soon.
    if (now - lastTick < kInterval) return ScrollStep::None;  // unsigned: the tick may wrap
    // lastTick moves on whenever the interval has passed, even with the pointer away from both
    // edges, so the first step after entering a margin may come up to 300 ms later.
    lastTick = now;
    if (y < kMargin) return ScrollStep::Up;
    // With a height of 200, y = 10 steps up, y = 190 steps down and y = 185 does neither.
    if (y > height - kMargin) return ScrollStep::Down;
    return ScrollStep::None;
}

bool BookmarkTree::drop(const QString& source, const QString& target, bool copy)
{
    if (dropRefused(source, target, store_->CurrentFolderKey())) return false;
    const auto destination = folder(target);  // resolved before anything is taken out
    if (!destination) return false;
    if (BookmarkKeys::isBookmarkKey(source)) {
        const auto from = folder(source);
        const auto dragged = item(source);
        if (!from || !dragged || count(destination->bmkItems().get()) >= BookmarkKeys::kMaxPosition) return false;
        // The copy is made before the original is removed, so a failed copy leaves the tree
        // untouched; for a move, the position taken from the source key still matches because
        // nothing has been removed yet.
        const auto copied = copyItem(dragged.get());
        if (!copied) return false;
        if (!copy) {
            from->bmkItems()->Remove(Variant(std::int32_t(lastIndex(source))));
            if (isEmpty(from.get())) from->SetExpanded(false);
        }
        append(destination->bmkItems().get(), copied.get());
        if (count(destination->bmkItems().get()) == 1) destination->SetExpanded(true);
        return true;
    }
    const auto dragged = folder(source);
    const auto parent = dragged ? dragged->Parent() : ComPtr<_cPlayBmkFolder>();
    if (!parent || count(destination->SubFolders().get()) >= BookmarkKeys::kMaxPosition) return false;
    ComPtr<_cPlayBmkFolder> copied;
    // DupFolder yields a separate copy of the whole subtree, which is re-parented under the
    // destination after the original leaves its parent.
    if (failed(dragged->DupFolder(copied)) || !copied) return false;
    if (!copy) {
        parent->SubFolders()->Remove(Variant(std::int32_t(lastIndex(source))));
        if (isEmpty(parent.get())) parent->SetExpanded(false);
    }
    copied->SetParent(destination.get());
    append(destination->SubFolders().get(), copied.get());
    if (count(destination->SubFolders().get()) == 1) destination->SetExpanded(true);
    return true;
}

QStringList BookmarkTree::folderList(QStringList* keys) const
{
    const Node root = build();
    // The root comes first with no indent and keys[0] is "Root", so list indexes and keys stay
    // aligned.
    QStringList texts{root.text};
    if (keys) *keys = QStringList{root.key};
    listFolders(root, QStringLiteral("    "), texts, keys);
    return texts;
}

}  // namespace zm::player
