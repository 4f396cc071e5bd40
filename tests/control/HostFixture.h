#pragma once
// A host for the control in tests: a window with a container site, the control embedded from a
// bag or started new, its events logged in order with the message boxes shown around them, and
// a page document whose location and status line the test sees.

#include "interfaces/Zelmarin.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/ControlSite.h"
#include "platform/ui/PropertyBag.h"

#include <QMap>
#include <functional>
#include <QWidget>
#include <gtest/gtest.h>

namespace zm::control {
class ZelmarinView;
}

namespace zmtest {

// An automation object of named properties: a page document, its window, its script object.
class NamedObject : public zm::ComObject<zm::IDispatch> {
public:
    explicit NamedObject(QString type) : type_(std::move(type)) {}
    zm::HRESULT GetIDsOfNames(const QString& name, zm::DispId* id) override;
    zm::HRESULT Invoke(zm::DispId id, zm::InvokeKind kind, zm::Args& args, zm::Variant* result) override;
    QString GetTypeName() override { return type_; }

    QMap<QString, zm::Variant> values;
    bool refuse = false;  // every access fails, as a document that went away

private:
    QString type_;
    QStringList names_;
};

// A page document of the given type ("HTMLDocument" or "IHTMLDocument") with its location.
struct PageDocument {
    PageDocument(const QString& type, const QString& location);
    void setLocation(const QString& location);
    QString status() const;

    zm::ComPtr<NamedObject> document;
    zm::ComPtr<NamedObject> window;   // where the status line goes
    zm::ComPtr<NamedObject> located;  // what holds "location"
};

class HostFixture : public ::testing::Test {
public:
    HostFixture();
    ~HostFixture() override;

    // Embeds the control from `bag`, or new when null, in a host window of `w` x `h` pixels.
    void embed(zm::PropertyBag* bag = nullptr, int w = 320, int h = 300);
    zm::IDispatch* control() const { return site->control().get(); }
    zm::control::ZelmarinView* view() const;

    zm::Variant get(const char* name);
    void put(const char* name, const zm::Variant& value);
    void call(const char* name);

    // The log: "event:<id>" and "box:<text>|<title>" lines in the order they happened.
    QStringList log;
    QStringList boxes() const;
    std::vector<zm::Args> eventArgs(zm::DispId id) const;
    int eventCount(zm::DispId id) const { return static_cast<int>(eventArgs(id).size()); }
    void clearLog();
    // Runs inside the host's handler after the event is logged; it may change the arguments,
    // which the host receives by reference.
    std::function<void(zm::DispId, zm::Args&)> onEvent;
    // Stops listening and lets the control go (its last reference).
    void release();

    zm::ScriptedPrompts& prompts;
    QWidget host;
    zm::ComPtr<zm::ControlSite> site;

private:
    std::vector<std::pair<zm::DispId, zm::Args>> events_;
    std::size_t boxesSeen_ = 0;
    zm::ComPtr<zm::IDispatch> sink_;
    std::unique_ptr<zm::EventConnection> connection_;
};

}  // namespace zmtest
