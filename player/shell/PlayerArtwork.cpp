#include "player/shell/PlayerArtwork.h"

#include <QLinearGradient>
#include <QPainter>

namespace zm::player {

QImage PlayerArtwork::logo(QSize size, const QString& caption, QColor endColour, int pixelSize)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(20, 40, 90));
    g.setColorAt(1, endColour);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, caption);
    return image;
}

}  // namespace zm::player
