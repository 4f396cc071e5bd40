/*
 * Keeps properties as name and value pairs in a vector. Lookup is linear and case-insensitive, and
 * a name keeps the spelling of its first write.
 */
#include "platform/ui/PropertyBagMemory.h"

namespace zm {

int PropertyBagMemory::find(const QString& name) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

Variant PropertyBagMemory::read(const QString& name, const Variant& dflt) const
{
    const int i = find(name);
    // The stored value is converted to the default's type. For example, a stored number read with
    // a text default comes back as text, or as the default if conversion fails.
    return i < 0 ? dflt : convertLike(entries_[static_cast<std::size_t>(i)].second, dflt);
}

void PropertyBagMemory::write(const QString& name, const Variant& value, const Variant& dflt)
{
    const int i = find(name);
    if (sameValue(value, dflt)) {
        // Dropping the entry makes a later read return the caller's default.
        if (i >= 0) entries_.erase(entries_.begin() + i);
        return;
    }
    // Updated in place, so the entry keeps its position and original name spelling.
    if (i >= 0) entries_[static_cast<std::size_t>(i)].second = value;
    else entries_.emplace_back(name, value);
}

Variant PropertyBagMemory::value(const QString& name) const
{
    const int i = find(name);
    return i < 0 ? Variant() : entries_[static_cast<std::size_t>(i)].second;
}

QStringList PropertyBagMemory::names() const
{
    QStringList out;
    for (const auto& e : entries_) out << e.first;
    return out;
}

}  // namespace zm
