/*
 * Puts BookmarkTree's rules on screen and edits the shared store through them. Each action saves
 * the open folders into the store, asks model_ to change the store, then rebuilds the tree widget
 * from build() and, when folders changed, the folder list. Nodes carry their positional key under
 * kKeyRole, and the handlers read the key back from there. beforeShow takes a deep copy of the
 * root folder as backup_, which Cancel or the close box puts back, with changed_ deciding whether
 * to ask first; filling_ keeps the folder list's change callback quiet while the code itself sets
 * the list.
 */
#include "player/shell/BookmarkWindow.h"

#include "platform/system/Prompts.h"
#include "platform/ui/PopupMenus.h"
#include "platform/ui/Pushpad.h"
#include "player/shell/BookmarkKeys.h"
#include "player/shell/FolderList.h"
#include "player/shell/LinkPanel.h"
#include "player/shell/PlayerTexts.h"
#include "player/shell/WrappingCheckBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <chrono>

namespace zm::player {

namespace {
// Role under which every tree node keeps its bookmark key; selection, drag data and the handlers
// read keys from it.
constexpr int kKeyRole = Qt::UserRole;
constexpr const char* kBookmarkTitle = "Zelmarin Player Bookmark";

// Milliseconds of the monotonic clock, wrapping at 32 bits like a system tick count.
std::uint32_t tickCount()
{
    using namespace std::chrono;
    // Truncating to 32 bits lets the count wrap, which autoScrollStep's unsigned difference
    // tolerates.
    return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

// The tree with its own drag and drop: the dragged node's key travels as text; the rules are
// BookmarkTree's.
class BookmarkTreeView : public QTreeWidget {
public:
    explicit BookmarkTreeView(BookmarkWindow* owner) : QTreeWidget(owner), owner_(owner)
    {
        setHeaderHidden(true);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        // The pointer may rest near an edge: keep stepping while the drag stays over the tree.
        scrollTimer_.setInterval(50);
        // Each timeout reuses the last position seen in dragMoveEvent; autoScrollStep still allows
        // at most one row every 300 ms.
        connect(&scrollTimer_, &QTimer::timeout, this, [this] { autoScroll(dragPos_, tickCount()); });
    }

    QString targetKey(const QPoint& pos) const
    {
        QTreeWidgetItem* at = itemAt(pos);
        // No node under the pointer gives an empty target, which dropRefused always refuses.
        if (!at) return {};
        const QString key = at->data(0, kKeyRole).toString();
        return BookmarkKeys::isBookmarkKey(key) ? key.left(key.size() - 4) : key;  // an item stands for its folder
    }

    // One row up or down from the row at the pointer's height, when the tree's rules say so at `tick`.
    void autoScroll(const QPoint& pos, std::uint32_t tick)
    {
        const auto step = BookmarkTree::autoScrollStep(pos.y(), viewport()->height(), tick, lastScrollTick_);
        if (step == BookmarkTree::ScrollStep::None) return;
        // The row is looked up at the left edge so only the pointer's height counts; below the
        // last row there is none and nothing scrolls.
        QTreeWidgetItem* at = itemAt(QPoint(0, pos.y()));
        QTreeWidgetItem* next = !at ? nullptr : step == BookmarkTree::ScrollStep::Up ? itemAbove(at) : itemBelow(at);
        if (next) scrollToItem(next);
    }

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        auto* data = new QMimeData;
        // Only the first selected node's key travels; dragMoveEvent and dropEvent read it back as
        // the source key.
        if (!items.isEmpty()) data->setText(items.first()->data(0, kKeyRole).toString());
        return data;
    }
    QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // Drags from other widgets or without text are turned away, so a source key comes from
        // this view.
        if (e->source() == this && e->mimeData()->hasText()) e->acceptProposedAction();
        else e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        dragPos_ = e->position().toPoint();
        autoScroll(dragPos_, tickCount());
        scrollTimer_.start();
        const QString source = e->mimeData()->text();
        const QString target = targetKey(e->position().toPoint());
        // Copy shows exactly when the drop will copy: with Ctrl.
        const bool copy = e->modifiers() & Qt::ControlModifier;
        // Refused drops are ignored so the cursor shows no drop; the same check runs again inside
        // BookmarkTree::drop.
        if (e->source() != this || BookmarkTree::dropRefused(source, target, owner_->storeKey())) {
            e->ignore();
            return;
        }
        e->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        e->accept();
    }
    void dragLeaveEvent(QDragLeaveEvent* e) override
    {
        scrollTimer_.stop();
        QTreeWidget::dragLeaveEvent(e);
    }
    void dropEvent(QDropEvent* e) override
    {
        scrollTimer_.stop();
        if (e->source() != this) return e->ignore();
        const bool copy = e->modifiers() & Qt::ControlModifier;
        owner_->dropOn(e->mimeData()->text(), targetKey(e->position().toPoint()), copy);
        // A MoveAction left on the event would let the view remove the dragged rows itself once
        // the drag ends.
        e->setDropAction(Qt::IgnoreAction);  // the tree is rebuilt from the store, not moved by the view
        e->accept();
    }
    // A right click leaves the selection where it is: the tree menu acts on the selected node.
    void mousePressEvent(QMouseEvent* e) override
    {
        // Without the base class the press neither selects nor moves the current item; the context
        // menu still arrives through customContextMenuRequested.
        if (e->button() == Qt::RightButton) return e->accept();
        QTreeWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::RightButton) return e->accept();
        QTreeWidget::mouseReleaseEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Delete and Insert act only while the matching button is enabled, so the keys follow the
        // same rules as the buttons.
        if (e->key() == Qt::Key_Delete) return owner_->button(QStringLiteral("&Delete"))->isEnabled() ? owner_->deleteSelected() : void();
        if (e->key() == Qt::Key_Insert) return owner_->button(QStringLiteral("&New Folder"))->isEnabled() ? owner_->newFolder() : void();
        QTreeWidget::keyPressEvent(e);
    }

private:
    BookmarkWindow* owner_;
    QTimer scrollTimer_;
    QPoint dragPos_;
    std::uint32_t lastScrollTick_ = 0;
};

