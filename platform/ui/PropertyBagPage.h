#pragma once
// The property bag of a control embedded in a page: the PARAM elements of its OBJECT element, or
// the attributes of its EMBED element, as name and text pairs (HTML names are not case
// sensitive). Reads convert the text to the type of the default; writes keep text, so a page
// writer can turn the bag back into PARAM elements in order.

#include "platform/ui/PropertyBag.h"

#include <QList>
#include <QPair>

namespace zm {

class PropertyBagPage : public PropertyBag {
public:
    using Parameters = QList<QPair<QString, QString>>;

    PropertyBagPage() = default;
    explicit PropertyBagPage(Parameters parameters) : parameters_(std::move(parameters)) {}

    Variant read(const QString& name, const Variant& dflt) const override;
    void write(const QString& name, const Variant& value, const Variant& dflt) override;

    // The parameters in page order; of a name given twice the first counts, as in a browser.
    const Parameters& parameters() const { return parameters_; }

private:
    int find(const QString& name) const;

    Parameters parameters_;
};

}  // namespace zm
