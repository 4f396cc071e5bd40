#pragma once
// A stand-in playback manager registered in this process under the manager's ProgID: it keeps
// the values the control puts, answers what the test sets, logs every call and raises the
// manager's events on demand, so the control's own logic can be tested alone.

#include "interfaces/ZelmarinMan.h"

#include <QStringList>
#include <set>

namespace zmtest {

class FakeManager : public zm::DispatchObject<FakeManager, zm::IDispatch, zm::IConnectionPoints> {
public:
    FakeManager() : events_(zm::manager::DIID___ZelmarinMan) { last() = this; }
    ~FakeManager() override
    {
        if (last() == this) last() = nullptr;
    }

    // The fake the control created last (null once it has ended).
    static FakeManager*& last();
    // Registers the fake in the class registry for the life of the object.
    struct Registration {
        Registration();
        ~Registration();
    };

    zm::HRESULT Advise(const zm::Guid& iid, zm::IDispatch* sink, std::uint32_t* cookie) override
    {
        return iid == events_.eventIid() ? events_.advise(sink, cookie) : zm::E_NOINTERFACE;
    }
    zm::HRESULT Unadvise(const zm::Guid& iid, std::uint32_t cookie) override
    {
        return iid == events_.eventIid() ? events_.unadvise(cookie) : zm::E_NOINTERFACE;
    }
    int sinkCount() const { return events_.sinkCount(); }

    // Raises one of the manager's events with its arguments.
    void raise(zm::DispId id, zm::Args args = {});

    static const zm::DispatchTable<FakeManager>& dispatchTable();
    static QString typeName() { return QStringLiteral("ZelmarinMan"); }

    // What the control did, one line per call ("MediaPlay", "Position=5000", ...).
    QStringList log;
    std::int32_t status = zm::manager::zmNotReady;
    std::int32_t position = 0;
    std::int32_t duration = 12345;
    std::int16_t frameRate = 25;
    std::int32_t width = 320;
    std::int32_t height = 240;
    std::int16_t balance = 0;
    std::int16_t volume = 0;
    bool hasHotSpot = false;
    bool effects = true;
    QString zmFileName;
    QString videoFileName;
    QString videoSourceName;
    // Names the fake refuses to open (with error 1003 and, without an item, status 0).
    std::set<QString> refused;
    // Raised from inside MediaClear, as a manager may while it tears down.
    bool errorOnClear = false;
    // Runs inside an open, as the real reader lets window events run.
    std::function<void()> duringOpen;

private:
    void open(const QString& name, bool content);

    zm::EventSource events_;
};

}  // namespace zmtest
