/*
 * Tests message sending, a subclass chain of window procedures and named pointer properties on
 * integer window handles. subclass installs a procedure and returns the one it replaced, which the
 * new one calls to pass a message on. Putting a replaced procedure back takes the newer ones off
 * the chain. Unknown or dead handles answer 0 or null, and property names are case-sensitive and
 * end with the widget. A paint swallowed in the chain still gets the background set for the
 * handle.
 */
#include "platform/ui/WindowHandles.h"
#include "platform/ui/WindowMessages.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zm;

namespace {

// Paints itself red so a test can see whether its own paint ran.
class RedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(0, 0, 10, 10, Qt::red); }
};

}  // namespace

TEST(WindowMessages, UnknownHandleHasNoWindow)
{
    // Handle 0 names no window, so every call on it answers 0, false or null, and setProperty has
    // nothing to store on.
    EXPECT_EQ(WindowMessages::send(0, kWmUser, 1, 2), 0);
    EXPECT_FALSE(WindowMessages::subclass(0, [](int, unsigned, std::intptr_t, std::intptr_t) { return std::intptr_t(1); }));
    int value = 0;
    WindowMessages::setProperty(0, "p", &value);
    EXPECT_EQ(WindowMessages::property(0, "p"), nullptr);
    EXPECT_EQ(WindowMessages::removeProperty(0, "p"), nullptr);
}

TEST(WindowMessages, SubclassChainPassesOnAndRestores)
{
    QWidget widget;
    const int h = WindowHandles::registerWidget(&widget);
    std::vector<std::string> seen;
    // Before any procedure is installed a message reaches the default, which answers 0.
    EXPECT_EQ(WindowMessages::send(h, kWmUser, 1, 2), 0);

    WindowProcedure first;
    // The lambda captures first by reference because first only holds the replaced procedure once
    // subclass returns. Calling it passes the message down the chain.
    first = WindowMessages::subclass(h, [&](int w, unsigned m, std::intptr_t wp, std::intptr_t lp) -> std::intptr_t {
        seen.push_back("outer " + std::to_string(m) + " " + std::to_string(wp) + " " + std::to_string(lp));
        EXPECT_EQ(w, h);
        first(w, m, wp, lp);
        return 42;
    });
    ASSERT_TRUE(first);
    // The lower procedure's answer is ignored and 42 comes back. kWmUser is 1024, as the recorded
    // string shows, and wParam -1 survives as a signed intptr_t.
    EXPECT_EQ(WindowMessages::send(h, kWmUser, -1, 7), 42);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer 1024 -1 7"}));

    WindowProcedure second;
    second = WindowMessages::subclass(h, [&](int w, unsigned m, std::intptr_t wp, std::intptr_t lp) -> std::intptr_t {
        seen.push_back("inner");
        return second(w, m, wp, lp);
    });
    seen.clear();
    // The newest procedure runs first and forwards to the outer one, whose 42 is what send
    // returns.
    EXPECT_EQ(WindowMessages::send(h, kWmUser + 1, 0, 0), 42);
    EXPECT_EQ(seen, (std::vector<std::string>{"inner", "outer 1025 0 0"}));

    // Putting the replaced procedure back removes the newer one from the chain.
    WindowMessages::subclass(h, second);
    seen.clear();
    WindowMessages::send(h, kWmUser, 0, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer 1024 0 0"}));
}

TEST(WindowMessages, PropertiesByNameEndWithTheWindow)
{
    auto widget = std::make_unique<QWidget>();
    const int h = WindowHandles::registerWidget(widget.get());
    int a = 0;
    int b = 0;
    WindowMessages::setProperty(h, "instance->pdata", &a);
    WindowMessages::setProperty(h, "other", &b);
    EXPECT_EQ(WindowMessages::property(h, "instance->pdata"), &a);
    // Names are matched with case, so the uppercase spelling finds nothing.
    EXPECT_EQ(WindowMessages::property(h, "INSTANCE->PDATA"), nullptr);
    EXPECT_EQ(WindowMessages::removeProperty(h, "instance->pdata"), &a);
    EXPECT_EQ(WindowMessages::property(h, "instance->pdata"), nullptr);
    EXPECT_EQ(WindowMessages::removeProperty(h, "instance->pdata"), nullptr);
    EXPECT_EQ(WindowMessages::property(h, "other"), &b);
    widget.reset();
    // Destroying the widget drops its properties and makes send on the stale handle answer 0.
    EXPECT_EQ(WindowMessages::property(h, "other"), nullptr);
    EXPECT_EQ(WindowMessages::send(h, kWmUser, 0, 0), 0);
}

TEST(WindowMessages, PaintGoesThroughTheChain)
{
    RedWidget widget;
    widget.resize(20, 20);
    const int h = WindowHandles::registerWidget(&widget);
    WindowMessages::setBackground(h, 192, 192, 192);
    EXPECT_EQ(widget.grab().toImage().pixel(2, 2), qRgb(255, 0, 0));

    int paints = 0;
    WindowProcedure previous;
    bool passOn = false;
    previous = WindowMessages::subclass(h, [&](int w, unsigned m, std::intptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (m == kWmPaint) {
            ++paints;
            // Returning 0 without calling previous swallows the paint, so RedWidget's paintEvent
            // never runs and only the grey background shows.
            if (!passOn) return 0;
        }
        return previous(w, m, wp, lp);
    });
    // Swallowed: the widget's own paint does not run, the background is still filled.
    QImage shown = widget.grab().toImage();
    EXPECT_EQ(shown.pixel(2, 2), qRgb(192, 192, 192));
    EXPECT_EQ(shown.pixel(15, 15), qRgb(192, 192, 192));
    EXPECT_GE(paints, 1);
    passOn = true;
    EXPECT_EQ(widget.grab().toImage().pixel(2, 2), qRgb(255, 0, 0));
}
