#pragma once
// A property bag held in memory, in the order its properties were first written: a host's saved
// form data, and the bag tests look into.

#include "platform/ui/PropertyBag.h"

#include <utility>
#include <vector>

namespace zm {

class PropertyBagMemory : public PropertyBag {
public:
    Variant read(const QString& name, const Variant& dflt) const override;
    void write(const QString& name, const Variant& value, const Variant& dflt) override;

    bool contains(const QString& name) const { return find(name) >= 0; }
    // The stored value as written, without conversion; Empty when absent.
    Variant value(const QString& name) const;
    // The stored names in the order they were first written.
    QStringList names() const;
    void clear() { entries_.clear(); }

private:
    int find(const QString& name) const;

    std::vector<std::pair<QString, Variant>> entries_;
};

}  // namespace zm
