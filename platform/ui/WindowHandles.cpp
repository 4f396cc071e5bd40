/*
 * Hands out integer handles for widgets from one process-wide table guarded by a mutex.
 * registerWidget adds a widget once and hooks its destroyed signal to unregister; handleOf and
 * lookup read the table in either direction; frameOf reaches a widget only through lookup. The
 * counter only grows, so an erased handle is not given out again while it runs.
 */
#include "platform/ui/WindowHandles.h"

#include "platform/ui/Canvas.h"

#include <QMutex>
#include <QPointer>
#include <QWidget>

#include <unordered_map>

namespace zm {

namespace {

// Handles start well above small integers so that a stray count or index is never a window.
constexpr int FirstHandle = 0x10000;

struct Registry {
    QMutex mutex;
    std::unordered_map<int, QPointer<QWidget>> widgets;
    int next = FirstHandle;
};

// Never destroyed: widgets that end during static destruction still unregister safely.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

}  // namespace

int WindowHandles::registerWidget(QWidget* widget)
{
    if (!widget) return 0;
    Registry& r = registry();
    int handle = 0;
    {
        QMutexLocker lock(&r.mutex);
        // A widget already in the table keeps its handle, so registering it twice gives the same
        // number both times.
        for (const auto& [h, w] : r.widgets)
            if (w == widget) return h;
        handle = r.next++;
        r.widgets.emplace(handle, QPointer<QWidget>(widget));
    }
    // This is connected after the lock is released, because the lambda takes the lock again
    // through unregister.
    QObject::connect(widget, &QObject::destroyed, [handle] { unregister(handle); });
    return handle;
}

int WindowHandles::handleOf(const QWidget* widget)
{
    if (!widget) return 0;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    for (const auto& [handle, w] : r.widgets)
        if (w == widget) return handle;
    return 0;
}

QWidget* WindowHandles::lookup(int handle)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.widgets.find(handle);
    // data() is already null once the widget has ended, even before its entry is erased.
    return it == r.widgets.end() ? nullptr : it->second.data();
}

void WindowHandles::unregister(int handle)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.widgets.erase(handle);
}

QImage WindowHandles::frameOf(int handle)
{
    QWidget* widget = lookup(handle);
    if (!widget) return {};
    auto* canvas = qobject_cast<Canvas*>(widget);
    if (!canvas) canvas = widget->findChild<Canvas*>();
    if (canvas) return canvas->shownFrame();
    return widget->grab().toImage();
}

}  // namespace zm
