#include "platform/demo/DemoScene.h"

#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace zm::demo {

const std::vector<SceneObject>& DemoScene::objects()
{
    static const std::vector<SceneObject> list{
        {.name = QStringLiteral("Ball"), .description = QStringLiteral("A red ball bouncing along"), .shape = 2, .effect = 2, .action = 1,
         .link = QStringLiteral("https://example.org/ball.html")},
        {.name = QStringLiteral("Box"), .description = QStringLiteral("A blue box: click to jump back to the start"), .shape = 1, .effect = 5,
         .action = 7, .jumpTo = 0},
        // The text shows for a few seconds, its whole line above the objects.
        {.name = QStringLiteral("Ramp"), .description = QStringLiteral("A green ramp sliding across"), .shape = 3, .effect = 4, .action = 6,
         .link = QStringLiteral("The ramp slides from right to left."), .displayTime = kTextTime, .window = QRect(10, 10, 300, 40)},
    };
    return list;
}

QRect DemoScene::box(int index, int frame)
{
    const double t = double(frame - 1) / (kFrames - 1);
    switch (index) {
    case 0: {  // left to right over a bouncing path
        const int cx = int(std::lround(40 + 240 * t));
        const int cy = int(std::lround(150 - 80 * std::fabs(std::sin(3.0 * M_PI * t))));
        return QRect(cx - 22, cy - 22, 45, 45);
    }
    case 1: {  // top to bottom and back on the right
        const int cy = int(std::lround(40 + 140 * (1 - std::cos(2 * M_PI * t)) / 2));
        return QRect(246, cy - 20, 50, 40);
    }
    default: {  // right to left along the bottom
        const int x = int(std::lround(220 - 180 * t));
        return QRect(x, 190, 80, 36);
    }
    }
}

QImage DemoScene::picture(int frame)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(200, 220, 240));
    sky.setColorAt(1, QColor(150, 170, 140));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    QRect b = box(0, frame);
    p.setBrush(QColor(210, 40, 40));
    p.drawEllipse(b);
    b = box(1, frame);
    p.setBrush(QColor(40, 70, 200));
    p.drawRect(b);
    b = box(2, frame);
    p.setBrush(QColor(40, 160, 60));
    // Leaning as the effects filter draws a parallelogram: the offset comes off the top's right
    // end and off the bottom's left end.
    p.drawPolygon(QPolygon({QPoint(b.left(), b.top()), QPoint(b.right() - kShear, b.top()), QPoint(b.right(), b.bottom()),
                            QPoint(b.left() + kShear, b.bottom())}));
    return image;
}

}  // namespace zm::demo
