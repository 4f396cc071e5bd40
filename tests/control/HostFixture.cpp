/*
 * Provides the test host: NamedObject answers property gets and puts by name, handing out ids on
 * first lookup, and PageDocument wires document, window and script objects into one of two shapes
 * around the location and status line. HostFixture creates the control in a ControlSite, attaches
 * an event sink that logs each event after any message boxes shown since the previous one, and
 * only then loads properties. On teardown and release the event connection is dropped before the
 * site is closed.
 */
#include "tests/control/HostFixture.h"

#include "control/ZelmarinView.h"
#include "platform/automation/Events.h"

namespace zmtest {

using namespace zm;

// Ids are 1-based positions in names_, handed out on the first lookup of a name. A name is only
// accepted if values already holds it. The match against names_ ignores case, but the
// values.contains check does not.
HRESULT NamedObject::GetIDsOfNames(const QString& name, DispId* id)
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return *id = i + 1, S_OK;
    if (!values.contains(name)) return DISP_E_UNKNOWNNAME;
    names_ << name;
    *id = DispId(names_.size());
    return S_OK;
}

HRESULT NamedObject::Invoke(DispId id, InvokeKind kind, Args& args, Variant* result)
{
    // A refusing object fails every call, even for ids it handed out earlier; ids outside
    // 1..names_.size() take the same member-not-found path.
    if (refuse || id < 1 || id > names_.size()) return raise(DISP_E_MEMBERNOTFOUND, type_);
    const QString& name = names_[id - 1];
    if (kind == InvokeKind::PropertyPut || kind == InvokeKind::PropertyPutRef) {
        // A put stores its last argument as the new value.
        values[name] = args.back();
        return S_OK;
    }
    // Any other kind reads the value; a name that has an id but is no longer in values reads as a
    // default Variant.
    if (result) *result = values.value(name);
    return S_OK;
}

PageDocument::PageDocument(const QString& type, const QString& location)
    : document(make<NamedObject>(type)), window(make<NamedObject>(QStringLiteral("HTMLWindow2")))
{
    // Status starts as an empty string so that a lookup of it succeeds before the control first
    // writes it.
    window->values[QStringLiteral("Status")] = Variant(QString());
    // In the "IHTMLDocument" shape, location sits on a separate object reached through Script's
    // get_document, and the window through Script's window; in every other shape the document
    // itself holds location and reaches the window through parentWindow.
    if (type == QLatin1String("IHTMLDocument")) {
        auto script = make<NamedObject>(QStringLiteral("Script"));
        located = make<NamedObject>(QStringLiteral("HTMLDocument"));
        script->values[QStringLiteral("get_document")] = Variant(ComPtr<IDispatch>(located.get()));
        script->values[QStringLiteral("window")] = Variant(ComPtr<IDispatch>(window.get()));
        document->values[QStringLiteral("Script")] = Variant(ComPtr<IDispatch>(script.get()));
    } else {
        located = document;
        document->values[QStringLiteral("parentWindow")] = Variant(ComPtr<IDispatch>(window.get()));
    }
    setLocation(location);
}

void PageDocument::setLocation(const QString& location) { located->values[QStringLiteral("location")] = Variant(location); }

QString PageDocument::status() const { return window->values.value(QStringLiteral("Status")).asString(); }

// prompts is whatever Prompts has installed, cast to ScriptedPrompts without a check; it is
// cleared so boxes left from an earlier test do not show up.
HostFixture::HostFixture() : prompts(*static_cast<ScriptedPrompts*>(Prompts::installedPrompts())), site(make<ControlSite>(&host))
{
    prompts.clear();
    host.resize(800, 600);
}

HostFixture::~HostFixture()
{
    // The sink is detached while the site still holds the control, so closing it raises no events
    // into a fixture that is being destroyed.
    connection_.reset();
    site->close();
}

void HostFixture::embed(PropertyBag* bag, int w, int h)
{
    sink_ = EventSink::create([this](DispId id, Args& args) {
        // boxesSeen_ counts the boxes already written, so each box appears once, just before the
        // first event that follows it.
        for (; boxesSeen_ < prompts.shown().size(); ++boxesSeen_)
            log << QStringLiteral("box:%1|%2").arg(prompts.shown()[boxesSeen_].text, prompts.shown()[boxesSeen_].title);
        log << QStringLiteral("event:%1").arg(id);
        events_.push_back({id, args});
        if (onEvent) onEvent(id, args);
    });
    // Listen before the properties load: loading may open and raise OpenComplete.
    ASSERT_EQ(site->create(QString::fromLatin1(kZelmarinProgId)), S_OK);
    connection_ = std::make_unique<EventConnection>(control(), kZelmarinEvents, sink_.get());
    // The extent is given in twips: the pixel size times the site's twips per pixel.
    site->setExtent(w * site->twipsPerPixel(), h * site->twipsPerPixel());
    host.show();
    // A failed ASSERT here returns only from embed, not from the calling test.
    ASSERT_EQ(site->load(bag), S_OK);
}

control::ZelmarinView* HostFixture::view() const { return static_cast<control::ZelmarinView*>(site->widget()); }

QStringList HostFixture::boxes() const
{
    QStringList out;
    // Unlike the log, this lists every box shown since the last clear, including any that no event
    // has yet followed.
    for (const auto& b : prompts.shown()) out << b.text + QLatin1Char('|') + b.title;
    return out;
}

std::vector<Args> HostFixture::eventArgs(DispId id) const
{
    std::vector<Args> out;
    for (const auto& e : events_)
        if (e.first == id) out.push_back(e.second);
    return out;
}

void HostFixture::release()
{
    connection_.reset();
    site->close();
}

void HostFixture::clearLog()
{
    log.clear();
    events_.clear();
    prompts.clear();
    // Reset together with prompts.clear so that the index again matches the cleared list of shown
    // boxes.
    boxesSeen_ = 0;
}

Variant HostFixture::get(const char* name)
{
    Variant v;
    // EXPECT rather than ASSERT: a failed get is recorded under its name and returns a default
    // Variant, so the test goes on.
    EXPECT_EQ(getProperty(control(), QString::fromLatin1(name), v), S_OK) << name;
    return v;
}

void HostFixture::put(const char* name, const Variant& value)
{
    EXPECT_EQ(putProperty(control(), QString::fromLatin1(name), value), S_OK) << name;
}

void HostFixture::call(const char* name)
{
    Args none;
    EXPECT_EQ(invokeByName(control(), QString::fromLatin1(name), InvokeKind::Method, none, nullptr), S_OK) << name;
}

}  // namespace zmtest