BookmarkWindow::BookmarkWindow(_cPlayBookmark* store, QString bookmarkFile, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(store), model_(store), bookmarkFile_(std::move(bookmarkFile))
{
    setWindowTitle(QStringLiteral("Zelmarin Bookmarks"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Add new bookmark to this folder:")));
    folders_ = new FolderList;
    top->addWidget(folders_, 1);
    check2_ = new WrappingCheckBox(QStringLiteral("&When open bookmark in browser, load the original zelmarin in player too."));
    auto* all = new Pushpad;
    all->setText(QStringLiteral("All Bookmarks"));
    all->setToolTip(QStringLiteral("Open bookmark file in new browser"));
    connect(all, &Pushpad::pushpadClicked, this, &BookmarkWindow::allBookmarks);
    tree_ = new BookmarkTreeView(this);
    auto* buttons = new QVBoxLayout;
    // button() finds buttons by these exact captions, menus and key handlers included, so a
    // caption changed here has to change at each of those calls too.
    const std::pair<const char*, void (BookmarkWindow::*)()> handlers[] = {
        {"&OK", &BookmarkWindow::ok},           {"&Cancel", &BookmarkWindow::cancel}, {"&Open URL", &BookmarkWindow::openUrl},
        {"&New Folder", &BookmarkWindow::newFolder}, {"&Rename", &BookmarkWindow::renameSelected},
        {"&Delete", &BookmarkWindow::deleteSelected}, {"R&efresh", &BookmarkWindow::refreshButton},
    };
    for (const auto& [caption, handler] : handlers) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        buttons_ << b;
    }
    buttons_.first()->setDefault(true);
    buttons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(tree_, 1);
    middle->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Description")));
    description_ = new QLineEdit;
    description_->setReadOnly(true);
    bottom->addWidget(description_, 1);
    link_ = new QLabel;
    link_->setToolTip(QStringLiteral("URL link of the object in bookmark"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(check2_);
    layout->addWidget(all, 0, Qt::AlignLeft);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    linkPanel_ = new LinkPanel;
    linkPanel_->clicked = [this] { openInNewBrowser(); };
    auto* status = new QHBoxLayout;
    status->addWidget(linkPanel_);
    status->addWidget(link_, 1);
    layout->addLayout(status);
    resize(6216 / 15, 6576 / 15);
    setMinimumSize(4200 / 15, 4860 / 15);

    // Also fires when the code sets the list index; folderChosen ignores those calls while
    // filling_ is set.
    folders_->changed = [this] { folderChosen(folders_->listIndex()); };
    // Selection changes from the user update link, description and buttons; refreshList blocks
    // this signal while rebuilding.
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &BookmarkWindow::nodeClicked);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && BookmarkKeys::isBookmarkKey(item->data(0, kKeyRole).toString())) openUrl();
    });
    // Fires after an inline edit; refreshList blocks it, so setting the labels during a rebuild
    // renames nothing.
    connect(tree_, &QTreeWidget::itemChanged, this, &BookmarkWindow::labelEdited);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (tree_->itemAt(pos)) treePopup(tree_->viewport()->mapToGlobal(pos));  // for the selected node
    });
    link_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(link_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { urlPopup(link_->mapToGlobal(pos)); });
}

