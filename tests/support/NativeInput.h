#pragma once
// Where a pointer event at a point of a top-level window arrives on a real display: in the native
// child window under it (a video canvas on X is one), at that window's own coordinates. Qt hands
// an event sent to the top-level window to no native child.

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace zmtest {

inline std::pair<QWindow*, QPoint> windowAt(QWidget* top, QPoint point)
{
    QWidget* w = top->childAt(point);
    while (w && w != top && !w->internalWinId()) w = w->parentWidget();
    if (!w || w == top || !w->windowHandle()) return {top->windowHandle(), point};
    return {w->windowHandle(), w->mapFrom(top, point)};
}

// The pointer moved to, or clicked with the left button at, a point of a top-level window.
inline void mouseMoveAt(QWidget* top, QPoint point)
{
    const auto [target, at] = windowAt(top, point);
    QTest::mouseMove(target, at);
}

inline void mouseClickAt(QWidget* top, QPoint point)
{
    const auto [target, at] = windowAt(top, point);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace zmtest
