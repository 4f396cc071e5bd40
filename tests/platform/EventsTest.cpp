/*
 * Tests events raised by the Counter class. Sinks hear an event in the order they were connected.
 * A sink may disconnect another one while an event is being raised. The raising object must stay
 * alive when a handler drops the last outside reference to it.
 */
#include "platform/automation/ClassRegistry.h"
#include "tests/platform/TestClasses.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zmtest;

TEST(Events, SinksReceiveInOrderAndMayUnadviseWhileRaised)
{
    auto counter = ClassRegistry::create<ICounter>("zmTest.Counter");
    ASSERT_TRUE(counter);
    std::vector<int> got;
    EventConnection second;
    auto first = EventSink::create([&](DispId id, Args& a) {
        EXPECT_EQ(id, 1);
        got.push_back(a[0].asLong());
        second.disconnect();  // the second sink must not hear this event any more
    });
    auto other = EventSink::create([&](DispId, Args& a) { got.push_back(-a[0].asLong()); });
    EventConnection one(counter.get(), kCounterEvents, first.get());
    second = EventConnection(counter.get(), kCounterEvents, other.get());
    ASSERT_TRUE(one.connected());
    counter->SetValue(4);
    // Only 4 arrives: the first sink disconnected the second before the second could record -4.
    EXPECT_EQ(got, std::vector<int>({4}));
}

TEST(Events, RaiserSurvivesAHandlerThatDropsIt)
{
    auto counter = ClassRegistry::create<ICounter>("zmTest.Counter");
    ICounter* raw = counter.get();
    int calls = 0;
    auto sink = EventSink::create([&](DispId, Args&) {
        ++calls;
        counter.reset();  // the last outside reference goes away inside the event
    });
    EventConnection c(raw, kCounterEvents, sink.get());
    c = EventConnection();  // drop the connection's own reference before the test
    std::uint32_t cookie = 0;
    ComPtr<ICounter> keep(raw);
    // Advised directly, so the connection point alone holds the sink, and once keep is released
    // raw is held only through counter, which the handler resets.
    keep.query<IConnectionPoints>()->Advise(kCounterEvents, sink.get(), &cookie);
    keep.reset();
    raw->SetValue(1);
    EXPECT_EQ(calls, 1);
}
