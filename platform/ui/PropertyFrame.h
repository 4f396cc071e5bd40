#pragma once
// The property frame: the pages of one or more objects as tabs, with OK, Cancel and Apply. Apply
// is enabled while a page is dirty; OK applies the dirty pages and closes, Cancel closes.

#include "platform/ui/PropertyPage.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTabWidget;
class QTimer;

namespace zm {

class PropertyFrame : public QDialog {
public:
    PropertyFrame(QWidget* owner, const QString& caption);
    ~PropertyFrame() override;

    // Makes each page by class identifier (the stock colour and font pages here, every other page
    // through the class registry), hands it the first object and adds its tab. The first page
    // that cannot be made fails the call.
    HRESULT addPages(const std::vector<ComPtr<IUnknown>>& objects, const std::vector<Guid>& pages);
    void addPage(const ComPtr<IPropertyPage>& page, const ComPtr<IUnknown>& object);
    // The frame of the system: shows the pages modally and returns when the user closes it.
    static HRESULT run(QWidget* owner, const QString& caption, const std::vector<ComPtr<IUnknown>>& objects,
                       const std::vector<Guid>& pages);

    // Applies every dirty page, in tab order.
    void applyChanges();
    bool anyDirty() const;
    int pageCount() const { return static_cast<int>(pages_.size()); }
    IPropertyPage* page(int i) const { return pages_.at(static_cast<std::size_t>(i)).get(); }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }
    // Enables Apply by the pages' dirty flags (the frame also checks on its own, ten times a second).
    void updateApply();

private:
    std::vector<ComPtr<IPropertyPage>> pages_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QTimer* watch_ = nullptr;
};

}  // namespace zm
