#include "tests/control/PanelCheck.h"

#include "control/ZelmarinView.h"

#include <QToolButton>

namespace zmtest {

namespace {

// `inner`'s rectangle in the coordinates of `outer`.
QRect rectIn(const QWidget* inner, const QWidget* outer) { return QRect(inner->mapTo(outer, QPoint(0, 0)), inner->size()); }

QString text(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

void checkInside(QStringList& faults, const QWidget* inner, const QWidget* outer)
{
    const QRect r = rectIn(inner, outer);
    if (!outer->rect().contains(r))
        faults << QStringLiteral("%1 (%2) outside %3 (%4)").arg(inner->objectName(), text(r), outer->objectName(), text(outer->rect()));
}

void checkBar(QStringList& faults, const zm::control::PanelToolBar* bar, const QWidget* panel)
{
    if (!bar->isVisible()) return;
    checkInside(faults, bar, panel);
    int i = 0;
    for (const QToolButton* b : bar->findChildren<QToolButton*>()) {
        ++i;
        const QString name = bar->objectName() + QStringLiteral(" button %1").arg(i);
        if (!b->isVisible()) faults << name + QStringLiteral(" hidden");
        if (b->width() < 16 || b->height() < 16) faults << name + QStringLiteral(" too small: ") + text(b->geometry());
        if (!bar->rect().contains(b->geometry())) faults << name + QStringLiteral(" outside its bar: ") + text(b->geometry());
    }
    if (i == 0) faults << bar->objectName() + QStringLiteral(" has no buttons");
}

}  // namespace

QStringList panelFaults(const zm::control::ZelmarinView* view, const QWidget* outer)
{
    QStringList faults;
    const QWidget* panel = view->picControl;
    if (!panel->isVisible()) return {QStringLiteral("panel hidden")};
    checkInside(faults, panel, outer);
    checkBar(faults, view->tlbEffectCtrl, panel);
    checkBar(faults, view->tlbMediaCtrl, panel);
    checkBar(faults, view->tlbPosCtrl, panel);
    if (!view->tlbMediaCtrl->isVisible()) faults << QStringLiteral("media bar hidden");
    if (view->imgIndicator->isVisible()) checkInside(faults, view->imgIndicator, panel);
    if (view->sldTracker->isVisible()) checkInside(faults, view->sldTracker, panel);
    return faults;
}

}  // namespace zmtest
