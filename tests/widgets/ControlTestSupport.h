#pragma once
// What the control tests share: creating a control by ProgID, its widget, and a recorder of its
// events.

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Events.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/PropertyBag.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace zmtest {

// Every event a control raised, with its arguments.
class EventLog {
public:
    EventLog(zm::IUnknown* source, const zm::Guid& eventIid)
        : sink_(zm::EventSink::create([this](zm::DispId id, zm::Args& a) { events_.push_back({id, a}); })),
          connection_(source, eventIid, sink_.get())
    {
    }

    std::vector<zm::DispId> ids() const
    {
        std::vector<zm::DispId> out;
        for (const auto& e : events_) out.push_back(e.first);
        return out;
    }
    const zm::Args& args(std::size_t i) const { return events_.at(i).second; }
    void clear() { events_.clear(); }
    bool connected() const { return connection_.connected(); }

private:
    std::vector<std::pair<zm::DispId, zm::Args>> events_;
    zm::ComPtr<zm::EventSink> sink_;
    zm::EventConnection connection_;
};

template <class I>
QWidget* widgetOf(const zm::ComPtr<I>& control)
{
    auto w = control.template query<zm::IControlWidget>();
    return w ? w->widget() : nullptr;
}

template <class I>
zm::ComPtr<zm::IPersistPropertyBag> persistOf(const zm::ComPtr<I>& control)
{
    return control.template query<zm::IPersistPropertyBag>();
}

// One entry of a class's member table as the interface fixes it.
struct Member {
    zm::DispId id;
    const char* name;
    zm::InvokeKind kind;
};

// Holds a member table against the fixed identifiers, in slot order.
template <class Table>
void expectMembers(const Table& table, const std::vector<Member>& expected)
{
    const auto& members = table.members();
    ASSERT_EQ(members.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(members[i].id, expected[i].id);
        EXPECT_STREQ(members[i].name, expected[i].name);
        EXPECT_EQ(members[i].kind, expected[i].kind);
    }
}

}  // namespace zmtest
