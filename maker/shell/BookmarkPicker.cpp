/*
 * Shows the bookmarks of two bookmark components in a tree and lets the user pick one. RefreshList
 * rebuilds the tree under one root and fills each source's folders recursively. Folders get unique
 * backslash-joined keys in keys_, and bookmarks carry their link as the tag. Presses, clicks and
 * double-clicks set selected_, and choice() gives a name and link only after OK with a bookmark
 * selected.
 */
#include "maker/shell/BookmarkPicker.h"

#include "maker/shell/MakerTexts.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Prompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zm::maker {

namespace {

// Folders deeper than this are not shown (the readers stop earlier).
constexpr int kMaxDepth = 100;

template <class I>
std::vector<ComPtr<I>> itemsOf(ICollection* c)
{
    std::vector<ComPtr<I>> out;
    for (std::int32_t i = 1; c && i <= c->Count(); ++i) {
        Variant v;
        if (succeeded(c->Item(Variant(i), &v)))
            if (auto p = v.asUnknown().query<I>()) out.push_back(p);
    }
    return out;
}

QIcon pictureIcon(int picture)
{
    QStyle* s = QApplication::style();
    switch (picture) {
    case BookmarkPicker::kBookmark: return s->standardIcon(QStyle::SP_FileLinkIcon);
    case BookmarkPicker::kFolder: return s->standardIcon(QStyle::SP_DirIcon);
    case BookmarkPicker::kRoot: return s->standardIcon(QStyle::SP_ComputerIcon);
    // Any other picture, including the two source nodes, gets the network-drive icon.
    default: return s->standardIcon(QStyle::SP_DriveNetIcon);
    }
}

}  // namespace

BookmarkPicker::BookmarkPicker(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bookmark"));
    auto* layout = new QVBoxLayout(this);
    tvTreeView = new QTreeWidget(this);
    tvTreeView->setHeaderHidden(true);
    Text1 = new QLineEdit(this);
    Text1->setReadOnly(true);
    layout->addWidget(tvTreeView, 1);
    layout->addWidget(Text1);
    auto* buttons = new QHBoxLayout;
    Command3 = new QPushButton(QStringLiteral("&Refresh Bookmark List"), this);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(Command3);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] {
        accepted_ = true;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        accepted_ = false;
        reject();
    });
    connect(Command3, &QPushButton::clicked, this, &BookmarkPicker::RefreshList);
    // Every press on the tree, over a node or not, says what is chosen.
    tvTreeView->viewport()->installEventFilter(this);
    // The click comes after the press that the filter has already seen: the press sets the choice,
    // and the click also fills the text box.
    connect(tvTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvTreeView_NodeClick(node); });
    connect(tvTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { tvTreeView_DblClick(); });
}

bool BookmarkPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvTreeView->viewport() && event->type() == QEvent::MouseButtonPress)
        tvTreeView_MouseDown(tvTreeView->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    return QDialog::eventFilter(watched, event);
}

void BookmarkPicker::prepare()
{
    accepted_ = false;
    // The list is read on first use only; later showings keep the tree until Refresh is pressed.
    if (!loaded_) {
        loaded_ = true;
        RefreshList();
    }
}

std::optional<BookmarkPicker::Choice> BookmarkPicker::choice() const
{
    // The source nodes are re-marked with their own pictures, so only real bookmarks qualify.
    if (!accepted_ || !isBookmark(selected_)) return std::nullopt;
    return Choice{selected_->text(0), selected_->data(0, kTagRole).toString()};
}

bool BookmarkPicker::isBookmark(QTreeWidgetItem* node)
{
    return node && node->data(0, kPictureRole).toInt() == kBookmark;
}

void BookmarkPicker::tvTreeView_MouseDown(QTreeWidgetItem* node)
{
    // Only a bookmark can be chosen; a folder under the pointer chooses nothing.
    selected_ = isBookmark(node) ? node : nullptr;
}

void BookmarkPicker::tvTreeView_NodeClick(QTreeWidgetItem* node)
{
    if (isBookmark(node)) {
        Text1->setText(node->data(0, kTagRole).toString());
        selected_ = node;
    } else {
        Text1->clear();
        selected_ = nullptr;
    }
}

