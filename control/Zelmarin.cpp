/*
 * Implements the Zelmarin control object. The constructor makes the view and a manager whose
 * events come back through managerEvent. Setters mostly store a field, pass it to the manager
 * where needed, tell the site about the change and re-lay out the panes or the panel. Getters
 * refresh their cached field from the manager when it can answer, and otherwise return the last
 * value. Errors are shown in a box and raised as the Error event. The destructor sets closing_,
 * after which raise and reportError stay silent. dispatchTable maps each automation id onto these
 * members.
 */
#include "control/Zelmarin.h"

#include "control/AboutBox.h"
#include "control/ContentPath.h"
#include "control/PropertyPicker.h"
#include "platform/system/Prompts.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/FontObject.h"
#include "platform/ui/OleColor.h"

#include <QApplication>
#include <QScreen>
#include <cmath>

namespace zm::control {

namespace M = manager::ManDispId;

namespace {
// A link whose scheme may not go to a browser.
constexpr HRESULT kRefusedLink = hr(0x80070005);

std::int16_t screenTwipsPerPixel(bool vertical)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    double dpi = screen ? (vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX()) : 96.0;
    if (dpi <= 0) dpi = 96.0;
    // Twips per pixel is 1440 divided by the logical DPI: 96 DPI gives 15 and 120 gives 12. A
    // missing screen or a non-positive DPI falls back to 96.
    return static_cast<std::int16_t>(std::nearbyint(1440.0 / dpi));
}
}  // namespace

Zelmarin::Zelmarin() : ControlObject(kZelmarinEvents), descBackColor_(kSysWindow), descForeColor_(kSysWindowText)
{
    auto* v = new ZelmarinView;
    v->setClient(this);
    setView(v);
    // Construction: each step runs whatever the one before it did.
    tppX_ = screenTwipsPerPixel(false);
    tppY_ = screenTwipsPerPixel(true);
    // The manager's menu and navigation are switched off only when create succeeds.
    if (man_.create([this](DispId id, Args& args) { managerEvent(id, args); })) {
        man_.put(M::EnableMenu, Variant(false));
        man_.put(M::AllowNavigation, Variant(false));
    }
    applyDescriptionColors();
    // The description font starts as a font object made from the box's current font, so font
    // change events have an object to follow from the start.
    useDescriptionFont(newFontObject(v->txtDescription->font()));
}

Zelmarin::~Zelmarin()
{
    // The manager stops first, while the control still listens; but nothing it raises now may
    // reach the control's own handlers or its host: the object is already going.
    closing_ = true;
    // The view is detached and its timer stopped before the manager is cleared and released; the
    // site is dropped last.
    if (view()) {
        view()->detach();
        view()->timer->stop();
    }
    if (man_.present()) man_.call(M::MediaClear);
    man_.release();
    site_.reset();
}

HRESULT Zelmarin::SetClientSite(IContainerSite* site)
{
    // The site is replaced, not added to. A null site makes runMode and ambientFont fall back to
    // the control's own values, and navigate returns E_NOTIMPL.
    site_ = ComPtr<IContainerSite>(site);
    return S_OK;
}

HRESULT Zelmarin::GetPages(std::vector<Guid>* pages)
{
    if (!pages) return E_POINTER;
    *pages = PropertyPicker::pages();
    return S_OK;
}

QStringList Zelmarin::colorProperties() { return {QStringLiteral("DescriptionBackColor"), QStringLiteral("DescriptionForeColor")}; }

// ---- errors, notices, container ------------------------------------------------------------

QString Zelmarin::errorMessage(std::int16_t code)
{
    // Codes outside 2001 to 2007 give an empty message, which reportError still shows and raises.
    switch (code) {
    case 2001: return QStringLiteral("Couldn't set the property value");
    case 2002: return QStringLiteral("Invalid property value");
    case 2003: return QStringLiteral("Error in writting properties");
    case 2004: return QStringLiteral("Couldn't load the Zelmarin file");
    case 2005: return QStringLiteral("Start or end position is incorrect while linking to an Zelmarin file");
    case 2006: return QStringLiteral("The Zelmarin file name is incorrect");
    case 2007: return QStringLiteral("Load the HTML page failed");
    default: return {};
    }
}

void Zelmarin::reportError(std::int16_t code)
{
    if (closing_) return;
    const QString message = errorMessage(code);
    const QString title = QString::fromLatin1(kTitle);
    // The box and the Error event carry the same message and title, and the event also gets the
    // code.
    msgBox(message, vbOKOnly | vbCritical, title);
    raise(ZelmarinEvent::Error, {Variant(code), Variant(message), Variant(title)});
}

