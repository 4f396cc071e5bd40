#pragma once
// Where ComboText's parts lie for a control of a given width, in twips. The list box lies over
// the caption at the top of the control; the caption, the line under it and the arrow picture
// follow the list box's width.

#include "platform/ui/Twips.h"

namespace zm::controls {

struct ComboTextLayout {
    TwipsRect list;
    TwipsRect caption;
    double lineLeft = 0;
    double lineRight = 0;
    double lineTop = 0;
    TwipsRect arrow;
    bool operator==(const ComboTextLayout&) const = default;
};

// The parts as designed, before the first resize.
ComboTextLayout comboTextDesign();
// The parts for a control `width` twips wide (a negative width counts as 0).
ComboTextLayout comboTextLayout(double width);

}  // namespace zm::controls
