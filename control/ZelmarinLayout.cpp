// The pane and control-panel layout applied to the control's widgets.

#include "control/Zelmarin.h"

#include <cmath>

namespace zm::control {

namespace M = manager::ManDispId;

namespace {
// Left and top are floored while width and height round to nearest and clamp at 0, so a box at
// left 10.5, width 99.6 becomes x 10, width 100, and a negative size gives an empty rectangle.
QRect pixels(const Box& b)
{
    // Half-pixel lefts of the centred panes go to the pixel on their left.
    return QRect(int(std::floor(b.left)), int(std::floor(b.top)), std::max(0, int(std::lround(b.width))), std::max(0, int(std::lround(b.height))));
}

void place(QWidget* w, const Box& b)
{
    w->setGeometry(pixels(b));
    w->setVisible(b.shown);
}
}  // namespace

// Snapshots the display properties with the video's original size, read through the getters, as
// the input for each pure layout computation.
LayoutProps Zelmarin::layoutProps()
{
    LayoutProps p;
    p.showControls = showControls_;
    p.showDescription = showDescription_;
    p.showIndicator = showIndicator_;
    p.showEffectBar = showEffectBar_;
    p.showPositionControls = showPositionControls_;
    p.showTracker = showTracker_;
    p.controlPanelWidth = controlPanelWidth_;
    p.windowMode = videoWindowMode_;
    p.originalWidth = VideoOriginalWidth();
    p.originalHeight = VideoOriginalHeight();
    return p;
}

void Zelmarin::userControlResize()
{
    // The resizing_ flag blocks re-entry: setOuterSize calls back here for a hidden window, and
    // without it the resize would recurse.
    if (resizing_ || closing_ || !initialised_ || !view()) return;
    resizing_ = true;
    panes_.outerWidth = view()->width();
    panes_.outerHeight = view()->height();
    // Pane sizes come from the view's current outer size before arrangePanes positions them.
    sizePanes(layoutProps(), panes_);
    arrangePanes();
    resizing_ = false;
}

void Zelmarin::arrangePanes()
{
    if (!view() || !initialised_) return;
    // Order matters: the panes are placed first because arrangeControlPanel reads the panel's new
    // width, and the outer size is set before the video is fitted.
    control::arrangePanes(layoutProps(), panes_);
    applyPanes();
    if (showControls_) arrangeControlPanel();
    setOuterSize(panes_.outerWidth, panes_.outerHeight);
    fitVideoWindow();
}

void Zelmarin::applyPanes()
{
    ZelmarinView* v = view();
    place(v->picVideo, panes_.video);
    place(v->picControl, panes_.panel);
    place(v->txtDescription, panes_.description);
}

void Zelmarin::setOuterSize(double width, double height)
{
    ZelmarinView* v = view();
    const QSize size(int(std::lround(width)), int(std::lround(height)));
    if (v->size() == size) return;
    // A container is asked for the size in its own units, pixels times tppX_ or tppY_ (200 px × 15
    // = 3000); without one the view resizes itself.
    if (site_) site_->requestExtent(width * tppX_, height * tppY_);
    else v->resize(size);
    // A hidden window gets its resize notification only when shown: give it now, as the
    // container would.
    if (!v->isVisible()) userControlResize();
}

void Zelmarin::arrangeControlPanel()
{
    ZelmarinView* v = view();
    if (!v) return;
    const PanelLayout l = control::arrangeControlPanel(layoutProps(), v->picControl->width());
    place(v->imgIndicator, l.indicator);
    place(v->tlbEffectCtrl, l.effectBar);
    if (showEffectBar_) v->effectButton->setChecked(enableHotSpotEffects_);  // its tool tip stays
    place(v->tlbMediaCtrl, l.mediaBar);
    place(v->tlbPosCtrl, l.positionBar);
    if (showPositionControls_)
        for (QAction* b : v->positionButtons) b->setEnabled(mediaState_ != zmocx_unready);
    place(v->sldTracker, l.tracker);
    v->picControl->update();
}

void Zelmarin::fitVideoWindow()
{
    // Nothing to fit until the manager is ready.
    if (!man_.ready()) return;
    const VideoRect r = control::fitVideoWindow(layoutProps(), panes_);
    Args args{Variant(r.left), Variant(r.top), Variant(r.width), Variant(r.height)};
    // The arguments are passed by reference; slots 2 and 3 hold width and height, and the current
    // size is the fallback.
    if (succeeded(man_.call(M::AdjustGraphSize, args))) {
        // The manager may write the size back (it does when both are 0).
        panes_.videoWidth = args[2].asLong(panes_.videoWidth);
        panes_.videoHeight = args[3].asLong(panes_.videoHeight);
    }
}

}  // namespace zm::control
