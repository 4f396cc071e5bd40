/*
 * Implements the stock colour and font pages. makeStockPage picks the page class for a class
 * identifier. SetObject reads each listed property into values_. User changes collect in edited_
 * and set the dirty flag, and Apply puts them back and makes them the stored values. Activate
 * builds the page's widgets, and show displays the edited value of the chosen property, or its
 * stored value when none.
 */
#include "platform/ui/StockPages.h"

#include "platform/automation/Dispatch.h"
#include "platform/ui/FontObject.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zm {

ComPtr<IPropertyPage> makeStockPage(const Guid& clsid)
{
    if (clsid == CLSID_StockColorPage) return make<StockColorPage>();
    if (clsid == CLSID_StockFontPage) return make<StockFontPage>();
    return {};
}

template <class Value>
HRESULT StockPage<Value>::SetObject(IUnknown* object)
{
    // Everything is reset first, so a null object disconnects the page and leaves it clean.
    object_.reset();
    names_.clear();
    values_.clear();
    edited_.clear();
    dirty_ = false;
    if (!object) return S_OK;
    ComPtr<IUnknown> o(object);
    object_ = o.query<IDispatch>();
    // Without IStockProperties the name list stays empty and the page offers no property.
    if (auto props = o.query<IStockProperties>()) names_ = names(*props);
    for (const QString& name : names_) {
        Variant v;
        // A property whose get fails has no stored value; show and edit then start from Value's
        // default.
        if (object_ && succeeded(getProperty(object_.get(), name, v))) values_[name] = fromProperty(name, v);
    }
    return S_OK;
}

template <class Value>
HRESULT StockPage<Value>::Apply()
{
    for (auto it = edited_.cbegin(); it != edited_.cend(); ++it) {
        // Each edited value is put only while an object is connected, but it always becomes the
        // stored value.
        if (object_) putProperty(object_.get(), it.key(), toProperty(it.key(), it.value()));
        values_[it.key()] = it.value();
    }
    edited_.clear();
    dirty_ = false;
    return S_OK;
}

// The member definitions live in this file, so both value types are instantiated here.
template class StockPage<std::int32_t>;
template class StockPage<QFont>;

// ---- colours ---------------------------------------------------------------------------------

