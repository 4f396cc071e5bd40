#include "platform/ui/PropertyBag.h"

namespace zm {

namespace {
// A number of any width, Empty counting as 0; a text that reads as a number is still text.
bool isNumber(const Variant& v) { return v.isNumeric() && !v.isString(); }
}  // namespace

bool PropertyBag::sameValue(const Variant& a, const Variant& b)
{
    if (isNumber(a) && isNumber(b)) return a.asDouble() == b.asDouble();
    return a == b;
}

Variant PropertyBag::convertLike(const Variant& stored, const Variant& dflt)
{
    if (dflt.isEmpty()) return stored;
    Variant out;
    return succeeded(stored.changeType(dflt.type(), out)) ? out : dflt;
}

}  // namespace zm
