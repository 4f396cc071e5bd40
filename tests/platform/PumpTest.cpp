/*
 * Checks WaitLoop, which waits until its predicate holds or the time runs out, woken by the
 * signals given to wakeOn. Also checks Pump::run, which runs events already queued.
 */
#include "platform/system/Pump.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace zm;

TEST(WaitLoop, EndsOnSignalBeforeTheTimeOut)
{
    QTimer t;
    t.setSingleShot(true);
    bool fired = false;
    QObject::connect(&t, &QTimer::timeout, [&] { fired = true; });
    WaitLoop w;
    w.wakeOn(&t, &QTimer::timeout);
    t.start(10);
    // The timer fires after 10 ms, long before the 5 s limit.
    EXPECT_TRUE(w.wait(5000, [&] { return fired; }));
}

TEST(WaitLoop, TimesOutWhenNothingHappens)
{
    WaitLoop w;
    EXPECT_FALSE(w.wait(30, [] { return false; }));
}

TEST(Pump, RunsPendingEvents)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    Pump::run();
    EXPECT_TRUE(ran);
}
