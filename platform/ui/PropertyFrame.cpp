/*
 * A modal dialog that shows one tab per property page. A 100 ms timer polls the pages' dirty flags
 * to enable Apply. OK applies the dirty pages, then accepts. Pages are kept in pages_ in tab
 * order, and the destructor deactivates them and clears their object.
 */
#include "platform/ui/PropertyFrame.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/ui/StockPages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zm {

PropertyFrame::PropertyFrame(QWidget* owner, const QString& caption) : QDialog(owner)
{
    setWindowTitle(caption);
    setModal(true);
    tabs_ = new QTabWidget(this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    ok_->setDefault(true);
    // Starts disabled; the timer enables it once a page reports dirty.
    apply_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    // Applies before accept(), so exec() returns only after the changes have reached the object.
    connect(ok_, &QPushButton::clicked, this, [this] {
        applyChanges();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { applyChanges(); });
    // Pages need not report dirtiness themselves: the timer checks them ten times a second.
    watch_ = new QTimer(this);
    watch_->setInterval(100);
    connect(watch_, &QTimer::timeout, this, [this] { updateApply(); });
    watch_->start();
}

PropertyFrame::~PropertyFrame()
{
    // Each page is deactivated before its object is cleared.
    for (auto& page : pages_) {
        page->Deactivate();
        page->SetObject(nullptr);
    }
}

HRESULT PropertyFrame::addPages(const std::vector<ComPtr<IUnknown>>& objects, const std::vector<Guid>& pages)
{
    // Only the first object is handed to the pages; with none, each page gets null.
    const ComPtr<IUnknown> first = objects.empty() ? ComPtr<IUnknown>() : objects.front();
    for (const Guid& clsid : pages) {
        // Stock pages come first; the class registry is asked only for identifiers they do not
        // cover.
        ComPtr<IPropertyPage> page = makeStockPage(clsid);
        if (!page) {
            const HRESULT r = ClassRegistry::createObject(clsid.toString(), IPropertyPage::iid, page.put());
            // Returns at once; pages added before the failure stay in the frame.
            if (failed(r)) return r;
        }
        addPage(page, first);
    }
    return S_OK;
}

void PropertyFrame::addPage(const ComPtr<IPropertyPage>& page, const ComPtr<IUnknown>& object)
{
    page->SetObject(object.get());
    QWidget* widget = nullptr;
    // A page whose Activate fails or yields no widget is not kept and gets no tab.
    if (failed(page->Activate(tabs_, &widget)) || !widget) return;
    pages_.push_back(page);
    // The tab's label comes from the page widget's window title.
    tabs_->addTab(widget, widget->windowTitle());
}

HRESULT PropertyFrame::run(QWidget* owner, const QString& caption, const std::vector<ComPtr<IUnknown>>& objects,
                           const std::vector<Guid>& pages)
{
    PropertyFrame frame(owner, caption);
    const HRESULT r = frame.addPages(objects, pages);
    if (failed(r)) return r;
    // Placed at the owner's top-left corner in screen coordinates, or at the screen origin without
    // an owner.
    frame.move(owner ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0));
    // The result is S_OK whether the user chose OK or Cancel.
    frame.exec();
    return S_OK;
}

bool PropertyFrame::anyDirty() const
{
    // Only S_OK counts as dirty; any other result, such as S_FALSE, counts as clean.
    for (const auto& page : pages_)
        if (page->IsPageDirty() == S_OK) return true;
    return false;
}

void PropertyFrame::applyChanges()
{
    for (auto& page : pages_)
        if (page->IsPageDirty() == S_OK) page->Apply();
    // Rechecked at once, so Apply turns off without waiting for the next timer tick.
    updateApply();
}

void PropertyFrame::updateApply() { apply_->setEnabled(anyDirty()); }

}  // namespace zm
