/*
 * Implements the shared page behaviour. SetObject keeps the selected control's dispatch interface
 * and refreshes a page that is already built. The check-box helpers read and write one Boolean
 * property by name through that interface.
 */
#include "control/ControlPage.h"

#include <QCheckBox>
#include <QLayout>

namespace zm::control {

HRESULT ControlPage::SetObject(IUnknown* object)
{
    // An object without IDispatch leaves object_ null, and the page is not refreshed; the call
    // still returns S_OK.
    object_ = object ? ComPtr<IUnknown>(object).query<IDispatch>() : ComPtr<IDispatch>();
    if (object_ && made()) selectionChanged();
    return S_OK;
}

QCheckBox* ControlPage::addCheck(QWidget* owner, QLayout* layout, const CheckSpec& checkSpec)
{
    auto* box = new QCheckBox(QString::fromLatin1(checkSpec.caption), owner);
    box->setObjectName(QString::fromLatin1(checkSpec.name));
    // Changed is set on every click, even one that brings the box back to its first value, and it
    // is never cleared here.
    QObject::connect(box, &QCheckBox::clicked, box, [this] { changed_ = true; });
    layout->addWidget(box);
    return box;
}

void ControlPage::showCheck(const CheckSpec& checkSpec, QCheckBox* box)
{
    Variant v;
    // The read's HRESULT is not checked.
    getProperty(object_.get(), QString::fromLatin1(checkSpec.property), v);
    // Only the lowest bit counts: -1 ticks the box, 2 does not.
    box->setChecked((v.asLong() & 1) != 0);
}

void ControlPage::applyCheck(const CheckSpec& checkSpec, QCheckBox* box)
{
    putProperty(object_.get(), QString::fromLatin1(checkSpec.property), Variant(box->isChecked()));
}

}  // namespace zm::control
