/*
 * Shows and applies the filter's effect choice, start, length and content name through IIPEffect.
 * SetObject fetches the interface and reads the four values into fields. Activate builds the
 * widget and fills it from those fields, Apply parses the widget and writes the values back, and
 * Deactivate rereads the filter. The page is marked dirty only by edits made after Activate has
 * finished filling it.
 */
#include "pipeline/filter/EffectsPropertyPage.h"

#include "pipeline/filter/EffectsPageWidget.h"
#include "platform/system/ProfileStrings.h"
#include "platform/system/Prompts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>

#include <cmath>

namespace zm::pipeline {

EffectsPropertyPage::~EffectsPropertyPage()
{
    // widget_ is a QPointer, so when the parent has already destroyed the widget, data() is null
    // and the delete does nothing.
    delete widget_.data();
}

HRESULT EffectsPropertyPage::SetObject(IUnknown* object)
{
    if (!object) {
        if (!effect_) return E_UNEXPECTED;
        effect_.reset();
        return S_OK;
    }
    ComPtr<IIPEffect> effect;
    if (failed(object->QueryInterface(IIPEffect::iid, effect.put())) || !effect) return E_NOINTERFACE;
    effect_ = effect;
    readFromFilter();
    initialised_ = false;
    return S_OK;
}

void EffectsPropertyPage::readFromFilter()
{
    if (effect_) effect_->get_IPEffect(&effectId_, &start_, &length_, &contentName_);
}

HRESULT EffectsPropertyPage::Activate(QWidget* parent, QWidget** page)
{
    delete widget_.data();
    widget_ = new EffectsPageWidget(parent);
    QObject::connect(widget_, &EffectsPageWidget::changed, widget_, [this] { markDirty(); });
    QObject::connect(widget_, &EffectsPageWidget::browseClicked, widget_, [this] { browse(); });
    showValues();
    initialised_ = true;
    if (page) *page = widget_;
    return S_OK;
}

void EffectsPropertyPage::showValues()
{
    widget_->lengthEdit()->setText(QString::asprintf("%f", length_));
    widget_->startEdit()->setText(QString::asprintf("%f", start_));
    widget_->contentEdit()->setText(contentName_);
    if (QAbstractButton* b = widget_->effects()->button(effectId_)) b->setChecked(true);
}

HRESULT EffectsPropertyPage::Deactivate()
{
    readFromFilter();  // what was typed and not applied is dropped
    delete widget_.data();
    initialised_ = false;
    return S_OK;
}

void EffectsPropertyPage::markDirty()
{
    if (initialised_) dirty_ = true;
}

void EffectsPropertyPage::browse()
{
    FileDialogRequest request;
    request.fileName = contentName_;
    request.filter = QStringLiteral("Zelmarin File(*.zmf)|*.zmf|All File(*.*)|*.*");
    request.defaultExtension = QStringLiteral("zmf");
    if (auto chosen = Prompts::current().openFile(request)) contentName_ = *chosen;
    if (widget_) widget_->contentEdit()->setText(contentName_);
}

// Example: "1.23456789s" reads as 1.23456789, times 1e7 is 12345678.9, truncated to 12345678,
// giving 1.2345678 seconds back; trunc rounds negative values toward zero.
double EffectsPropertyPage::toWholeTicks(const QString& seconds)
{
    // Read as the C library reads a number: its leading number, 0 when it has none.
    return std::trunc(ProfileStrings::leadingNumber(seconds) * 1e7) * 1e-7;
}

HRESULT EffectsPropertyPage::Apply()
{
    if (!effect_ || !widget_) return E_UNEXPECTED;
    const double length = toWholeTicks(widget_->lengthEdit()->text().left(255));
    const double start = toWholeTicks(widget_->startEdit()->text().left(255));
    contentName_ = widget_->contentEdit()->text();
    // A negative start or length keeps both old values, while the content name and effect below
    // are still applied with those old values.
    if (length >= 0 && start >= 0) {
        start_ = start;
        length_ = length;
    }
    const int checked = widget_->effects()->checkedId();
    // With no radio button checked, checkedId is -1, so nothing reaches the filter, yet the page
    // is still marked clean below.
    if (checked >= 1002 && checked <= 1011) {
        effect_->put_IPEffect(checked, start_, length_, contentName_);
        effectId_ = checked;
    }
    dirty_ = false;
    return S_OK;
}

}  // namespace zm::pipeline
