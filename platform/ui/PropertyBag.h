#pragma once
// Property bags: where a control keeps its persisted properties (a host's saved form, the
// parameters of a page, the settings store). A control reads each property with its default and
// writes it with its default; a value equal to its default is not kept.

#include "platform/automation/Unknown.h"
#include "platform/automation/Variant.h"

#include <QStringList>

namespace zm {

class PropertyBag {
public:
    virtual ~PropertyBag() = default;

    // The stored value of `name` converted to the type of `dflt`; `dflt` itself when nothing is
    // stored or the stored value does not convert. Names are compared without regard to case.
    virtual Variant read(const QString& name, const Variant& dflt) const = 0;
    // Stores `value` under `name`. A value equal to `dflt` is not stored, and a value stored
    // earlier under that name is dropped, so a later read gives the default.
    virtual void write(const QString& name, const Variant& value, const Variant& dflt) = 0;

    // Whether `a` and `b` are the same value for a bag: numbers (Boolean and Empty included) by
    // value, everything else, texts that look like numbers included, by type and value.
    static bool sameValue(const Variant& a, const Variant& b);
    // `stored` converted to the type of `dflt`, or `dflt` when that fails; an empty default takes
    // the stored value as it is.
    static Variant convertLike(const Variant& stored, const Variant& dflt);
};

// A control that loads and saves its properties through a bag (the user-control life cycle:
// InitProperties, ReadProperties, WriteProperties). Every property put marks its name changed.
struct IPersistPropertyBag : IUnknown {
    static constexpr Guid iid = Guid::parse("61B167FB-2FA8-45D3-816F-FCE27A68DF86");
    using Base = IUnknown;
    // A new control on a form: the properties take their initial values.
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(PropertyBag& bag) = 0;
    virtual HRESULT Save(PropertyBag& bag) = 0;
    // The names marked changed since the last InitNew, Load or Save, in the order first marked.
    virtual QStringList ChangedProperties() = 0;

protected:
    ~IPersistPropertyBag() = default;
};

}  // namespace zm