void Zelmarin::raise(DispId id, Args args)
{
    if (!closing_) raiseEvent(id, args);
}

void Zelmarin::propertyChanged(const char* name)
{
    // markChanged records the change on the control itself; then the site, if there is one, is
    // told the property's name.
    markChanged(name);
    if (site_) site_->propertyChanged(QString::fromLatin1(name));
}

bool Zelmarin::runMode() { return site_ ? site_->ambientUserMode() : userMode(); }

QFont Zelmarin::ambientFont()
{
    if (site_) return site_->ambientFont();
    QWidget* parent = view() ? view()->parentWidget() : nullptr;
    // Without a site, the font comes from the view's parent widget, or else from the application.
    return parent ? parent->font() : QApplication::font();
}

ComPtr<IDispatch> Zelmarin::hostingObject() { return site_ ? site_->hostingObject() : ComPtr<IDispatch>(); }

HRESULT Zelmarin::readPageLocation(QString& location)
{
    location.clear();
    ComPtr<IDispatch> doc = hostingObject();
    // Each missing object along the way returns the automation error for an unset object.
    const auto notSet = [] { return zm::raise(VBE_OBJECT_NOT_SET, typeName(), standardDescription(VBE_OBJECT_NOT_SET)); };
    if (!doc) return notSet();
    Variant v;
    HRESULT r = S_OK;
    // For an IHTMLDocument container, the location is read two steps down, through Script and then
    // get_document; any other container is asked directly.
    if (containerType_ == QLatin1String("IHTMLDocument")) {
        for (const char* member : {"Script", "get_document"}) {
            if (failed(r = getProperty(doc.get(), QString::fromLatin1(member), v))) return r;
            doc = v.asObject();
            if (!doc) return notSet();
        }
    }
    // A failed read, or a value that does not convert to a string, clears location and returns
    // that failure.
    if (failed(r = getProperty(doc.get(), QStringLiteral("location"), v)) || failed(r = v.toString(location))) location.clear();
    return r;
}

void Zelmarin::setStatusLine(const QString& text)
{
    // A document that refuses the update stops neither the relay nor the description box.
    ComPtr<IDispatch> obj = hostingObject();
    if (!obj || !isBrowserPage(containerType_)) return;
    const bool scripted = containerType_ == QLatin1String("IHTMLDocument");
    // Scripted documents reach their window through Script and then window, others through
    // parentWindow; Status is put on the last object reached.
    const QStringList chain = scripted ? QStringList{QStringLiteral("Script"), QStringLiteral("window")}
                                       : QStringList{QStringLiteral("parentWindow")};
    for (const QString& member : chain) {
        Variant v;
        if (failed(getProperty(obj.get(), member, v))) return;
        obj = v.asObject();
        if (!obj) return;
    }
    putProperty(obj.get(), QStringLiteral("Status"), Variant(text));
}

HRESULT Zelmarin::navigate(const QString& url, const QString& frame)
{
    // A URL that isNavigableLink rejects returns kRefusedLink before the site is asked.
    if (!isNavigableLink(url)) return kRefusedLink;
    return site_ ? site_->navigateTo(url, QString(), frame) : E_NOTIMPL;
}

// ---- properties ------------------------------------------------------------------------------

void Zelmarin::SetAllowChangeEffect(bool value)
{
    allowChangeEffect_ = value;
    // Unlike AutoLoadHTML, AutoRewind and AutoStart, this flag is also sent to the manager.
    man_.put(M::AllowChangeEffect, Variant(value));
    propertyChanged("AllowChangeEffect");
}

void Zelmarin::SetAutoLoadHTML(bool value)
{
    autoLoadHTML_ = value;
    propertyChanged("AutoLoadHTML");
}

void Zelmarin::SetAutoRewind(bool value)
{
    autoRewind_ = value;
    propertyChanged("AutoRewind");
}

void Zelmarin::SetAutoStart(bool value)
{
    autoStart_ = value;
    propertyChanged("AutoStart");
}

std::int16_t Zelmarin::Balance()
{
    // balance_ is given to getLong as its fallback and then replaced by the result.
    if (man_.ready()) balance_ = static_cast<std::int16_t>(man_.getLong(M::Balance, balance_));
    return balance_;
}

