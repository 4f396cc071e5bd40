#include "pipeline/filter/EffectsPropertyPage.h"

#include "pipeline/filter/EffectsPageWidget.h"
#include "platform/system/Prompts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace zm::pipeline {

EffectsPropertyPage::~EffectsPropertyPage()
{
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
    if (auto chosen = Prompts::current().openFile(request)) contentName_ = *chosen;
    if (widget_) widget_->contentEdit()->setText(contentName_);
}

double EffectsPropertyPage::toWholeTicks(const QString& seconds, bool* ok)
{
    const double value = QLocale::c().toDouble(seconds.trimmed(), ok);
    return std::trunc(value * 1e7) * 1e-7;
}

HRESULT EffectsPropertyPage::Apply()
{
    if (!effect_ || !widget_) return E_UNEXPECTED;
    bool lengthOk = false, startOk = false;
    const double length = toWholeTicks(widget_->lengthEdit()->text().left(255), &lengthOk);
    const double start = toWholeTicks(widget_->startEdit()->text().left(255), &startOk);
    contentName_ = widget_->contentEdit()->text();
    // A text that is no number reads as 0, as the C library reads it.
    const double l = lengthOk ? length : 0, s = startOk ? start : 0;
    if (l >= 0 && s >= 0) {
        start_ = s;
        length_ = l;
    }
    const int checked = widget_->effects()->checkedId();
    if (checked >= 1002 && checked <= 1011) {
        effect_->put_IPEffect(checked, start_, length_, contentName_);
        effectId_ = checked;
    }
    dirty_ = false;
    return S_OK;
}

}  // namespace zm::pipeline