void BookmarkWindow::treePopup(const QPoint& globalPos)
{
    const bool isItem = BookmarkKeys::isBookmarkKey(selectedKey());
    PopupMenuRequest menu;
    menu.title = QStringLiteral("TreePopup");
    menu.globalPos = globalPos;
    // Positions matter: the switch below answers by index, separators counted, and entry 7 exists
    // only when a bookmark is selected.
    menu.items = {{QStringLiteral("&Add to This Folder")},
                  {QString(), true},
                  {QStringLiteral("&New Folder"), false, button(QStringLiteral("&New Folder"))->isEnabled()},
                  {QStringLiteral("&Delete"), false, button(QStringLiteral("&Delete"))->isEnabled()},
                  {QStringLiteral("&Rename"), false, button(QStringLiteral("&Rename"))->isEnabled()},
                  {QString(), true},
                  {QStringLiteral("&Open in New Browser")}};
    if (isItem) menu.items.push_back({QStringLiteral("&Open in Current Browser")});
    switch (PopupMenus::current().popup(menu)) {
    case 0: addToThisFolder(); break;
    case 2: newFolder(); break;
    case 3: deleteSelected(); break;
    case 4: renameSelected(); break;
    // Entry 6 opens the selected bookmark's link, or for a folder the whole bookmark file after
    // saving it.
    case 6: isItem ? openInNewBrowser() : allBookmarks(); break;
    case 7: openUrl(); break;
    default: break;
    }
}

void BookmarkWindow::urlPopup(const QPoint& globalPos)
{
    // Every entry but the separator is disabled when no link is shown.
    const bool any = !link_->text().isEmpty();
    PopupMenuRequest menu;
    menu.title = QStringLiteral("URLPopup");
    menu.globalPos = globalPos;
    menu.items = {{QStringLiteral("&Copy"), false, any}, {QString(), true}, {QStringLiteral("&Open In Current Browser"), false, any},
                  {QStringLiteral("O&pen In New Browser"), false, any}};
    switch (PopupMenus::current().popup(menu)) {
    case 0: QApplication::clipboard()->setText(link_->text()); break;
    case 2: openUrl(); break;
    case 3: openInNewBrowser(); break;
    default: break;
    }
}

void BookmarkWindow::addToThisFolder()
{
    QString key = selectedKey();
    if (key.isEmpty()) return;
    // A bookmark stands for its folder, as for a drag target.
    if (BookmarkKeys::isBookmarkKey(key)) key.chop(4);
    store_->SetCurrentFolderKey(key);
    store_->SetCurrentFolder(model_.folder(key).get());
    // The list is moved to match with filling_ set, so any change callback it triggers is ignored
    // by folderChosen; changed_ is raised here only when the list index actually moves.
    const int index = folderKeys_.indexOf(key);
    if (index >= 0 && index != folders_->listIndex()) {
        filling_ = true;
        folders_->setListIndex(index);
        filling_ = false;
        changed_ = true;
    }
    updateButtons();
}

void BookmarkWindow::openInNewBrowser()
{
    // Without a shown link nothing opens and the player is not told either.
    if (link_->text().isEmpty()) return;
    handoff_.openInDefaultBrowser(link_->text());
    goToSelectedBookmark();
}

QString BookmarkWindow::storeKey() const { return store_->CurrentFolderKey(); }

QTreeWidget* BookmarkWindow::tree() const { return tree_; }

