/*
 * Each QIcon returned by icon() wraps an engine that fetches the style's standard icon only when
 * it is first painted, turned into a pixmap or measured. The engine caches that icon in made_ and
 * forwards every later call to it.
 */
#include "player/shell/DeferredStyleIcon.h"

#include <QApplication>

namespace zm::player {

QIcon DeferredStyleIcon::icon(QStyle::StandardPixmap which) { return QIcon(new DeferredStyleIcon(which)); }

const QIcon& DeferredStyleIcon::made()
{
    // A null cache means nothing has needed the icon yet. Once filled, it is never fetched again.
    if (made_.isNull()) made_ = QApplication::style()->standardIcon(which_);
    return made_;
}

void DeferredStyleIcon::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap DeferredStyleIcon::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) { return made().pixmap(size, mode, state); }

QPixmap DeferredStyleIcon::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    return made().pixmap(size, scale, mode, state);
}

QSize DeferredStyleIcon::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) { return made().actualSize(size, mode, state); }

QList<QSize> DeferredStyleIcon::availableSizes(QIcon::Mode mode, QIcon::State state) { return made().availableSizes(mode, state); }

// A clone gets an empty cache and makes its own icon on first use.
QIconEngine* DeferredStyleIcon::clone() const { return new DeferredStyleIcon(which_); }

QString DeferredStyleIcon::key() const { return QStringLiteral("zm.DeferredStyleIcon"); }

}  // namespace zm::player
