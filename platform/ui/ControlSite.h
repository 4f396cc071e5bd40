#pragma once
// A container for one control: creates it through the class registry, gives it this site,
// places its window in a host window, loads its properties (or starts it new) and offers the
// extender members a form gives its controls (Left, Top, Width, Height in twips, Move, Visible).
// The host keeps the site and calls close() before it ends (the control holds the site too).

#include "platform/ui/ContainerSite.h"
#include "platform/ui/PropertyBag.h"

#include <QPointer>
#include <QStringList>
#include <functional>

namespace zm {

class ControlSite : public ComObject<IContainerSite> {
public:
    using Navigator = std::function<HRESULT(const QString& target, const QString& location, const QString& frame)>;

    // `host` is the window the control's window goes into (not owned).
    explicit ControlSite(QWidget* host);
    ~ControlSite() override;

    // Creates the control by ProgID or class identifier, hands it this site, places its window and
    // loads `bag`, or starts it new when `bag` is null. The control's failure to load is returned.
    HRESULT embed(const QString& progIdOrClsid, PropertyBag* bag);
    // The two halves of embed, for a host that connects to the control's events in between.
    HRESULT create(const QString& progIdOrClsid);
    HRESULT load(PropertyBag* bag);
    // Takes the site back from the control and lets it go; its window ends with it.
    void close();

    ComPtr<IDispatch> control() const { return control_; }
    QWidget* widget() const;

    // Extender members, in twips of the host window.
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void move(double left, double top);
    // Sets the control's outer size; the control lays itself out in it.
    void setExtent(double widthTwips, double heightTwips);
    bool visible() const;
    void setVisible(bool visible);
    double twipsPerPixel() const { return tpp_; }

    // Ambient properties and services the host offers.
    void setUserMode(bool running) { userMode_ = running; }
    void setAmbientFont(const QFont& font) { font_ = font; }
    void setHostingObject(ComPtr<IDispatch> document) { document_ = std::move(document); }
    // Without a navigator the site has no hyperlink support and every navigation fails.
    void setNavigator(Navigator navigator) { navigator_ = std::move(navigator); }
    // The change notices received, in order.
    const QStringList& changeNotices() const { return notices_; }
    void clearChangeNotices() { notices_.clear(); }

    bool ambientUserMode() override { return userMode_; }
    QFont ambientFont() override { return font_; }
    ComPtr<IDispatch> hostingObject() override { return document_; }
    HRESULT navigateTo(const QString& target, const QString& location, const QString& frame) override;
    void propertyChanged(const QString& name) override { notices_ << name; }
    void requestExtent(double widthTwips, double heightTwips) override { setExtent(widthTwips, heightTwips); }
    QWidget* modalOwner() override;

private:
    int toPixels(double twips) const;

    QPointer<QWidget> host_;
    ComPtr<IDispatch> control_;
    double tpp_ = 15;
    bool userMode_ = true;
    QFont font_;
    ComPtr<IDispatch> document_;
    Navigator navigator_;
    QStringList notices_;
};

}  // namespace zm