void Zelmarin::SetBalance(std::int16_t value)
{
    // Gives 2001 with no ready manager and 2002 outside -10000 to 10000; either way balance_ stays
    // unchanged.
    if (!man_.ready()) return reportError(2001);
    if (value < -10000 || value > 10000) return reportError(2002);
    balance_ = value;
    man_.put(M::Balance, Variant(value));
    propertyChanged("Balance");
}

bool Zelmarin::CanBackPlay()
{
    // Index 1 means there is no slot before the current one, so back play needs an index of 2 or
    // more.
    canBackPlay_ = history_.canBack();
    return canBackPlay_;
}

bool Zelmarin::CanForwardPlay()
{
    // Forward play needs an index below count, that is, a stored entry after the current slot.
    canForwardPlay_ = history_.canForward();
    return canForwardPlay_;
}

void Zelmarin::SetControlPanelWidth(std::int32_t value)
{
    // Widths under 240 are refused with 2002, so the panel never becomes narrower than the 240
    // default.
    if (value < 240) return reportError(2002);
    controlPanelWidth_ = value;
    propertyChanged("ControlPanelWidth");
    userControlResize();
}

void Zelmarin::SetDescriptionBackColor(std::int32_t value)
{
    descBackColor_ = value;
    applyDescriptionColors();
    propertyChanged("DescriptionBackColor");
}

void Zelmarin::SetDescriptionForeColor(std::int32_t value)
{
    descForeColor_ = value;
    applyDescriptionColors();
    propertyChanged("DescriptionForeColor");
}

void Zelmarin::applyDescriptionColors()
{
    if (!view()) return;
    QLineEdit* box = view()->txtDescription;
    const QPalette system = QApplication::palette();
    QPalette p = box->palette();
    // Both colours are converted with the application palette at hand; the box's other palette
    // roles keep their values.
    p.setColor(QPalette::Base, controls::fromOleColor(descBackColor_, system));
    p.setColor(QPalette::Text, controls::fromOleColor(descForeColor_, system));
    box->setPalette(p);
}

HRESULT Zelmarin::SetDescriptionFont(IUnknown* font)
{
    ComPtr<IFontDisp> f;
    // Anything that is not an IFontDisp, null included, raises a type mismatch and keeps the
    // current font.
    if (!font || failed(font->QueryInterface(IFontDisp::iid, f.put()))) return zm::raise(VBE_TYPE_MISMATCH, typeName());
    useDescriptionFont(f);
    propertyChanged("DescriptionFont");
    return S_OK;
}

void Zelmarin::useDescriptionFont(ComPtr<IFontDisp> font)
{
    // The old font's connection is dropped first, so changes to a font no longer in use cannot
    // reach the box.
    descFontEvents_.disconnect();
    descFont_ = std::move(font);
    // The sink captures this and reapplies the font only on FontChanged.
    auto sink = EventSink::create([this](DispId id, Args&) {
        if (id == FontEvent::FontChanged) applyDescriptionFont();
    });
    // A font object of another kind, without change events, is shown as it is now.
    descFontEvents_ = EventConnection(descFont_.get(), kFontEvents, sink.get());
    // The font is applied once right away, whether or not the connection took.
    applyDescriptionFont();
}

void Zelmarin::applyDescriptionFont()
{
    if (view() && descFont_) view()->txtDescription->setFont(qfontOf(*descFont_, view()->txtDescription->font()));
}

void Zelmarin::SetEnableContextMenu(bool value)
{
    enableContextMenu_ = value;
    propertyChanged("EnableContextMenu");
}

void Zelmarin::SetEnableHotSpotEffects(bool value)
{
    enableHotSpotEffects_ = value;
    // The flag reaches the manager only when it is ready; the stored value is kept either way.
    if (man_.ready()) {
        man_.put(M::EnableEffects, Variant(value));
    }
    propertyChanged("EnableHotSpotEffects");
}

std::int16_t Zelmarin::FrameRate()
{
    // Frame rate and position are refreshed only while mediaState_ is not zmocx_unready; otherwise
    // the cached value comes back.
    if (mediaState_ != zmocx_unready) frameRate_ = static_cast<std::int16_t>(man_.getLong(M::FrameRate, frameRate_));
    return frameRate_;
}

void Zelmarin::SetLoopPlay(bool value)
{
    loopPlay_ = value;
    propertyChanged("LoopPlay");
}

std::int32_t Zelmarin::MediaPosition()
{
    if (mediaState_ != zmocx_unready) mediaPosition_ = man_.getLong(M::Position, mediaPosition_);
    return mediaPosition_;
}

