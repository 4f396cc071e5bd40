/*
 * Turns the window's inner size, the splitters' places and the video's source size into control
 * rectangles in twips. resize sets the panes' floors and hands the main splitter's place to
 * MainSizeControls, which sizes the video pane, fits the picture and lays the object pane out
 * through SizeControls; each step reads rectangles the step before it wrote, so the calls keep
 * this order.
 */
#include "maker/editor/EditorLayout.h"

#include <algorithm>

namespace zm::maker {

void EditorLayout::resize(EditorGeometry& g, QSize inner, QSize videoSource) const
{
    g.pnlObject.setWidth(std::max(inner.width() - g.pnlObject.left() - 10 * tx_, 200 * tx_));
    g.pnlObject.setHeight(std::max(inner.height() - 2 * g.pnlObject.top(), 100 * ty_));
    g.pnlVideo.setHeight(std::max(inner.height() - 2 * g.pnlVideo.top(), 50 * ty_));
    MainSizeControls(g, g.PicMainSplit.left(), inner.width(), videoSource);
}

int EditorLayout::MainSizeControls(EditorGeometry& g, int x, int innerWidth, QSize videoSource) const
{
    // With the default rectangles the floor is 60 + 3735 + 240 = 4035, so a splitter at 3960 is
    // raised to 4035 and the video pane becomes 3975 wide.
    const int minimum = g.pnlVideo.left() + g.pnlControl.width() + 240;
    x = std::max(x, minimum);
    g.pnlVideo.setWidth(x - g.pnlVideo.left());
    g.ImgMainSplit.moveLeft(x);
    g.pnlObject.moveLeft(x + g.PicMainSplit.width());
    // A window too narrow for the object pane leaves its width as it was.
    if (const int w = innerWidth - g.pnlObject.left() - 4 * tx_; w >= 0) g.pnlObject.setWidth(w);
    CalcVideoDisplaySize(g, videoSource);
    g.ImgMainSplit.moveTop(g.pnlVideo.top());
    g.ImgMainSplit.setHeight(g.pnlVideo.height());
    // Runs after the object pane's width is set, because the key-frame label's width is taken from
    // it.
    SizeControls(g, g.imgSplitter.left());
    return x;
}

void EditorLayout::SizeControls(EditorGeometry& g, int x) const
{
    const auto width = [](QRect& r, int w) {
        if (w >= 0) r.setWidth(w);
    };
    width(g.lblObject, x - g.lblObject.left());
    width(g.lvwObject, x - g.lvwObject.left());
    if (const int h = g.pnlObject.height() - g.lvwObject.top() - 4 * ty_; h >= 0) g.lvwObject.setHeight(h);
    g.imgSplitter.moveLeft(x);
    g.lblKeyFrame.moveLeft(x + g.picSplitter.width());
    width(g.lblKeyFrame, g.pnlObject.width() - g.lblKeyFrame.left() - 4 * tx_);
    g.lvwKeyFrame.moveLeft(x + g.picSplitter.width());
    // Copied from the label, so the label must be sized first; the height likewise comes from the
    // object list sized above.
    g.lvwKeyFrame.setWidth(g.lblKeyFrame.width());
    g.lvwKeyFrame.setHeight(g.lvwObject.height());
    g.imgSplitter.moveTop(g.lblObject.top());
    g.imgSplitter.setHeight(g.lvwKeyFrame.top() + g.lvwKeyFrame.height() - g.lblKeyFrame.top());
}

void EditorLayout::CalcVideoDisplaySize(EditorGeometry& g, QSize videoSource) const
{
    const int w = std::max(g.pnlVideo.width() - 2 * g.picVideoBack.left(), 0);
    g.picVideoBack.setWidth(w);
    // The product is taken in 64 bits so a wide pane times a tall source cannot overflow; 3735
    // wide at 640 x 480 gives 3735 * 480 / 640 = 2801 after truncation.
    if (videoSource.width() > 0 && videoSource.height() > 0)
        g.picVideoBack.setHeight(int(std::int64_t(w) * videoSource.height() / videoSource.width()));
    else
        g.picVideoBack.setHeight(w * 3 / 4);
    g.videoArea = QRect(0, 0, g.picVideoBack.width(), g.picVideoBack.height());
    g.pnlControl.moveLeft((g.pnlVideo.width() - g.pnlControl.width()) / 2);
    g.pnlControl.moveTop(g.picVideoBack.top() + g.picVideoBack.height() + 4 * ty_);
    g.pnlPlaySpeed.moveLeft(g.pnlControl.left());
    g.pnlPlaySpeed.moveTop(g.pnlControl.top() + g.pnlControl.height() + 2 * ty_);
}

int EditorLayout::listSplitterBar(int pos, int paneWidth)
{
    // The lower bound is tested first, so in a pane narrower than 620 twips a bar dragged below
    // 310 stops at 310 rather than at the upper bound.
    if (pos < 310) return 310;
    if (pos > paneWidth - 310) return paneWidth - 310;
    return pos;
}

int EditorLayout::mainSplitterBar(int pos, int innerWidth) const
{
    const int limit = 8 * tx_;
    if (pos < limit) return limit;
    if (pos > innerWidth - limit) return innerWidth - limit;
    return pos;
}

}  // namespace zm::maker
