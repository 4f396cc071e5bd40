#include "player/shell/FolderList.h"

namespace zm::player {

namespace {
constexpr double kDesignWidth = 2592, kDesignHeight = 288;  // twips
}

FolderList::FolderList(QWidget* parent) : QWidget(parent)
{
    site_ = make<ControlSite>(this);
    if (failed(site_->create(QString::fromLatin1(kComboTextProgId)))) {
        site_.reset();
        return;
    }
    combo_ = site_->control().query<_ComboText>();
    auto sink = EventSink::create([this](DispId id, Args&) {
        if (id == ComboTextEvent::Click && clicked) clicked();
        if (id == ComboTextEvent::Changed && changed) changed();
    });
    events_ = std::make_unique<EventConnection>(site_->control().get(), kComboTextEvents, sink.get());
    if (failed(site_->load(nullptr)) || !combo_) {
        events_.reset();
        combo_.reset();
        site_->close();
        site_.reset();
        return;
    }
    site_->move(0, 0);
}

FolderList::~FolderList()
{
    events_.reset();
    combo_.reset();
    if (site_) site_->close();
}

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
    if (combo_) combo_->SetListIndex(std::int16_t(index));
}

void FolderList::setEntries(const QStringList& entries)
{
    if (!combo_) return;
    combo_->Clear();
    for (const QString& e : entries) combo_->AddItem(e, Variant::missing());
}

QSize FolderList::sizeHint() const
{
    const double tpp = site_ ? site_->twipsPerPixel() : 15;
    return QSize(int(kDesignWidth / tpp), int(kDesignHeight / tpp));
}

void FolderList::resizeEvent(QResizeEvent*)
{
    if (site_) site_->setExtent(width() * site_->twipsPerPixel(), height() * site_->twipsPerPixel());
}

}  // namespace zm::player