// Runs the view's scroll step with a caller-given tick instead of the clock.
void BookmarkWindow::dragOverScroll(const QPoint& viewportPos, std::uint32_t tick) { tree_->autoScroll(viewportPos, tick); }

// Linear search by caption; nullptr when no button matches.
QPushButton* BookmarkWindow::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

QString BookmarkWindow::linkShown() const { return link_->text(); }
QString BookmarkWindow::descriptionShown() const { return description_->text(); }

QString BookmarkWindow::selectedKey() const
{
    const auto items = tree_->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(0, kKeyRole).toString();
}

void BookmarkWindow::selectKey(const QString& key)
{
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) {
            tree_->setCurrentItem(*it);
            tree_->scrollToItem(*it);
            return;
        }
}

void BookmarkWindow::saveExpansionState()
{
    // Must run before each change to the store: the node keys are positional and match the store
    // only until something is added, moved or removed, and build() takes each folder's open state
    // from the store.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const QString key = (*it)->data(0, kKeyRole).toString();
        if (BookmarkKeys::isFolderKey(key))
            if (const auto f = model_.folder(key)) f->SetExpanded((*it)->isExpanded());
    }
}

void BookmarkWindow::refreshList()
{
    const QString selected = selectedKey();
    // The root node outlives a refresh as it is: what the user opened or closed stays. A new
    // root node is opened.
    QTreeWidgetItem* oldRoot = tree_->topLevelItemCount() > 0 ? tree_->topLevelItem(0) : nullptr;
    // With no old root, as after beforeShow clears a hidden window, the root comes back open.
    const bool rootExpanded = !oldRoot || oldRoot->isExpanded();
    // Blocked until the end, reselect included: no itemChanged rename and no selection handler
    // runs while nodes are created, so callers update link and buttons themselves.
    const QSignalBlocker block(tree_);
    tree_->clear();
    const std::function<void(const BookmarkTree::Node&, QTreeWidgetItem*)> add = [&](const BookmarkTree::Node& n, QTreeWidgetItem* parent) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, n.text);
        item->setData(0, kKeyRole, n.key);
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | (n.folder ? Qt::ItemIsDropEnabled : Qt::NoItemFlags));
        item->setIcon(0, style()->standardIcon(n.folder ? QStyle::SP_DirIcon : QStyle::SP_FileLinkIcon));
        for (const auto& c : n.children) add(c, item);
        // Expanded after its children exist; the root keeps the view's state, the others take the
        // store's flag.
        item->setExpanded(n.key == QLatin1String("Root") ? rootExpanded : n.expanded);
    };
    add(model_.build(), nullptr);
    reselect(selected);
}

void BookmarkWindow::reselect(const QString& key)
{
    // Selected again where it was, without opening the folders above it.
    const bool autoScroll = tree_->hasAutoScroll();
    tree_->setAutoScroll(false);
    // An empty or vanished key, such as that of a removed node, leaves nothing selected.
    for (QTreeWidgetItemIterator it(tree_); *it && !key.isEmpty(); ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) {
            tree_->setCurrentItem(*it);
            break;
        }
    tree_->setAutoScroll(autoScroll);
}

void BookmarkWindow::refreshFolderList()
{
    filling_ = true;
    folders_->setEntries({});
    // With no current folder yet, the root becomes the folder for new bookmarks.
    if (store_->CurrentFolderKey().isEmpty()) {
        store_->SetCurrentFolderKey(QStringLiteral("Root"));
        store_->SetCurrentFolder(model_.folder(QStringLiteral("Root")).get());
    }
    folders_->setEntries(model_.folderList(&folderKeys_));
    // A current key missing from the list falls back to the root entry at index 0.
    folders_->setListIndex(std::max<int>(0, folderKeys_.indexOf(store_->CurrentFolderKey())));
    filling_ = false;
}

void BookmarkWindow::folderChosen(int index)
{
    // Ignores list changes made by the code and indexes outside the key list.
    if (filling_ || index < 0 || index >= folderKeys_.size()) return;
    const QString key = folderKeys_[index];
    // Picking the folder that already is current, with its object still matching, changes nothing
    // and raises no changed_.
    if (key == store_->CurrentFolderKey() && sameObject(store_->CurrentFolder(), model_.folder(key))) return;
    store_->SetCurrentFolderKey(key);
    store_->SetCurrentFolder(model_.folder(key).get());
    selectKey(key);
    updateButtons();
    changed_ = true;
}

