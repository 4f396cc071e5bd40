/*
 * Maps properties onto keys of one settings section, stored as text. Each access first resolves
 * the key's existing spelling so reads and writes reach the same entry.
 */
#include "platform/ui/PropertyBagSettings.h"

#include <QSettings>

namespace zm {

QString PropertyBagSettings::key(const QString& name) const
{
    // Settings keys are case sensitive here; property names are not.
    QString stored = name;
    // Enters the section only to list its keys and leaves it again, so the full key returned below
    // is used from the root.
    settings_.beginGroup(section_);
    for (const QString& k : settings_.childKeys())
        if (k.compare(name, Qt::CaseInsensitive) == 0) stored = k;
    settings_.endGroup();
    return section_.isEmpty() ? stored : section_ + QLatin1Char('/') + stored;
}

Variant PropertyBagSettings::read(const QString& name, const Variant& dflt) const
{
    const QVariant stored = settings_.value(key(name));
    if (!stored.isValid()) return dflt;
    // The value is read back as text and then converted to the default's type, the same way page
    // parameters are.
    return convertLike(Variant(stored.toString()), dflt);
}

void PropertyBagSettings::write(const QString& name, const Variant& value, const Variant& dflt)
{
    QString text;
    // A value that cannot become text is treated like the default, and its key is removed.
    if (sameValue(value, dflt) || failed(value.toString(text))) settings_.remove(key(name));
    else settings_.setValue(key(name), text);
}

}  // namespace zm
