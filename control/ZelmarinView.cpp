/*
 * Builds the control's window: the video pane, the control panel and the read-only description box
 * are made in the constructor, and `buildPanel` then puts the indicator lamp, three tool bars and
 * the tracker onto the panel. Every button, tracker signal, resize, mouse press on the video pane
 * and timer tick is passed to the client through a null check, so the view keeps working with no
 * client set or after `detach`. Tool-bar buttons keep their key in the action's data and their
 * picture index in the "image" property, and `keyOf` and `imageOf` read them back. The watchdog
 * timer is only set up here and is not started.
 */
#include "control/ZelmarinView.h"

#include "control/Artwork.h"
#include "control/PaneLayout.h"
#include "platform/ui/UserInput.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace zm::control {

ZelmarinView::ZelmarinView(QWidget* parent) : QWidget(parent)
{
    picVideo = new QWidget(this);
    picVideo->setObjectName(QStringLiteral("picVideo"));
    picVideo->setFocusPolicy(Qt::StrongFocus);
    // The filter lets `eventFilter` see mouse presses on the video pane and pass them on to the
    // client.
    picVideo->installEventFilter(this);
    picControl = new QWidget(this);
    picControl->setObjectName(QStringLiteral("picControl"));
    txtDescription = new QLineEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setReadOnly(true);
    // The filter lets `eventFilter` see the box take focus and hand the focus on to the video
    // pane.
    txtDescription->installEventFilter(this);
    // Must come after `picControl` exists, because every bar, the lamp and the tracker are made as
    // children of it.
    buildPanel();
    timer = new QTimer(this);
    // Ticks come every 100 ms once something starts the timer; each one calls `tick`, which calls
    // the client's `watchdogTick`.
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [this] { tick(); });
}

PanelToolBar* ZelmarinView::makeBar(int width)
{
    auto* bar = new PanelToolBar(picControl);
    // All three bars share the same top and height and sit at left 0; only their widths differ.
    bar->setGeometry(0, int(Fixed::BarTop), width, int(Fixed::BarHeight));
    return bar;
}

void ZelmarinView::buildPanel()
{
    imgIndicator = new QLabel(picControl);
    imgIndicator->setObjectName(QStringLiteral("imgIndicator"));
    imgIndicator->setToolTip(QStringLiteral("Hotspot Indicator"));
    imgIndicator->setGeometry(int(Fixed::IndicatorLeft), int(Fixed::IndicatorTop), int(Fixed::IndicatorSize), int(Fixed::IndicatorSize));
    // The lamp starts unlit, which agrees with `lampRed_` being false at first.
    imgIndicator->setPixmap(lampPicture(false));

    tlbEffectCtrl = makeBar(int(Fixed::EffectBarWidth));
    tlbEffectCtrl->setObjectName(QStringLiteral("tlbEffectCtrl"));
    effectButton = tlbEffectCtrl->addButton();
    // A click flips the checked state, but the client is told only that the button was clicked,
    // not whether it is now checked.
    effectButton->setCheckable(true);
    setButton(effectButton, QStringLiteral("Effect"), 8, QStringLiteral("Show Effects"));
    connect(effectButton, &QAction::triggered, this, [this] {
        if (client_) client_->effectButtonClicked();
    });

    tlbMediaCtrl = makeBar(int(Fixed::MediaBarWidth));
    tlbMediaCtrl->setObjectName(QStringLiteral("tlbMediaCtrl"));
    mediaButtons[0] = tlbMediaCtrl->addButton();
    setButton(mediaButtons[0], QStringLiteral("run"), 1, QStringLiteral("Run"));
    mediaButtons[1] = tlbMediaCtrl->addButton();
    setButton(mediaButtons[1], QStringLiteral("stop"), 2, QStringLiteral("Stop"));
    // Both media buttons start disabled, and each click passes that button's key to the client,
    // for example "stop" for the second one.
    for (QAction* b : mediaButtons) {
        b->setEnabled(false);
        connect(b, &QAction::triggered, this, [this, b] {
            if (client_) client_->mediaButtonClicked(keyOf(b));
        });
    }

    tlbPosCtrl = makeBar(int(Fixed::PositionBarWidth));
    tlbPosCtrl->setObjectName(QStringLiteral("tlbPosCtrl"));
    const char* const keys[] = {"front", "back", "forward", "end"};
    const char* const tips[] = {"Skip To Front", "Skip Backwards", "Skip Forwards", "Skip To End"};
    // `keys[i]` and `tips[i]` go together, and the picture index is 4 + i. For example, i = 2
    // gives key "forward", picture 6 and tip "Skip Forwards", so the four buttons use pictures 4
    // to 7.
    for (int i = 0; i < 4; ++i) {
        QAction* b = tlbPosCtrl->addButton();
        setButton(b, QString::fromLatin1(keys[i]), 4 + i, QString::fromLatin1(tips[i]));
        b->setEnabled(false);
        connect(b, &QAction::triggered, this, [this, b] {
            if (client_) client_->positionButtonClicked(keyOf(b));
        });
        // The array holds the buttons in the order front, back, forward, end.
        positionButtons[std::size_t(i)] = b;
    }

    sldTracker = new TrackerSlider(picControl);
    sldTracker->setObjectName(QStringLiteral("sldTracker"));
    // Neither tracker signal carries a value to the client.
    connect(sldTracker, &TrackerSlider::scrolled, this, [this] {
        if (client_) client_->trackerScrolled();
    });
    connect(sldTracker, &TrackerSlider::changed, this, [this] {
        if (client_) client_->trackerChanged();
    });
}

// A null button gives an empty key.
QString ZelmarinView::keyOf(const QAction* button) { return button ? button->data().toString() : QString(); }

// A null button gives 0, and so does a button whose "image" property was never set, because an
// invalid QVariant converts to 0.
int ZelmarinView::imageOf(const QAction* button) { return button ? button->property("image").toInt() : 0; }

void ZelmarinView::setButton(QAction* button, const QString& key, int image, const QString& toolTip)
{
    button->setData(key);
    button->setProperty("image", image);
    button->setIcon(toolPicture(image));
    button->setToolTip(toolTip);
}

void ZelmarinView::showLamp(bool red)
{
    // Keeping the colour lets `lampIsRed` answer without looking at the pixmap.
    lampRed_ = red;
    imgIndicator->setPixmap(lampPicture(red));
}

void ZelmarinView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The base handler has already run, so the client sees the widget at its new size.
    if (client_) client_->viewResized();
}

bool ZelmarinView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtDescription && e->type() == QEvent::FocusIn) {
        picVideo->setFocus();  // the read-only box never keeps the keyboard focus
        // Returning false still lets the box handle its own focus event.
        return false;
    }
    // The press is only reported, never consumed, so the base filter and the pane itself still see
    // it.
    if (watched == picVideo && e->type() == QEvent::MouseButtonPress && client_) {
        const auto* me = static_cast<QMouseEvent*>(e);
        // The button and modifiers are turned into the library's codes, and the position is given
        // in pane coordinates as floats.
        client_->videoMouseDown(controls::buttonCode(me->button()), controls::shiftCode(me->modifiers()), float(me->position().x()),
                                float(me->position().y()));
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace zm::control
