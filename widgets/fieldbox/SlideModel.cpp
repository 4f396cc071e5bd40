/*
 * Keeps the control's geometry in twips and animates a change of panel through fixed increments
 * per step. select works out how much the frame, the tray, the two panels' positions and the
 * caption window change on each step, from the old and new panels' sizes and the direction. Each
 * call to step applies those increments once, and after slideSteps_ calls only the new panel is
 * left visible. showPanel skips the animation and jumps straight to the final layout. counter_ is
 * -1 whenever no slide runs, so step does nothing until a select succeeds.
 */
#include "widgets/fieldbox/SlideModel.h"

#include <algorithm>
#include <cmath>

namespace zm::controls {

// Example: start 2.4 and length 3.4 give from = nearbyint(2.5) = 2 and count = nearbyint(3.5) = 4,
// so the result is text.mid(1, 4).
QString captionPart(const QString& text, double start, double length)
{
    // nearbyint rounds half to even in the default rounding mode.
    const double from = std::max(1.0, std::nearbyint(start + 0.1));
    const double count = std::max(0.0, std::nearbyint(length + 0.1));
    if (from > text.size()) return QString();
    return text.mid(static_cast<qsizetype>(from) - 1, static_cast<qsizetype>(std::min<double>(count, text.size())));
}

void SlideModel::resize(double width, double height)
{
    frame_ = {width, height};
    // The tray's width can fall to 0 but its height never drops below kMinTrayHeight; a 1000 by
    // 500 control gives a 940 by 275 tray.
    tray_.width = std::max(0.0, width - kFrameSides);
    tray_.height = std::max(kMinTrayHeight, height - kFrameCaption);
    for (PanelState& p : panels_) {
        if (widthUniform) p.rect.width = tray_.width;
        if (heightUniform) p.rect.height = tray_.height;
    }
}

void SlideModel::addPanel(double width, double height, const QString& title)
{
    PanelState p;
    p.rect = {0, 0, widthUniform ? tray_.width : width, heightUniform ? tray_.height : height};
    p.title = title;
    panels_.push_back(p);
}

void SlideModel::showOnly(int index)
{
    // Index 0, or any index outside 1 to the panel count, hides every panel.
    for (int i = 1; i <= panelCount(); ++i) panels_[std::size_t(i - 1)].visible = i == index;
}

bool SlideModel::showPanel(int index)
{
    // Index 0 is accepted and means no panel. Setting counter_ to -1 cuts short any slide that is
    // running.
    if (index < 0 || index > panelCount()) return false;
    counter_ = -1;
    selected_ = index;
    PanelState* p = panel(index);
    if (!p) {
        frame_.height = kEmptyFrameHeight;
        caption_.clear();
        return true;
    }
    p->rect.left = 0;
    p->rect.top = 0;
    showOnly(index);
    // Fits the frame to the panel: with widthUniform set it takes the panel's height, and with
    // heightUniform set its width, each plus the fixed margins around the tray.
    if (widthUniform) {
        tray_.height = p->rect.height;
        frame_.height = tray_.height + kFrameCaption;
    }
    if (heightUniform) {
        tray_.width = p->rect.width;
        frame_.width = tray_.width + kFrameSides;
    }
    caption_ = p->title;
    return true;
}

bool SlideModel::select(int index)
{
    if (index < 0 || index > panelCount() || index == selected_) return false;
    // Treats a steps value of 0 or less as 1, so the divisions below never divide by zero.
    const int s = std::max(1, steps);
    oldIndex_ = selected_;
    newIndex_ = index;
    selected_ = index;
    PanelState* from = panel(oldIndex_);
    PanelState* to = panel(newIndex_);
    topStep_ = leftStep_ = heightStep_ = widthStep_ = 0;
    if (from && to) {
        const TwipsRect& o = from->rect;
        TwipsRect& n = to->rect;
        // Example: old panel 1200 high, new panel 600 high, 4 steps, direction 0. The new panel
        // starts at top -600 and topStep_ is 150. Both panels move down 600 over the 4 steps while
        // heightStep_ of -150 shrinks the frame by 600. Any other direction leaves the positions
        // alone, so only the size animates.
        heightStep_ = float((n.height - o.height) / s);
        widthStep_ = float((n.width - o.width) / s);
        switch (direction) {
        case 0: n.left = 0; n.top = -n.height; topStep_ = float(n.height / s); break;
        case 1: n.left = 0; n.top = o.height; topStep_ = float(-o.height / s); break;
        case 2: n.top = 0; n.left = -n.width; leftStep_ = float(n.width / s); break;
        case 3: n.top = 0; n.left = o.width; leftStep_ = float(-o.width / s); break;
        default: break;
        }
    } else if (from) {
        // The old panel slides up out of a shrinking frame.
        heightStep_ = float(-from->rect.height / s);
        topStep_ = heightStep_;
    } else if (to) {
        // The new panel slides down into a frame growing from its caption.
        frame_.height = kFrameCaption;
        tray_.height = 0;
        to->rect.left = 0;
        to->rect.top = -to->rect.height;
        heightStep_ = float(to->rect.height / s);
        widthStep_ = float((to->rect.width - tray_.width) / s);
        topStep_ = heightStep_;
    }
    if (to) to->visible = true;
    startCaption(from ? from->title : QString(), to ? to->title : QString(), s);
    slideSteps_ = s;
    counter_ = 0;
    return true;
}

void SlideModel::startCaption(const QString& oldTitle, const QString& newTitle, int s)
{
    const double oldLength = oldTitle.size();
    const double newLength = newTitle.size();
    // Example: old title "ab", new title "wxyz", direction 0, 2 steps. The text is "wxyzab" with
    // start 5, 3, 1 and length 2, 3, 4, which shows "yza" and then "wxyz". Directions 1 and 3 join
    // old then new and move the window right instead.
    if (direction == 1 || direction == 3) {
        captionText_ = oldTitle + newTitle;
        captionStart_ = 1;
        startStep_ = float(oldLength / s);
    } else {
        captionText_ = newTitle + oldTitle;
        captionStart_ = newLength + 1;
        startStep_ = float(-newLength / s);
    }
    captionLength_ = oldLength;
    lengthStep_ = float((newLength - oldLength) / s);
}

void SlideModel::step()
{
    if (counter_ < 0) return;
    ++counter_;
    captionStart_ += startStep_;
    captionLength_ += lengthStep_;
    caption_ = captionPart(captionText_, captionStart_, captionLength_);
    frame_.width += widthStep_;
    tray_.width += widthStep_;
    frame_.height += heightStep_;
    tray_.height += heightStep_;
    for (PanelState* p : {panel(oldIndex_), panel(newIndex_)}) {
        if (!p) continue;
        p->rect.left += leftStep_;
        p->rect.top += topStep_;
    }
    // On the last step the old panel is hidden. A slide to 0 ends at kEmptyFrameHeight instead of
    // whatever height the increments reached.
    if (counter_ >= slideSteps_) {
        if (!panel(newIndex_)) frame_.height = kEmptyFrameHeight;
        counter_ = -1;
        showOnly(newIndex_);
    }
}

}  // namespace zm::controls