void BookmarkWindow::updateButtons()
{
    const QString key = selectedKey();
    button(QStringLiteral("&Delete"))->setEnabled(BookmarkTree::deleteEnabled(key, store_->CurrentFolderKey()));
    // New Folder and Rename need only a selection; Open URL and the link panel need a shown link.
    button(QStringLiteral("&New Folder"))->setEnabled(!key.isEmpty());
    button(QStringLiteral("&Rename"))->setEnabled(!key.isEmpty());
    const bool urlShown = !link_->text().isEmpty();
    linkPanel_->setActive(urlShown);
    button(QStringLiteral("&Open URL"))->setEnabled(urlShown);
}

void BookmarkWindow::nodeClicked()
{
    const QString key = selectedKey();
    if (BookmarkKeys::isBookmarkKey(key)) {
        if (const auto item = model_.item(key)) {
            // Only a bookmark fills link and description; a folder only clears the link.
            link_->setText(item->Link());
            description_->setText(item->Description());
        }
    } else {
        link_->clear();
    }
    updateButtons();
}

void BookmarkWindow::refreshAll()
{
    // Cleared before rebuilding, since the blocked signals in refreshList would not clear it.
    link_->clear();
    linkPanel_->setActive(false);
    refreshList();
    // The node of the folder for new bookmarks becomes the selection.
    if (const auto current = store_->CurrentFolderKey(); !current.isEmpty()) selectKey(current);
    refreshFolderList();
    updateButtons();
}

void BookmarkWindow::beforeShow()
{
    // The root folder is always shown open when the window appears.
    if (const auto root = store_->BmkFolder()) root->SetExpanded(true);
    // A closed window's nodes went with it: it shows again from a new tree.
    if (!isVisible()) tree_->clear();
    refreshAll();
    backup_.reset();
    // A deep copy of the whole tree as it stands now; cancel puts it back as the store's root.
    if (const auto root = store_->BmkFolder()) root->DupFolder(backup_);
    // Kept with the copy so cancel can point the current folder into the restored tree.
    savedFolderKey_ = store_->CurrentFolderKey();
    changed_ = false;
}

bool BookmarkWindow::addBookmark(const QString& zmfName, const QString& objName, const QString& description, const QString& url,
                                 std::int32_t position)
{
    // Saved first: a successful add makes the view rebuild from the store's flags.
    saveExpansionState();
    switch (model_.addBookmark(zmfName, objName, description, url, position)) {
    case BookmarkTree::AddResult::Added:
        // A hidden window is rebuilt in full by beforeShow, so only a visible one refreshes here.
        if (isVisible()) refreshList();
        changed_ = true;
        return true;
    case BookmarkTree::AddResult::Inconsistent:
        Prompts::current().messageBox(QStringLiteral("Current folder and key not consistent."), vbOKOnly, QString::fromLatin1(kPlayerTitle));
        return false;
    case BookmarkTree::AddResult::Full:
        Prompts::current().messageBox(QStringLiteral("This folder is full: a folder holds at most 999 bookmarks."), vbOKOnly,
                                      QString::fromLatin1(kPlayerTitle));
        return false;
    // A duplicate is refused without a message.
    case BookmarkTree::AddResult::Duplicate: return false;
    }
    return false;
}

void BookmarkWindow::ok()
{
    // Keeping the changes: dropping the copy leaves nothing for a later cancel to restore.
    backup_.reset();
    // Set around close() so closeEvent does not treat this as the close box and run cancel.
    closingByProgram_ = true;
    close();
    closingByProgram_ = false;
}

void BookmarkWindow::cancel()
{
    // The question is asked only after a change; any answer but Yes keeps the window open and the
    // changes in place.
    if (changed_
        && Prompts::current().messageBox(QStringLiteral("Do you really want to discard all the changes made since bookmark window loaded, if any?"),
                                         vbYesNo | vbInformation, QString::fromLatin1(kBookmarkTitle))
               != vbYes)
        return;
    // Without a copy, none taken or already dropped by OK, the store stays as it is.
    if (backup_) {
        store_->SetBmkFolder(backup_.get());
        backup_.reset();
        store_->SetCurrentFolderKey(savedFolderKey_);
        // The folder object is looked up again inside the restored tree, since the earlier object
        // belonged to the edited tree.
        store_->SetCurrentFolder(model_.folder(savedFolderKey_).get());
    }
    changed_ = false;
    closingByProgram_ = true;
    close();
    closingByProgram_ = false;
}

