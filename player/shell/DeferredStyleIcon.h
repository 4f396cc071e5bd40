#pragma once
// A standard icon of the application's style made when it is first drawn rather than when it is
// asked for. The style's icons cost more than anything else in building the player's window (it
// looks them up in the icon theme and reads a picture of each size); made at the first paint,
// they are made while the start-up's open waits for the video instead of before the open starts.
// Sizes and layout see a non-null icon from the start.

#include <QIcon>
#include <QIconEngine>
#include <QStyle>

namespace zm::player {

class DeferredStyleIcon : public QIconEngine {
public:
    static QIcon icon(QStyle::StandardPixmap which);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override { return false; }

private:
    explicit DeferredStyleIcon(QStyle::StandardPixmap which) : which_(which) {}
    const QIcon& made();

    QStyle::StandardPixmap which_;
    QIcon made_;
};

}  // namespace zm::player