void BookmarkPicker::tvTreeView_DblClick()
{
    if (selected_) Command1->click();
}

bool BookmarkPicker::RefreshList()
{
    // Each component is created on first need and tried again on a later refresh while it is still
    // null; a null component is left out.
    if (!netscape_) netscape_ = ClassRegistry::create<_cNetscapeBookmark>(QStringLiteral("Favlist.cNetscapeBookmark"));
    if (!favourites_) favourites_ = ClassRegistry::create<_cIEBookMark>(QStringLiteral("Favlist.cIEBookMark"));
    clearErrorInfo();
    // Everything is cleared before the refresh, so a failed refresh leaves an empty tree and no
    // choice.
    tvTreeView->clear();
    keys_.clear();
    selected_ = nullptr;
    Text1->clear();
    HRESULT r = S_OK;
    // The second source is not refreshed when the first one fails, and the failing call's error
    // information is shown.
    if ((netscape_ && failed(r = netscape_->Refresh())) || (favourites_ && failed(r = favourites_->Refresh()))) {
        const ErrorInfo info = takeErrorInfo(r);
        msgBox(info.description, vbCritical, kAppTitle);
        return false;
    }
    QTreeWidgetItem* root = addNode(nullptr, QStringLiteral("Importable bookmarks"), kRoot);
    setKey(root, QStringLiteral("Importable bookmarks"));
    if (favourites_)
        if (const auto tree = favourites_->BmkFolder())
            FillTreeView(tree.get(), QStringLiteral("Internet Explorer's bookmark"), root)->setData(0, kPictureRole, int(kFavourites));
    if (netscape_)
        if (const auto tree = netscape_->BmkFolder())
            FillTreeView(tree.get(), QStringLiteral("Netscape's bookmark"), root)->setData(0, kPictureRole, int(kNetscape));
    for (QTreeWidgetItemIterator it(tvTreeView); *it; ++it) (*it)->setIcon(0, pictureIcon((*it)->data(0, kPictureRole).toInt()));
    return true;
}

QTreeWidgetItem* BookmarkPicker::addNode(QTreeWidgetItem* parent, const QString& text, int picture)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvTreeView);
    node->setText(0, text);
    node->setData(0, kPictureRole, picture);
    if (parent) parent->setExpanded(true);
    return node;
}

void BookmarkPicker::setKey(QTreeWidgetItem* node, const QString& key)
{
    node->setData(0, kKeyRole, key);
    keys_.insert(key, node);
}

QTreeWidgetItem* BookmarkPicker::FillTreeView(_cBmkFolder* folder, const QString& text, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* node = addNode(parent, text, kBookmark);
    // Under the root this gives "Importable bookmarks", a backslash, then the source's text.
    setKey(node, parent ? parent->data(0, kKeyRole).toString() + QLatin1Char('\\') + text : text);
    FillANode(node, folder, 0);
    return node;
}

void BookmarkPicker::FillANode(QTreeWidgetItem* node, _cBmkFolder* folder, int depth)
{
    // Depth is 0 at the source node, so a folder created in the call at depth 100 is shown but
    // left empty.
    if (depth > kMaxDepth) return;
    const QString key = node->data(0, kKeyRole).toString();
    for (const auto& sub : itemsOf<_cBmkFolder>(folder->SubFolders().get())) {
        QString candidate = sub->Name();
        // Duplicate folder names get a counter: when NodeKeyExists reports key\News as taken, the
        // next candidates are News(2), News(3) and so on.
        for (int n = 2; NodeKeyExists(key + QLatin1Char('\\') + candidate); ++n) candidate = sub->Name() + QStringLiteral("(%1)").arg(n);
        QTreeWidgetItem* child = addNode(node, candidate, kFolder);
        setKey(child, key + QLatin1Char('\\') + candidate);
        child->setData(0, kTagRole, QString());
        FillANode(child, sub.get(), depth + 1);
    }
    for (const auto& item : itemsOf<_cBmkItem>(folder->bmkItems().get())) {
        QTreeWidgetItem* child = addNode(node, item->Description(), kBookmark);
        // Bookmarks get no key, so bookmarks with the same name stay side by side. The link
        // becomes the tag that the text box and choice() show.
        child->setData(0, kTagRole, item->Link());
    }
}

}  // namespace zm::maker