void Zelmarin::SetPauseOnClick(bool value)
{
    pauseOnClick_ = value;
    propertyChanged("PauseOnClick");
}

void Zelmarin::SetMediaPosition(std::int32_t value)
{
    // Setting the position needs run mode and loaded media; otherwise it gives 2001 and the cached
    // position stays.
    if (!runMode() || mediaState_ == zmocx_unready) return reportError(2001);
    man_.put(M::Position, Variant(value));
    mediaPosition_ = value;
    propertyChanged("MediaPosition");
}

float Zelmarin::MovieDuration()
{
    // The duration is cached as a whole number and returned as a float.
    if (man_.ready()) movieDuration_ = man_.getLong(M::Duration, movieDuration_);
    return static_cast<float>(movieDuration_);
}

void Zelmarin::SetSelectionEnd(std::int32_t value)
{
    if (!man_.ready()) return reportError(2001);
    // The end must lie from selectionStart_ up to the duration, which MovieDuration also refreshes
    // here. With start 10 and duration 100, ends of 5 and 101 give 2002, while 50 is stored.
    if (value < selectionStart_ || static_cast<float>(value) > MovieDuration()) return reportError(2002);
    selectionEnd_ = value;
    propertyChanged("SelectionEnd");
}

void Zelmarin::SetSelectionStart(std::int32_t value)
{
    if (!man_.ready()) return reportError(2001);
    // The start must be from 0 to selectionEnd_, so moving both later means setting the end first.
    if (value < 0 || value > selectionEnd_) return reportError(2002);
    selectionStart_ = value;
    propertyChanged("SelectionStart");
}

void Zelmarin::SetShowControls(bool value)
{
    showControls_ = value;
    propertyChanged("ShowControls");
    // Showing or hiding a lower pane changes the column's height, so the panes are restacked and
    // WndModeChanged is raised.
    arrangePanes();
    raise(ZelmarinEvent::WndModeChanged);
}

void Zelmarin::SetShowDescription(bool value)
{
    showDescription_ = value;
    propertyChanged("ShowDescription");
    arrangePanes();
    raise(ZelmarinEvent::WndModeChanged);
}

void Zelmarin::SetShowEffectBar(bool value)
{
    showEffectBar_ = value;
    propertyChanged("ShowEffectBar");
    // Panel children move only within the panel, so only the panel is rearranged and no event is
    // raised.
    arrangeControlPanel();
}

void Zelmarin::SetShowIndicator(bool value)
{
    showIndicator_ = value;
    propertyChanged("ShowIndicator");
    arrangeControlPanel();
}

void Zelmarin::SetShowPositionControls(bool value)
{
    showPositionControls_ = value;
    propertyChanged("ShowPositionControls");
    arrangeControlPanel();
}

void Zelmarin::SetShowTracker(bool value)
{
    showTracker_ = value;
    propertyChanged("ShowTracker");
    arrangeControlPanel();
}

std::int32_t Zelmarin::VideoOriginalHeight()
{
    if (man_.ready()) videoOriginalHeight_ = man_.getLong(M::OriginalVideoHeight, videoOriginalHeight_);
    return videoOriginalHeight_;
}

std::int32_t Zelmarin::VideoOriginalWidth()
{
    if (man_.ready()) videoOriginalWidth_ = man_.getLong(M::OriginalVideoWidth, videoOriginalWidth_);
    return videoOriginalWidth_;
}

QString Zelmarin::VideoSourceName()
{
    // This needs only a present manager, not a ready one, and replaces the cache with whatever
    // getString returns.
    if (man_.present()) videoSourceName_ = man_.getString(M::VideoSourceName);
    return videoSourceName_;
}

void Zelmarin::SetVideoWindowMode(ZmOcxWndMode mode)
{
    // Setting the same mode again does nothing and raises no event; only a switch to OriginalSize
    // resizes the control at once.
    if (mode == videoWindowMode_) return;
    videoWindowMode_ = mode;
    propertyChanged("VideoWindowMode");
    if (mode == OriginalSize) userControlResize();
    raise(ZelmarinEvent::WndModeChanged);
}

void Zelmarin::SetVideoWindowHeight(std::int32_t value)
{
    // Height and width can be set only in SpecialSize mode; otherwise they give 2001.
    if (videoWindowMode_ != SpecialSize) return reportError(2001);
    panes_.videoHeight = value;
    panes_.video.height = value;
    propertyChanged("VideoWindowHeight");
    arrangePanes();
}

