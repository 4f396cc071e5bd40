/*
 * Stores a page's parameters as text pairs in page order. Reads convert the text to the default's
 * type; writes turn values into text or drop them.
 */
#include "platform/ui/PropertyBagPage.h"

namespace zm {

int PropertyBagPage::find(const QString& name) const
{
    for (int i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Variant PropertyBagPage::read(const QString& name, const Variant& dflt) const
{
    const int i = find(name);
    return i < 0 ? dflt : convertLike(Variant(parameters_[i].second), dflt);
}

void PropertyBagPage::write(const QString& name, const Variant& value, const Variant& dflt)
{
    const int i = find(name);
    QString text;
    // A value that cannot become text is treated like the default, and its parameter is removed.
    if (sameValue(value, dflt) || failed(value.toString(text))) {
        if (i >= 0) parameters_.removeAt(i);
        return;
    }
    // An existing parameter keeps its place in page order; a new one goes last.
    if (i >= 0) parameters_[i].second = text;
    else parameters_.append({name, text});
}

}  // namespace zm
