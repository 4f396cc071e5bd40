/*
 * Builds the about dialog: a small viewport showing part of a larger logo label, a read-only text
 * and an OK button. While the pointer is over the viewport, a 100 ms timer calls tick, which uses
 * nextStep to pan the logo one pixel at a time along the edges of its travel range. Leaving the
 * viewport or finishing the dialog stops the timer.
 */
#include "player/shell/AboutWindow.h"

#include "player/shell/PlayerArtwork.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zm::player {


AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Zelmarin Player"));
    viewport_ = new QWidget;
    // Integer division gives a viewport of 136 by 48 pixels.
    viewport_->setFixedSize(2052 / 15, 732 / 15);
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
    logo_ = new QLabel(viewport_);
    logo_->setPixmap(QPixmap::fromImage(PlayerArtwork::logo(QSize(290, 121), QStringLiteral("Zelmarin Player"), QColor(200, 120, 40), 28)));
    logo_->adjustSize();
    logo_->move(0, 0);
    logo_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the pointer over the logo counts as over the frame
    auto* text = new QPlainTextEdit;
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);  // the text never keeps the focus
    text->setPlainText(QStringLiteral("Corvane Zelmarin Player v2.5\nFor Windows 95 and Window NT\n \n"
                                      "Copyright Corvane. All rights reserved."));
    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &AboutWindow::tick);
    connect(this, &QDialog::finished, timer_, &QTimer::stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(viewport_, 0, Qt::AlignHCenter);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

// dx and dy are the viewport's size minus the logo's, so they are negative when the logo is
// larger. With dx -154 and dy -73, the corner (0,0) turns the step left, (-154,0) turns it up,
// (-154,-73) turns it right and (0,-73) turns it down, so the logo's top-left circles that
// rectangle. Between corners the current step is kept.
QPoint AboutWindow::nextStep(QPoint position, QPoint step, int dx, int dy)
{
    const int x = position.x(), y = position.y();
    if (x == 0 && y == 0) return {-1, 0};
    if (x == dx && y == 0) return {0, -1};
    if (x == dx && y == dy) return {1, 0};
    if (x == 0 && y == dy) return {0, 1};
    return step;
}

void AboutWindow::tick()
{
    const int dx = viewport_->width() - logo_->width(), dy = viewport_->height() - logo_->height();
    step_ = nextStep(logo_->pos(), step_, dx, dy);
    logo_->move(logo_->pos() + step_);
}

QPoint AboutWindow::logoPosition() const { return logo_->pos(); }

bool AboutWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Enter and Leave count only on the viewport, and the event is passed on to the base class in
    // every case.
    if (watched == viewport_ && e->type() == QEvent::Enter) timer_->start();
    if (watched == viewport_ && e->type() == QEvent::Leave) timer_->stop();
    return QDialog::eventFilter(watched, e);
}

}  // namespace zm::player