void Zelmarin::SetVideoWindowWidth(std::int32_t value)
{
    if (videoWindowMode_ != SpecialSize) return reportError(2001);
    panes_.videoWidth = value;
    propertyChanged("VideoWindowWidth");
    // A pane already wider than the new width (say 300 against 200) keeps its size and only the
    // video window is refitted; otherwise the pane takes the width and the column is rearranged.
    if (panes_.video.width > value) {
        fitVideoWindow();  // the pane keeps its width
        return;
    }
    panes_.video.width = value;
    arrangePanes();
}

std::int16_t Zelmarin::Volume()
{
    if (man_.ready()) volume_ = static_cast<std::int16_t>(man_.getLong(M::Volume, volume_));
    return volume_;
}

void Zelmarin::SetVolume(std::int16_t value)
{
    if (!man_.ready()) return reportError(2001);
    // Volume runs from -10000 up to 0; positive values give 2002.
    if (value > 0 || value < -10000) return reportError(2002);
    volume_ = value;
    man_.put(M::Volume, Variant(value));
    propertyChanged("Volume");
}

// The handle is whatever WindowHandles registers for the view, or 0 without a view.
std::int32_t Zelmarin::hwnd() { return view() ? WindowHandles::registerWidget(view()) : 0; }

HRESULT Zelmarin::AboutBox()
{
    // With a site, the box is owned by the site's modal owner; otherwise the view owns it.
    control::AboutBox box(site_ ? site_->modalOwner() : view());
    box.exec();
    return S_OK;
}

HRESULT Zelmarin::ShowPropPage()
{
    auto picker = make<PropertyPicker>();
    // The picker gets the control, through its _Zelmarin dispatch interface, as the object to
    // edit, with the control's title as the caption.
    return picker->ShowPicker(hwnd(), QString::fromLatin1(kTitle), Variant(ComPtr<IDispatch>(static_cast<_Zelmarin*>(this))));
}

// ---- member table ----------------------------------------------------------------------------

const DispatchTable<Zelmarin>& Zelmarin::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    namespace D = ZelmarinDispId;
    using Z = Zelmarin;
