#include "maker/editor/KeyFrameImages.h"

#include <QPainter>
#include <QPolygon>

namespace zm::maker {

namespace {

// A key frame is a diamond, as the key marks of a time line are drawn.
void diamond(QPainter& p, int cx, int cy, int r)
{
    p.drawPolygon(QPolygon({QPoint(cx, cy - r), QPoint(cx + r, cy), QPoint(cx, cy + r), QPoint(cx - r, cy)}));
}

}  // namespace

QPixmap KeyFrameImages::image(int index)
{
    if (index != KeyFrame && index != EndFrame) return {};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::darkBlue);
    if (index == KeyFrame) {
        diamond(p, 7, 7, 5);
        return pm;
    }
    // The end of a run: the key frame's diamond against a red stop bar.
    diamond(p, 6, 7, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawRect(12, 2, 3, 11);
    return pm;
}

}  // namespace zm::maker
