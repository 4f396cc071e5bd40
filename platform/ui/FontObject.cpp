/*
 * Converts between the standard font object and QFont in both directions, and makes a new object
 * by describing a QFont onto a fresh StdFont.
 */
#include "platform/ui/FontObject.h"

namespace zm {

QFont qfontOf(IFontDisp& font, const QFont& base)
{
    QFont f = base;
    f.setFamily(font.Name());
    if (font.Size() > 0) f.setPointSizeF(font.Size());
    // QFont weights run 1..1000, so any other value from the object would be out of QFont's range
    // and base's weight stays.
    if (font.Weight() >= 1 && font.Weight() <= 1000) f.setWeight(QFont::Weight(font.Weight()));
    f.setItalic(font.Italic());
    f.setUnderline(font.Underline());
    f.setStrikeOut(font.Strikethrough());
    return f;
}

void describeFont(IFontDisp& font, const QFont& from)
{
    font.SetName(from.family());
    // pointSizeF() is -1 for a pixel-sized QFont, and the object then keeps its own size.
    if (from.pointSizeF() > 0) font.SetSize(from.pointSizeF());
    font.SetWeight(static_cast<std::int16_t>(from.weight()));
    font.SetItalic(from.italic());
    font.SetUnderline(from.underline());
    font.SetStrikethrough(from.strikeOut());
}

ComPtr<IFontDisp> newFontObject(const QFont& from)
{
    // The object is built as a StdFont and queried for IFontDisp before describeFont fills it in.
    ComPtr<IFontDisp> font = make<StdFont>().query<IFontDisp>();
    describeFont(*font, from);
    return font;
}

}  // namespace zm
