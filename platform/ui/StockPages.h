#pragma once
// The stock colour and font pages: they edit the colour and font properties an object lists
// through IStockProperties, reading and putting them by name.

#include "platform/automation/Dispatch.h"
#include "platform/automation/StdFont.h"
#include "platform/ui/PropertyPage.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QFontComboBox;
class QDoubleSpinBox;
class QCheckBox;
class QWidget;

namespace zm {

// A stock page for `clsid`, or null when it names none.
ComPtr<IPropertyPage> makeStockPage(const Guid& clsid);

// What both stock pages share: the object, the edited values by property name and the dirty flag.
template <class Value>
class StockPage : public ComObject<IPropertyPage> {
public:
    HRESULT SetObject(IUnknown* object) override;
    HRESULT Deactivate() override { return S_OK; }
    HRESULT IsPageDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT Apply() override;

protected:
    virtual QStringList names(IStockProperties& props) = 0;
    virtual Value fromProperty(const QString& name, const Variant& v) = 0;
    virtual Variant toProperty(const QString& name, const Value& v) = 0;

    ComPtr<IDispatch> object_;
    QStringList names_;
    QMap<QString, Value> values_;
    QMap<QString, Value> edited_;
    bool dirty_ = false;
};

class StockColorPage : public StockPage<std::int32_t> {
public:
    HRESULT Activate(QWidget* parent, QWidget** page) override;
    // Sets the colour of the chosen property (an OLE colour) as the user would.
    void edit(const QString& property, std::int32_t color);

private:
    QStringList names(IStockProperties& props) override { return props.colorProperties(); }
    std::int32_t fromProperty(const QString&, const Variant& v) override { return v.asLong(); }
    Variant toProperty(const QString&, const std::int32_t& v) override { return Variant(v); }
    void show();

    QPointer<QComboBox> property_;
    QPointer<QLineEdit> value_;
};

class StockFontPage : public StockPage<QFont> {
public:
    HRESULT Activate(QWidget* parent, QWidget** page) override;
    void edit(const QString& property, const QFont& font);

private:
    QStringList names(IStockProperties& props) override { return props.fontProperties(); }
    // A font property is a font object or QFont::toString text; an object is edited in place
    // and put back by reference, so whoever shows it follows.
    QFont fromProperty(const QString& name, const Variant& v) override;
    Variant toProperty(const QString& name, const QFont& v) override;
    void show();
    void takeEdits();

    QPointer<QComboBox> property_;
    QPointer<QFontComboBox> family_;
    QPointer<QDoubleSpinBox> size_;
    QPointer<QCheckBox> bold_;
    QPointer<QCheckBox> italic_;
    QPointer<QCheckBox> underline_;
    QPointer<QCheckBox> strikeout_;
    bool showing_ = false;
    QMap<QString, ComPtr<IFontDisp>> objects_;
};

}  // namespace zm
