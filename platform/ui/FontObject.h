#pragma once
// Between the standard font object and the fonts widgets show: the object's description made
// into a QFont, and a QFont described by the object's members.

#include "platform/automation/StdFont.h"

#include <QFont>

namespace zm {

// `base` with the object's name, size, styles and weight; a size of 0 or less and a weight
// outside 1..1000 leave those of `base`.
QFont qfontOf(IFontDisp& font, const QFont& base);
// Puts the QFont's name, size (four decimals), styles and weight into the object; the
// character set stays.
void describeFont(IFontDisp& font, const QFont& from);
// A new standard font object describing `from`.
ComPtr<IFontDisp> newFontObject(const QFont& from);

}  // namespace zm
