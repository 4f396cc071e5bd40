/*
 * Paints the bevel runs for the stored settings over the background that auto-fill paints. It
 * turns Qt mouse and key input into the panel's events, with mouse positions in twips and key
 * codes with the shift state, and passes each one to the owner's handler when one is set.
 */
#include "widgets/panel/ZelPanelView.h"

#include "interfaces/Zel3D.h"
#include "platform/system/CodePage.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UserInput.h"
#include "widgets/panel/Bevel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zm::controls {

ZelPanelView::ZelPanelView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ZelPanelView::setBevels(std::int32_t outer, std::int32_t inner, int width)
{
    outer_ = outer;
    inner_ = inner;
    width_ = width;
    update();
}

void ZelPanelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (const BevelRun& run : bevelRuns(width(), height(), outer_, inner_, width_)) p.fillRect(run.pixels, QColor::fromRgb(run.color));
}

void ZelPanelView::raise(DispId id, Args args)
{
    if (handler_) handler_(id, args);
}

void ZelPanelView::mousePressEvent(QMouseEvent* e)
{
    pressed_ = true;
    raise(ZelPanelEvent::MouseDown, mouseArgs(*e, twipsPerPixel()));
}

void ZelPanelView::mouseMoveEvent(QMouseEvent* e) { raise(ZelPanelEvent::MouseMove, mouseArgs(*e, twipsPerPixel())); }

void ZelPanelView::mouseReleaseEvent(QMouseEvent* e)
{
    // Click needs a press seen by this view and a release inside it. MouseUp is raised first
    // either way.
    const bool click = pressed_ && rect().contains(e->position().toPoint());
    pressed_ = false;
    raise(ZelPanelEvent::MouseUp, mouseArgs(*e, twipsPerPixel()));
    if (click) raise(ZelPanelEvent::Click);
}

void ZelPanelView::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click is the DblClick itself, as on the original platform.
    pressed_ = false;
    raise(ZelPanelEvent::DblClick);
}

void ZelPanelView::keyPressEvent(QKeyEvent* e)
{
    const std::int16_t shift = shiftCode(e->modifiers());
    raise(ZelPanelEvent::KeyDown, Args{Variant(keyCode(e->key())), Variant(shift)});
    // KeyPress carries the typed text as a single code page 1252 byte; keys with no text, or text
    // that encodes to more than one byte, raise only KeyDown.
    const QByteArray bytes = CodePage::encode1252(e->text());
    if (bytes.size() == 1) raise(ZelPanelEvent::KeyPress, Args{Variant(std::int16_t(std::uint8_t(bytes[0])))});
}

void ZelPanelView::keyReleaseEvent(QKeyEvent* e)
{
    // Auto-repeat releases are dropped, so a held key raises repeated KeyDown and KeyPress events
    // but only one KeyUp.
    if (e->isAutoRepeat()) return;
    raise(ZelPanelEvent::KeyUp, Args{Variant(keyCode(e->key())), Variant(shiftCode(e->modifiers()))});
}

}  // namespace zm::controls
