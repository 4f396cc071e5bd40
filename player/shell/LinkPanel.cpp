/*
 * linkPanelStep maps a mouse event to the bevel it leaves and to whether it opens the link. The
 * constructor embeds a ZelPanel and reads each mouse event's button code and twip coordinates. It
 * tests those coordinates against the widget's size and feeds the result through mouse(), which
 * applies the step only while the panel is active. A globe label stays centred on the panel's
 * window. An event filter treats a Leave without the left button as a move outside.
 */
#include "player/shell/LinkPanel.h"

#include "player/shell/PlayerArtwork.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

namespace zm::player {

namespace {
constexpr double kPanelWidth = 600, kPanelHeight = 300;  // twips
constexpr int kGlobeSide = 16;                           // pixels
}

LinkPanelStep linkPanelStep(LinkPanelMouse event, bool inside, int buttons)
{
    // Example: a move inside with buttons 1 gives Insert, with buttons 0 Raised. Outside, either
    // gives None.
    const BevelType pressedOrHover = buttons != 0 ? BevelType::Insert : BevelType::Raised;
    switch (event) {
    case LinkPanelMouse::Down:
    case LinkPanelMouse::Move: return {inside ? pressedOrHover : BevelType::None};
    // Only an up inside with a button opens the link, and it leaves the panel raised. Every other
    // up flattens it.
    case LinkPanelMouse::Up: return inside && buttons != 0 ? LinkPanelStep{BevelType::Raised, true} : LinkPanelStep{BevelType::None};
    case LinkPanelMouse::Leave: break;
    }
    return {BevelType::None};
}

LinkPanel::LinkPanel(QWidget* parent) : HostedControl(kPanelWidth, kPanelHeight, parent)
{
    const auto control = embed(kZelPanelProgId, kZelPanelEvents, [this](DispId id, Args& a) {
        if (a.size() < 4) return;
        const int buttons = a[0].asLong();
        const double x = a[2].asDouble(), y = a[3].asDouble();
        // A down is tested only against the horizontal range. Moves and ups also need y strictly
        // inside, so y of 0 counts as outside.
        const bool overX = x >= 0 && x < width() * twipsPerPixel();
        const bool inside = overX && y > 0 && y < height() * twipsPerPixel();
        if (id == ZelPanelEvent::MouseDown) mouse(LinkPanelMouse::Down, overX, buttons);
        if (id == ZelPanelEvent::MouseMove) mouse(LinkPanelMouse::Move, inside, buttons);
        if (id == ZelPanelEvent::MouseUp) mouse(LinkPanelMouse::Up, inside, buttons);
    });
    setToolTip(QStringLiteral("Open URL in new browser"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // its design width, whatever the status line's room
    if (control) panel_ = control.query<_ZelPanel>();
    if (!panel_) return;
    globe_ = new QLabel(panelWidget());
    globe_->setObjectName(QStringLiteral("globe"));
    globe_->setPixmap(QPixmap::fromImage(PlayerArtwork::globe(kGlobeSide)));
    globe_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the panel takes the mouse, the picture only shows
    globe_->setToolTip(toolTip());
    globe_->show();
    panel_->SetBevelOuter(BevelType::None);
    panel_->SetBevelInner(BevelType::None);
    if (QWidget* w = panelWidget()) {
        w->setMouseTracking(true);  // hover raises the panel without a button down
        w->installEventFilter(this);
    }
}

LinkPanel::~LinkPanel()
{
    if (QWidget* w = panelWidget()) w->removeEventFilter(this);
}

BevelType LinkPanel::bevel() const { return panel_ ? panel_->BevelOuter() : BevelType::None; }

void LinkPanel::mouse(LinkPanelMouse event, bool inside, int buttons)
{
    // An inactive panel ignores the mouse, so its bevel stays as last set.
    if (!active_ || !panel_) return;
    const LinkPanelStep step = linkPanelStep(event, inside, buttons);
    panel_->SetBevelOuter(step.bevel);
    if (step.open && clicked) clicked();
}

void LinkPanel::resizeEvent(QResizeEvent* e)
{
    HostedControl::resizeEvent(e);
    // Example: on a 40 by 20 pixel panel, the 16 pixel globe sits at (12, 2).
    if (globe_) globe_->setGeometry(QRect(QPoint(0, 0), QSize(kGlobeSide, kGlobeSide)).translated((width() - kGlobeSide) / 2, (height() - kGlobeSide) / 2));
}

bool LinkPanel::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving without a button down is the move outside that releases the pointer; with the left
    // button down the panel keeps the pointer and its moves still arrive.
    if (watched == panelWidget() && e->type() == QEvent::Leave && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        mouse(LinkPanelMouse::Leave, false, 0);
    return QWidget::eventFilter(watched, e);
}

}  // namespace zm::player
