/*
 * The constructor embeds a ComboText control, keeps its _ComboText interface, and passes the
 * control's Click and Changed events to the clicked and changed callbacks. Every reader and setter
 * goes through that interface and answers empty, zero or -1 when the control was not created.
 */
#include "player/shell/FolderList.h"

namespace zm::player {

FolderList::FolderList(QWidget* parent) : HostedControl(2592, 288, parent)
{
    const auto control = embed(kComboTextProgId, kComboTextEvents, [this](DispId id, Args&) {
        if (id == ComboTextEvent::Click && clicked) clicked();
        if (id == ComboTextEvent::Changed && changed) changed();
    });
    if (control) combo_ = control.query<_ComboText>();
}

FolderList::~FolderList() = default;

int FolderList::count() const { return combo_ ? combo_->ListCount() : 0; }

QString FolderList::text(int index) const
{
    QString out;
    if (combo_) combo_->List(std::int16_t(index), out);
    return out;
}

QStringList FolderList::entries() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out << text(i);
    return out;
}

int FolderList::listIndex() const { return combo_ ? combo_->ListIndex() : -1; }

void FolderList::setListIndex(int index)
{
    // The index is narrowed to 16 bits before it reaches the control, as are the indices passed to
    // List.
    if (combo_) combo_->SetListIndex(std::int16_t(index));
}

void FolderList::setEntries(const QStringList& entries)
{
    if (!combo_) return;
    combo_->Clear();
    for (const QString& e : entries) combo_->AddItem(e, Variant::missing());
}

}  // namespace zm::player
