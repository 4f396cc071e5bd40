/*
 * Draws the control's pictures at run time with QPainter on transparent pixmaps. toolPicture
 * composes each tool-bar glyph from triangles, bars and a circle, and lampPicture draws an
 * anti-aliased filled circle with a dark outline.
 */
#include "control/Artwork.h"

#include <QPainter>
#include <QPolygon>

namespace zm::control {

namespace {
// Draws a triangle 6 pixels wide, from y 3 to y 13 with its point at y 8. When dir > 0 it points
// right, otherwise left. For example, triangle(p, 5, 1) has its base at x 5 and its tip at x 11.
void triangle(QPainter& p, int x, int dir)
{
    const int tip = dir > 0 ? x + 6 : x;
    const int base = dir > 0 ? x : x + 6;
    p.drawPolygon(QPolygon({QPoint(base, 3), QPoint(tip, 8), QPoint(base, 13)}));
}
}  // namespace

QIcon toolPicture(int index)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    // Only picture 8 is red; all the others are near black.
    p.setBrush(index == 8 ? QColor(200, 40, 40) : QColor(30, 30, 30));
    switch (index) {
    case 1: triangle(p, 5, 1); break;
    case 2: p.drawRect(4, 4, 8, 8); break;
    case 3: p.drawRect(4, 3, 3, 10); p.drawRect(9, 3, 3, 10); break;
    case 4: p.drawRect(3, 3, 2, 10); triangle(p, 6, -1); break;
    case 5: triangle(p, 2, -1); triangle(p, 8, -1); break;
    case 6: triangle(p, 2, 1); triangle(p, 8, 1); break;
    case 7: triangle(p, 4, 1); p.drawRect(11, 3, 2, 10); break;
    case 8: p.drawEllipse(3, 3, 10, 10); break;
    // Any index outside 1..8 yields a blank, fully transparent icon.
    default: break;
    }
    return QIcon(pm);
}

QPixmap lampPicture(bool red)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(red ? QColor(220, 30, 30) : QColor(30, 190, 60));
    p.drawEllipse(3, 3, 18, 18);
    return pm;
}

}  // namespace zm::control
