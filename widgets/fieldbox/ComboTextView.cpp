/*
 * Builds ComboText's widgets and lays them out from comboTextLayout on every resize. One event
 * filter on the caption, list box and popup routes mouse events to captionMouse, which claims them
 * while the caption is enabled and reports mouse events and clicks. The popup's Hide becomes
 * listClosed, and the combo's activated signal becomes listChosen.
 */
#include "widgets/fieldbox/ComboTextView.h"

#include "interfaces/Fieldbox.h"
#include "platform/ui/UserInput.h"
#include "widgets/fieldbox/ComboTextLayout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace zm::controls {

namespace {

QPixmap arrowPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // m is a quarter of the size, and the triangle points down. For example, size 16 gives m 4 and
    // corners (4,6), (12,6) and (8,10).
    const int m = size / 4;
    p.drawPolygon(QPolygon({QPoint(m, m + m / 2), QPoint(size - m, m + m / 2), QPoint(size / 2, size - m - m / 2)}));
    return pm;
}

}  // namespace

ComboTextView::ComboTextView(QWidget* parent) : QWidget(parent)
{
    // Created bottom to top: the list box lies over the caption, the line and the arrow.
    caption_ = new QLabel(QStringLiteral("Label1"), this);
    line_ = new QFrame(this);
    line_->setFrameShape(QFrame::HLine);
    line_->setFrameShadow(QFrame::Plain);
    arrow_ = new QLabel(this);
    list_ = new QComboBox(this);
    list_->setEditable(false);
    // The popup is the top-level window of the combo's item view; watching it gives the Hide that
    // ends a drop however it closes.
    popup_ = list_->view()->window();

    caption_->installEventFilter(this);
    list_->installEventFilter(this);
    popup_->installEventFilter(this);
    // activated fires on a user's choice but not on setCurrentIndex, so SetListIndex reports its
    // change itself.
    connect(list_, &QComboBox::activated, this, [this](int) {
        if (callbacks_.listChosen) callbacks_.listChosen();
    });
    applyLayout();
}

bool ComboTextView::listShown() const { return popup_->isVisible(); }

void ComboTextView::resizeEvent(QResizeEvent*) { applyLayout(); }

void ComboTextView::applyLayout()
{
    const double tpp = twipsPerPixel();
    const ComboTextLayout l = comboTextLayout(toTwips(width(), tpp));
    list_->setGeometry(toPixels(l.list, tpp));
    caption_->setGeometry(toPixels(l.caption, tpp));
    // The line's height is tpp twips, which converts back to one pixel.
    line_->setGeometry(toPixels(TwipsRect{l.lineLeft, l.lineTop, l.lineRight - l.lineLeft, tpp}, tpp));
    const QRect a = toPixels(l.arrow, tpp);
    arrow_->setGeometry(a);
    // The picture is redrawn only when the arrow's size changes and is not empty, and it is square
    // at the smaller side.
    if (arrow_->pixmap().size() != a.size() && !a.isEmpty()) arrow_->setPixmap(arrowPicture(std::min(a.width(), a.height())));
}

// Presses on the caption, and on the list box lying over it, belong to the caption while it is
// enabled: they drop the list through the owner. A disabled caption leaves the list box its own.
bool ComboTextView::captionMouse(QWidget* from, QEvent* e)
{
    if (!caption_->isEnabled()) {
        leftPressed_ = false;
        return false;
    }
    auto* me = static_cast<QMouseEvent*>(e);
    // Maps the position from the widget that got the event into caption coordinates, so mouse
    // events report caption-relative points even when the list box received them.
    const QPointF at = caption_->mapFrom(this, from->mapTo(this, me->position()));
    QMouseEvent local(me->type(), at, me->scenePosition(), me->globalPosition(), me->button(), me->buttons(), me->modifiers());
    Args args = mouseArgs(local, twipsPerPixel());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (me->button() == Qt::LeftButton) {
            leftPressed_ = true;
            // Focus goes to the list box, so keys pressed after the click reach the list.
            list_->setFocus(Qt::MouseFocusReason);
        }
        if (callbacks_.mouse) callbacks_.mouse(ComboTextEvent::MouseDown, args);
        // Presses are consumed, so the QComboBox never opens on its own; the list drops only
        // through captionClicked.
        return true;
    case QEvent::MouseMove:
        if (callbacks_.mouse) callbacks_.mouse(ComboTextEvent::MouseMove, args);
        // Moves over the list box still reach it; only moves on the caption are consumed.
        return from == caption_;
    case QEvent::MouseButtonRelease: {
        // As on a label, the click follows the release of a left press, over where it was pressed.
        const bool click = me->button() == Qt::LeftButton && leftPressed_ && from->rect().contains(me->position().toPoint());
        if (me->button() == Qt::LeftButton) leftPressed_ = false;
        if (callbacks_.mouse) callbacks_.mouse(ComboTextEvent::MouseUp, args);
        if (click && caption_->isEnabled() && callbacks_.captionClicked) callbacks_.captionClicked();
        return true;
    }
    default:
        return false;
    }
}

bool ComboTextView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == popup_) {
        // The popup's events are never consumed; Hide is only observed.
        if (e->type() == QEvent::Hide && callbacks_.listClosed) callbacks_.listClosed();
        return false;
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return captionMouse(static_cast<QWidget*>(watched), e);
    default:
        return false;
    }
}

}  // namespace zm::controls
