/*
 * Draws nine 32 x 32 cursor pictures with QPainter and pairs each with a hot spot from one table
 * indexed by slot; slot 9 holds the system arrow. The constructor fills the table once through
 * drawCursor. cursor() returns a slot's entry by value, and hotSpot() reads the hot-spot table
 * directly, so it needs no instance.
 */
#include "manager/ActionCursors.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zm::manager {

namespace {

// Indexed by slot: entry k is the hot spot of the picture drawn by kDraw[k], and entry 9 is what
// hotSpot reports for the arrow slot. Reordering either table alone pairs pictures with the wrong
// hot spots.
constexpr QPoint kHotSpots[10] = {{15, 15}, {15, 14}, {10, 8}, {14, 13}, {16, 15}, {16, 15}, {16, 15}, {16, 15}, {15, 13}, {0, 0}};

void drawHand(QPainter& p)
{
    p.drawRect(13, 2, 4, 14);  // the index finger
    p.drawRect(9, 14, 14, 12);
    p.drawLine(17, 14, 17, 18);
    p.drawLine(20, 14, 20, 18);
}

void drawGlobe(QPainter& p)
{
    p.drawEllipse(QPoint(13, 12), 9, 9);
    p.drawLine(4, 12, 22, 12);
    p.drawEllipse(QPoint(13, 12), 4, 9);
    p.drawLine(20, 19, 28, 27);  // the glass's handle
    p.drawEllipse(QPoint(15, 14), 4, 4);
}

void drawFilmWithArrow(QPainter& p)
{
    p.drawRect(4, 14, 24, 14);
    for (int x = 6; x < 28; x += 5) p.drawRect(x, 16, 2, 2);
    for (int x = 6; x < 28; x += 5) p.drawRect(x, 24, 2, 2);
    p.drawLine(10, 8, 10, 0);
    p.drawLine(10, 8, 2, 8);
    p.drawLine(10, 8, 20, 2);
}

void drawFrame(QPainter& p)
{
    p.drawRect(4, 5, 22, 17);
    p.drawRect(8, 9, 14, 9);
}

void drawSpeaker(QPainter& p)
{
    p.drawRect(5, 11, 5, 8);
    p.drawPolygon(QPolygon({QPoint(10, 11), QPoint(16, 5), QPoint(16, 25), QPoint(10, 19)}));
    p.drawArc(16, 9, 8, 12, -60 * 16, 120 * 16);
    p.drawArc(16, 5, 14, 20, -60 * 16, 120 * 16);
}

void drawLandscape(QPainter& p)
{
    p.drawRect(3, 6, 26, 20);
    p.drawPolyline(QPolygon({QPoint(4, 24), QPoint(12, 14), QPoint(17, 19), QPoint(21, 15), QPoint(28, 24)}));
    p.drawEllipse(QPoint(22, 10), 2, 2);
}

void drawSheets(QPainter& p)
{
    p.drawRect(9, 3, 16, 22);
    p.drawRect(5, 7, 16, 22);
    for (int y = 11; y < 27; y += 4) p.drawLine(8, y, 18, y);
}

void drawLeap(QPainter& p)
{
    p.drawRect(2, 22, 28, 8);
    p.drawEllipse(QPoint(16, 4), 2, 2);
    p.drawLine(16, 6, 16, 13);
    p.drawLine(16, 13, 10, 18);
    p.drawLine(16, 13, 23, 17);
    p.drawLine(16, 8, 9, 6);
    p.drawLine(16, 8, 24, 6);
}

void drawProgramWindow(QPainter& p)
{
    p.drawRect(3, 5, 26, 21);
    p.fillRect(4, 6, 25, 5, QColor(0, 0, 128));
    p.fillRect(25, 7, 3, 3, QColor(192, 192, 192));
}

// slot must be 0 to 8, because kDraw has nine entries and nothing here checks the bounds; the
// constructor's loop is the only caller in this file. Every shape gets a 1-pixel black pen and
// white fill on a transparent pixmap, so only the drawn parts cover the screen.
QCursor drawCursor(int slot)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    using Draw = void (*)(QPainter&);
    static constexpr Draw kDraw[9] = {drawHand, drawGlobe, drawFilmWithArrow, drawFrame, drawSpeaker,
                                      drawLandscape, drawSheets, drawLeap, drawProgramWindow};
    kDraw[slot](p);
    // Painting ends here so that the pixmap holds the finished shape before QCursor takes it.
    p.end();
    const QPoint hot = kHotSpots[slot];
    return QCursor(pixmap, hot.x(), hot.y());
}

}  // namespace

ActionCursors::ActionCursors()
{
    // Slots 0 to 8 each get their drawn picture. Slot 9 gets the system arrow instead of a
    // drawing, and slot 10 stays empty, so cursor(10) gives nothing.
    for (int slot = 0; slot < 9; ++slot) cursors_[std::size_t(slot)] = drawCursor(slot);
    cursors_[9] = QCursor(Qt::ArrowCursor);
}

std::optional<QCursor> ActionCursors::cursor(int slot) const
{
    // kSlots is 11, so slot 10 passes this check, but its entry was never filled and comes back
    // empty.
    if (slot < 0 || slot >= kSlots) return std::nullopt;
    return cursors_[std::size_t(slot)];
}

QPoint ActionCursors::hotSpot(int slot)
{
    // The bounds 0 to 9 match the ten entries of the hot-spot table. Anything else, slot 10
    // included, gives the null point (0, 0).
    return slot >= 0 && slot < 10 ? kHotSpots[slot] : QPoint();
}

}  // namespace zm::manager