HRESULT StockColorPage::Activate(QWidget* parent, QWidget** page)
{
    auto* w = new QWidget(parent);
    w->setWindowTitle(QStringLiteral("Color"));
    auto* form = new QFormLayout(w);
    property_ = new QComboBox(w);
    property_->addItems(names_);
    value_ = new QLineEdit(w);
    value_->setReadOnly(true);
    auto* choose = new QPushButton(QStringLiteral("Edit..."), w);
    form->addRow(QStringLiteral("Property Name:"), property_);
    form->addRow(QStringLiteral("Color:"), value_);
    form->addRow(QString(), choose);
    QObject::connect(property_, &QComboBox::currentTextChanged, w, [this] { show(); });
    QObject::connect(choose, &QPushButton::clicked, w, [this, w] {
        const QString name = property_->currentText();
        const std::int32_t current = edited_.value(name, values_.value(name));
        const auto c = static_cast<std::uint32_t>(current);
        // With the top bit set the value is not read as red, green and blue, and the dialog starts
        // at white; otherwise the low byte is red, then green, then blue.
        const QColor start = (c & 0x80000000u) ? QColor(Qt::white) : QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        const QColor chosen = QColorDialog::getColor(start, w);
        // A cancelled dialog gives an invalid colour and nothing is edited; red 0x12, green 0x34,
        // blue 0x56 packs to 0x563412.
        if (chosen.isValid()) edit(name, chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    });
    show();
    *page = w;
    return S_OK;
}

void StockColorPage::edit(const QString& property, std::int32_t color)
{
    // Names the object did not list are ignored.
    if (!names_.contains(property)) return;
    edited_[property] = color;
    dirty_ = true;
    show();
}

void StockColorPage::show()
{
    if (!property_ || !value_) return;
    const QString name = property_->currentText();
    const auto c = static_cast<std::uint32_t>(edited_.value(name, values_.value(name)));
    // The value shows as eight upper-case hex digits, for example 255 as "&H000000FF&".
    value_->setText(QStringLiteral("&H%1&").arg(c, 8, 16, QLatin1Char('0')).toUpper());
}

// ---- fonts -----------------------------------------------------------------------------------

QFont StockFontPage::fromProperty(const QString& name, const Variant& v)
{
    QFont f;
    // A font object is remembered by name so toProperty can write back into it; otherwise the
    // value is read as QFont::toString text.
    if (const auto object = v.isObject() ? v.asUnknown().query<IFontDisp>() : ComPtr<IFontDisp>()) {
        objects_[name] = object;
        return qfontOf(*object, f);
    }
    // Forgetting the name makes a property that is no longer an object be put back as text.
    objects_.remove(name);
    f.fromString(v.asString());
    return f;
}

Variant StockFontPage::toProperty(const QString& name, const QFont& v)
{
    const ComPtr<IFontDisp> object = objects_.value(name);
    if (!object) return Variant(v.toString());
    describeFont(*object, v);
    return Variant(object);
}

HRESULT StockFontPage::Activate(QWidget* parent, QWidget** page)
{
    auto* w = new QWidget(parent);
    w->setWindowTitle(QStringLiteral("Font"));
    auto* form = new QFormLayout(w);
    property_ = new QComboBox(w);
    property_->addItems(names_);
    family_ = new QFontComboBox(w);
    size_ = new QDoubleSpinBox(w);
    // The size ranges from 1 to 1000 points, with two decimals.
    size_->setRange(1, 1000);
    size_->setDecimals(2);
    bold_ = new QCheckBox(QStringLiteral("Bold"), w);
    italic_ = new QCheckBox(QStringLiteral("Italic"), w);
    underline_ = new QCheckBox(QStringLiteral("Underline"), w);
    strikeout_ = new QCheckBox(QStringLiteral("Strikeout"), w);
    form->addRow(QStringLiteral("Property Name:"), property_);
    form->addRow(QStringLiteral("Font:"), family_);
    form->addRow(QStringLiteral("Size:"), size_);
    form->addRow(QString(), bold_);
    form->addRow(QString(), italic_);
    form->addRow(QString(), underline_);
    form->addRow(QString(), strikeout_);
    QObject::connect(property_, &QComboBox::currentTextChanged, w, [this] { show(); });
    QObject::connect(family_, &QFontComboBox::currentFontChanged, w, [this] { takeEdits(); });
    QObject::connect(size_, &QDoubleSpinBox::valueChanged, w, [this] { takeEdits(); });
    for (QCheckBox* box : {bold_.data(), italic_.data(), underline_.data(), strikeout_.data()})
        QObject::connect(box, &QCheckBox::toggled, w, [this] { takeEdits(); });
    show();
    *page = w;
    return S_OK;
}

void StockFontPage::edit(const QString& property, const QFont& font)
{
    if (!names_.contains(property)) return;
    edited_[property] = font;
    dirty_ = true;
    show();
}

void StockFontPage::show()
{
    if (!property_) return;
    const QString name = property_->currentText();
    const QFont f = edited_.value(name, values_.value(name));
    // showing_ stops the controls' change signals from calling takeEdits, which would mark the
    // page dirty with an unchanged font.
    showing_ = true;
    family_->setCurrentFont(f);
    // A font with no point size, such as one sized in pixels, shows 8.
    size_->setValue(f.pointSizeF() > 0 ? f.pointSizeF() : 8);
    bold_->setChecked(f.bold());
    italic_->setChecked(f.italic());
    underline_->setChecked(f.underline());
    strikeout_->setChecked(f.strikeOut());
    showing_ = false;
}

void StockFontPage::takeEdits()
{
    if (showing_ || !property_) return;
    const QString name = property_->currentText();
    // The name is empty when the object lists no font properties.
    if (name.isEmpty()) return;
    // Starting from the current font keeps any attributes the page has no control for.
    QFont f = edited_.value(name, values_.value(name));
    f.setFamily(family_->currentFont().family());
    f.setPointSizeF(size_->value());
    f.setBold(bold_->isChecked());
    f.setItalic(italic_->isChecked());
    f.setUnderline(underline_->isChecked());
    f.setStrikeOut(strikeout_->isChecked());
    edited_[name] = f;
    dirty_ = true;
}

}  // namespace zm
