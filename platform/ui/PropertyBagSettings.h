#pragma once
// A property bag over one section of the settings store: each property is a key of that section,
// kept as text. A property written with its default value removes its key.

#include "platform/ui/PropertyBag.h"

class QSettings;

namespace zm {

class PropertyBagSettings : public PropertyBag {
public:
    // `settings` must outlive the bag.
    PropertyBagSettings(QSettings& settings, QString section) : settings_(settings), section_(std::move(section)) {}

    Variant read(const QString& name, const Variant& dflt) const override;
    void write(const QString& name, const Variant& value, const Variant& dflt) override;

private:
    // The stored key of `name` in any case, or the key to store it under.
    QString key(const QString& name) const;

    QSettings& settings_;
    QString section_;
};

}  // namespace zm
