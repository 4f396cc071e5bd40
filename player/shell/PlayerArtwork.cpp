/*
 * Paints the player's two built-in images with QPainter. `logo` fills an opaque image with a
 * diagonal gradient, from a fixed dark blue to the given colour, and centres a bold white caption.
 * `globe` draws an antialiased disc on a transparent square, with one meridian ellipse, a central
 * vertical line and three horizontal chords.
 */
#include "player/shell/PlayerArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace zm::player {

QImage PlayerArtwork::logo(QSize size, const QString& caption, QColor endColour, int pixelSize)
{
    // RGB32 has no alpha channel, and the gradient covers every pixel, so the image needs no fill
    // first.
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

QImage PlayerArtwork::globe(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a one-pixel pen stroke on pixel centres, inside the image.
    const QRectF disc(0.5, 0.5, side - 1.0, side - 1.0);
    p.setPen(QPen(QColor(20, 60, 140), 1));
    p.setBrush(QColor(70, 140, 220));
    p.drawEllipse(disc);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 240, 255), 1));
    p.drawEllipse(disc.adjusted(side / 4.0, 0, -side / 4.0, 0));  // a meridian
    p.drawLine(QPointF(disc.center().x(), disc.top()), QPointF(disc.center().x(), disc.bottom()));
    for (const double y : {0.3, 0.5, 0.7}) {
        // Half-length of a chord, from the circle equation. For y = 0.3, 2y−1 is −0.4 and
        // sqrt(1−0.16) ≈ 0.917, so half ≈ 0.458 of side; at y = 0.5 it is the full radius.
        const double half = side / 2.0 * std::sqrt(1 - (2 * y - 1) * (2 * y - 1));
        p.drawLine(QPointF(disc.center().x() - half, side * y), QPointF(disc.center().x() + half, side * y));
    }
    return image;
}

}  // namespace zm::player
