#pragma once
// Pure geometry of the authoring program's dialogs (pixels): captions sized from their text where
// our font is wider than the design's, and a dialog placed over its owner the same way at every
// opening.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zm::maker {

// A caption's box widened to hold its text (never narrowed below its design).
QRect fitCaption(const QRect& design, int textWidth);
// The control after `caption` on its row starts at least `gap` pixels after it: moved whole,
// or, with `keepRight`, narrowed from the left.
QRect clearOf(const QRect& follower, const QRect& caption, int gap, bool keepRight);
// A container's width grown to hold content reaching `contentRight`, with `margin` after it.
int grownWidth(int designWidth, int contentRight, int margin);
// The top left of a window of `size` centred over `owner`, kept inside `available`.
QPoint centredOver(const QRect& owner, const QSize& size, const QRect& available);

}  // namespace zm::maker
