/*
 * Inspects the live widgets of the control's panel and returns one readable line per geometry
 * fault, or an empty list when none is found. The panel must lie inside `outer`. Each visible bar
 * must lie inside the panel, with visible buttons at least 16 x 16 that stay within the bar. A
 * shown indicator or tracker must also lie inside the panel. Every widget is found by its object
 * name, and a missing or hidden panel stops the check with a single line.
 */
#include "tests/control/PanelCheck.h"

#include <QToolButton>

namespace zmtest {

namespace {

// `inner`'s rectangle in the coordinates of `outer`.
QRect rectIn(const QWidget* inner, const QWidget* outer) { return QRect(inner->mapTo(outer, QPoint(0, 0)), inner->size()); }

QString text(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

void checkInside(QStringList& faults, const QWidget* inner, const QWidget* outer)
{
    // The rectangles are compared in outer's coordinates; outer->rect() starts at 0,0, so an
    // offset or size past outer's size counts as outside.
    const QRect r = rectIn(inner, outer);
    if (!outer->rect().contains(r))
        faults << QStringLiteral("%1 (%2) outside %3 (%4)").arg(inner->objectName(), text(r), outer->objectName(), text(outer->rect()));
}

void checkBar(QStringList& faults, const QWidget* bar, const QWidget* panel)
{
    // Hidden bars are skipped entirely, so a position bar that is off raises no fault; a hidden
    // media bar is reported separately below.
    if (!bar->isVisible()) return;
    checkInside(faults, bar, panel);
    int i = 0;
    for (const QToolButton* b : bar->findChildren<QToolButton*>()) {
        const QString name = bar->objectName() + QStringLiteral(" button %1").arg(++i);
        if (!b->isVisible()) faults << name + QStringLiteral(" hidden");
        if (b->width() < 16 || b->height() < 16) faults << name + QStringLiteral(" too small: ") + text(b->geometry());
        // geometry() is in the button's parent's coordinates, which agree with bar->rect() when
        // the bar is that parent.
        if (!bar->rect().contains(b->geometry())) faults << name + QStringLiteral(" outside its bar: ") + text(b->geometry());
    }
    // The running number doubles as the button count, so a bar that holds no tool buttons is
    // flagged.
    if (i == 0) faults << bar->objectName() + QStringLiteral(" has no buttons");
}

}  // namespace

QStringList panelFaults(const QWidget* control, const QWidget* outer)
{
    const QWidget* panel = control->findChild<QWidget*>(QStringLiteral("picControl"));
    if (!panel) return {QStringLiteral("no panel")};
    if (!panel->isVisible()) return {QStringLiteral("panel hidden")};
    QStringList faults;
    checkInside(faults, panel, outer);
    for (const char* name : {"tlbEffectCtrl", "tlbMediaCtrl", "tlbPosCtrl"}) {
        const QWidget* bar = panel->findChild<QWidget*>(QString::fromLatin1(name));
        if (!bar) faults << QStringLiteral("no ") + QString::fromLatin1(name);
        else checkBar(faults, bar, panel);
    }
    if (const QWidget* media = panel->findChild<QWidget*>(QStringLiteral("tlbMediaCtrl")); media && !media->isVisible())
        faults << QStringLiteral("media bar hidden");
    // The indicator and the tracker may be missing or hidden without a fault; only shown ones are
    // checked.
    for (const char* name : {"imgIndicator", "sldTracker"})
        if (const QWidget* w = panel->findChild<QWidget*>(QString::fromLatin1(name)); w && w->isVisible()) checkInside(faults, w, panel);
    return faults;
}

}  // namespace zmtest