void BookmarkWindow::closeEvent(QCloseEvent* e)
{
    if (!closingByProgram_) cancel();  // the close box is Cancel, question included; it closes either way
    e->accept();
    // closed is an optional callback and runs after every close.
    if (closed) closed();
}

void BookmarkWindow::deleteSelected()
{
    const QString key = selectedKey();
    // Checked again because Delete also arrives here from the menu and the Delete key.
    if (!BookmarkTree::deleteEnabled(key, store_->CurrentFolderKey())) return;
    saveExpansionState();
    if (!model_.remove(key)) return;
    refreshList();
    // nodeClicked is called by hand because the rebuild ran with signals blocked.
    nodeClicked();
    // Only folders appear in the folder list, so deleting a bookmark leaves it alone.
    if (BookmarkKeys::isFolderKey(key)) refreshFolderList();
    updateButtons();
    changed_ = true;
}

void BookmarkWindow::newFolder()
{
    saveExpansionState();
    const QString key = model_.newFolder(selectedKey());
    // An empty key is reported with the full-folder message.
    if (key.isEmpty()) {
        Prompts::current().messageBox(QStringLiteral("This folder is full: a folder holds at most 999 folders."), vbOKOnly,
                                      QString::fromLatin1(kPlayerTitle));
        return;
    }
    refreshList();
    selectKey(key);
    refreshFolderList();
    changed_ = true;
    updateButtons();
    // The new node opens straight into its inline editor so the user can name it.
    renameSelected();
}

void BookmarkWindow::renameSelected()
{
    const auto items = tree_->selectedItems();
    // Committing the editor emits itemChanged, which reaches labelEdited.
    if (!items.isEmpty()) tree_->editItem(items.first());
}

void BookmarkWindow::labelEdited(QTreeWidgetItem* item)
{
    // The store takes the text exactly as edited; a key that resolves to nothing changes nothing.
    if (!model_.rename(item->data(0, kKeyRole).toString(), item->text(0))) return;
    // Refilled after any rename, as folder names appear in the folder list.
    refreshFolderList();
    changed_ = true;
}

void BookmarkWindow::refreshButton()
{
    const QString key = selectedKey();
    saveExpansionState();
    // Rebuilds from the store without changing it, keeping what is open and what is selected.
    refreshList();
    reselect(key);
    updateButtons();
}

bool BookmarkWindow::dropOn(const QString& source, const QString& target, bool copy)
{
    // Saved first, while the node keys still match the store.
    saveExpansionState();
    // Refused or failed drops leave store, tree and changed_ as they were.
    if (!model_.drop(source, target, copy)) return false;
    refreshList();
    refreshFolderList();
    changed_ = true;
    return true;
}

void BookmarkWindow::goToSelectedBookmark()
{
    // The player also goes to the bookmark only when the check box is ticked.
    if (!check2_->isChecked()) return;
    if (const auto item = model_.item(selectedKey())) store_->RaiseGoToBookmark(item.get());
}

void BookmarkWindow::openUrl()
{
    // Does nothing unless a bookmark, not a folder, is selected.
    if (!BookmarkKeys::isBookmarkKey(selectedKey())) return;
    goToSelectedBookmark();
    handoff_.handOff(link_->text());
}

void BookmarkWindow::allBookmarks()
{
    QDir().mkpath(QFileInfo(bookmarkFile_).absolutePath());  // a first start has no folder for it yet
    if (failed(store_->Save(bookmarkFile_))) {
        Prompts::current().messageBox(QStringLiteral("The bookmark file %1 could not be saved.").arg(bookmarkFile_), vbExclamation,
                                      QString::fromLatin1(kPlayerTitle));
        return;
    }
    // After a successful save the saved state becomes the new backup, so Cancel afterwards returns
    // to it and asks no question.
    backup_.reset();
    if (const auto root = store_->BmkFolder()) root->DupFolder(backup_);
    changed_ = false;
    // The browser gets the saved file as a file URL.
    handoff_.openInDefaultBrowser(BrowserHandoff::pathToFileUrl(bookmarkFile_));
}

}  // namespace zm::player
