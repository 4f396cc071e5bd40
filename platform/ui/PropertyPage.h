#pragma once
// Property pages: an object names the pages that edit it, each page edits the objects handed to
// it, and a property frame (PropertyFrame) shows them as tabs with OK, Cancel and Apply.

#include "platform/automation/Unknown.h"

#include <QStringList>
#include <vector>

class QWidget;

namespace zm {

// The class identifiers of an object's property pages.
struct ISpecifyPropertyPages : IUnknown {
    static constexpr Guid iid = Guid::parse("{B196B28B-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT GetPages(std::vector<Guid>* pages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};

// A property page shown in a host's frame: connected to its object, its widget made on activation.
// The frame shows the widget's window title as the page's caption.
struct IPropertyPage : IUnknown {
    static constexpr Guid iid = Guid::parse("{B196B28D-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    // Connects to the object, or disconnects for null.
    virtual HRESULT SetObject(IUnknown* object) = 0;
    virtual HRESULT Activate(QWidget* parent, QWidget** page) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT IsPageDirty() = 0;  // S_OK when dirty, S_FALSE when not
    virtual HRESULT Apply() = 0;

protected:
    ~IPropertyPage() = default;
};

// What the stock colour and font pages edit: the object's colour properties (OLE colours) and
// font properties (font objects or QFont::toString text), by name.
struct IStockProperties : IUnknown {
    static constexpr Guid iid = Guid::parse("{3F9B6C21-5D7E-4A80-B1C3-8E2F4D6A7B90}");
    using Base = IUnknown;
    virtual QStringList colorProperties() = 0;
    virtual QStringList fontProperties() = 0;

protected:
    ~IStockProperties() = default;
};

}  // namespace zm

namespace zm {
// The stock pages the property frame makes itself.
constexpr Guid CLSID_StockColorPage = Guid::parse("{7EBDAAE1-8120-11CF-899F-00AA00688B10}");
constexpr Guid CLSID_StockFontPage = Guid::parse("{7EBDAAE0-8120-11CF-899F-00AA00688B10}");
}  // namespace zm