// Each property macro expands to a get entry and a put entry under the same id; the put calls Set
// followed by the name.
#define ZM_BOOL_PROPERTY(Name)                                                                                          \
    {D::Name, #Name, K::PropertyGet, T::Boolean, {}, [](Z& c, Args&, Variant& r) { r = Variant(c.Name()); return S_OK; }}, \
    {D::Name, #Name, K::PropertyPut, T::Boolean, {}, [](Z& c, Args& a, Variant&) { c.Set##Name(a[0].asBoolean()); return S_OK; }}
#define ZM_LONG_PROPERTY(Name)                                                                                          \
    {D::Name, #Name, K::PropertyGet, T::Long, {}, [](Z& c, Args&, Variant& r) { r = Variant(std::int32_t(c.Name())); return S_OK; }}, \
    {D::Name, #Name, K::PropertyPut, T::Long, {}, [](Z& c, Args& a, Variant&) { c.Set##Name(a[0].asLong()); return S_OK; }}
#define ZM_INTEGER_PROPERTY(Name)                                                                                       \
    {D::Name, #Name, K::PropertyGet, T::Integer, {}, [](Z& c, Args&, Variant& r) { r = Variant(c.Name()); return S_OK; }}, \
    {D::Name, #Name, K::PropertyPut, T::Integer, {}, [](Z& c, Args& a, Variant&) { c.Set##Name(a[0].asInteger()); return S_OK; }}
// ZM_GET makes a read-only entry; puts of other shapes are written out by hand in the table.
#define ZM_GET(Name, Type, Expr) {D::Name, #Name, K::PropertyGet, Type, {}, [](Z& c, Args&, Variant& r) { r = Variant(Expr); return S_OK; }}
#define ZM_METHOD(Name) {D::Name, #Name, K::Method, T::Empty, {}, [](Z& c, Args&, Variant&) { c.Name(); return S_OK; }}
// ZM_METHOD_HR passes on the member's HRESULT, while ZM_METHOD always reports S_OK.
#define ZM_METHOD_HR(Name) {D::Name, #Name, K::Method, T::Empty, {}, [](Z& c, Args&, Variant&) { return c.Name(); }}
    // A function-local static, so the table is built once, on the first call.
    static const DispatchTable<Zelmarin> table{
        ZM_BOOL_PROPERTY(AllowChangeEffect),
        ZM_BOOL_PROPERTY(AutoLoadHTML),
        ZM_BOOL_PROPERTY(AutoRewind),
        ZM_BOOL_PROPERTY(AutoStart),
        ZM_INTEGER_PROPERTY(Balance),
        ZM_GET(CanBackPlay, T::Boolean, c.CanBackPlay()),
        ZM_GET(CanForwardPlay, T::Boolean, c.CanForwardPlay()),
        ZM_LONG_PROPERTY(ControlPanelWidth),
        ZM_LONG_PROPERTY(DescriptionBackColor),
        ZM_GET(DescriptionFont, T::Object, c.DescriptionFont()),
        {D::DescriptionFont, "DescriptionFont", K::PropertyPutRef, T::Object, {}, [](Z& c, Args& a, Variant&) { return c.SetDescriptionFont(a[0].asUnknown().get()); }},
        ZM_LONG_PROPERTY(DescriptionForeColor),
        ZM_BOOL_PROPERTY(EnableContextMenu),
        ZM_BOOL_PROPERTY(EnableHotSpotEffects),
        ZM_GET(FileName, T::String, c.FileName()),
        {D::FileName, "FileName", K::PropertyPut, T::String, {}, [](Z& c, Args& a, Variant&) { c.SetFileName(a[0].asString()); return S_OK; }},
        ZM_GET(FrameRate, T::Integer, c.FrameRate()),
        ZM_BOOL_PROPERTY(LoopPlay),
        ZM_GET(MediaPosition, T::Long, c.MediaPosition()),
        ZM_BOOL_PROPERTY(PauseOnClick),
        {D::MediaPosition, "MediaPosition", K::PropertyPut, T::Long, {}, [](Z& c, Args& a, Variant&) { c.SetMediaPosition(a[0].asLong()); return S_OK; }},
        ZM_GET(MediaState, T::Long, std::int32_t(c.MediaState())),
        ZM_GET(MovieDuration, T::Single, c.MovieDuration()),
        ZM_LONG_PROPERTY(SelectionEnd),
        ZM_LONG_PROPERTY(SelectionStart),
        ZM_BOOL_PROPERTY(ShowControls),
        ZM_BOOL_PROPERTY(ShowDescription),
        ZM_BOOL_PROPERTY(ShowIndicator),
        ZM_BOOL_PROPERTY(ShowPositionControls),
        ZM_BOOL_PROPERTY(ShowTracker),
        ZM_GET(VideoOriginalHeight, T::Long, c.VideoOriginalHeight()),
        ZM_GET(VideoOriginalWidth, T::Long, c.VideoOriginalWidth()),
        ZM_GET(VideoWindowMode, T::Long, std::int32_t(c.VideoWindowMode())),
        {D::VideoWindowMode, "VideoWindowMode", K::PropertyPut, T::Long, {}, [](Z& c, Args& a, Variant&) { c.SetVideoWindowMode(ZmOcxWndMode(a[0].asLong())); return S_OK; }},
        ZM_LONG_PROPERTY(VideoWindowHeight),
        ZM_LONG_PROPERTY(VideoWindowWidth),
        ZM_INTEGER_PROPERTY(Volume),
        ZM_METHOD_HR(AboutBox),
        ZM_METHOD(BackPlay),
        ZM_METHOD(ForwardPlay),
        ZM_METHOD_HR(MediaPause),
        ZM_METHOD_HR(MediaRun),
        ZM_METHOD(MediaStop),
        ZM_METHOD_HR(ShowPropPage),
        ZM_GET(hwnd, T::Long, c.hwnd()),
        ZM_BOOL_PROPERTY(ShowEffectBar),
        ZM_GET(VideoSourceName, T::String, c.VideoSourceName()),
        {D::VideoSourceName, "VideoSourceName", K::PropertyPut, T::String, {}, [](Z& c, Args& a, Variant&) { return c.SetVideoSourceName(a[0].asString()); }},
        ZM_METHOD(MediaClear),
        ZM_METHOD(Refresh),
        {D::GotoRootZmf, "GotoRootZmf", K::Method, T::Boolean, {}, [](Z& c, Args&, Variant& r) { r = Variant(c.GotoRootZmf()); return S_OK; }},
    };
#undef ZM_BOOL_PROPERTY
#undef ZM_LONG_PROPERTY
#undef ZM_INTEGER_PROPERTY
#undef ZM_GET
#undef ZM_METHOD
#undef ZM_METHOD_HR
    return table;
}

}  // namespace zm::control
