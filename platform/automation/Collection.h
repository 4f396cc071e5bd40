#pragma once
// The ordered, keyed, 1-based collection of automation values: Count, Item by position or key,
// Add with an optional key and an optional place, Remove, enumeration. Keys compare without
// regard to letter case.

#include "platform/automation/Dispatch.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <memory>

namespace zm {

struct IEnumVariant : IUnknown {
    static constexpr Guid iid = Guid::parse("00020404-0000-0000-C000-000000000046");
    using Base = IUnknown;
    // Gives the next item in `out`; S_FALSE at the end.
    virtual HRESULT Next(Variant* out) = 0;
    virtual HRESULT Skip(std::uint32_t count) = 0;
    virtual HRESULT Reset() = 0;

protected:
    ~IEnumVariant() = default;
};

struct ICollection : IDispatch {
    static constexpr Guid iid = Guid::parse("A4C46780-499F-101B-BB78-00AA00383CBB");
    using Base = IDispatch;
    virtual std::int32_t Count() = 0;
    // `index` is a position (a number, 1-based) or a key (a string).
    virtual HRESULT Item(const Variant& index, Variant* out) = 0;
    // `before` and `after` are positions or keys; at most one of them may be given.
    virtual HRESULT Add(const Variant& item, const Variant& key = Variant::missing(), const Variant& before = Variant::missing(),
                        const Variant& after = Variant::missing()) = 0;
    virtual HRESULT Remove(const Variant& index) = 0;
    virtual HRESULT NewEnum(ComPtr<IEnumVariant>& out) = 0;

protected:
    ~ICollection() = default;
};

// Dispatch identifiers of the collection, as late-bound callers know them.
namespace CollectionDispId {
constexpr DispId Item = 0;
constexpr DispId Add = 1;
constexpr DispId Count = 2;
constexpr DispId Remove = 3;
constexpr DispId NewEnum = DISPID_NEWENUM;
}  // namespace CollectionDispId

class Collection : public DispatchObject<Collection, ICollection> {
public:
    static ComPtr<Collection> create() { return make<Collection>(); }

    std::int32_t Count() override;
    HRESULT Item(const Variant& index, Variant* out) override;
    HRESULT Add(const Variant& item, const Variant& key = Variant::missing(), const Variant& before = Variant::missing(),
                const Variant& after = Variant::missing()) override;
    HRESULT Remove(const Variant& index) override;
    HRESULT NewEnum(ComPtr<IEnumVariant>& out) override;

    // C++ conveniences, no error raised: an out-of-range position or unknown key gives Empty.
    Variant at(int position) const;
    Variant byKey(const QString& key) const;
    bool containsKey(const QString& key) const;
    template <class I>
    ComPtr<I> objectAt(int position) const { return at(position).asUnknown().template query<I>(); }
    // Room for `count` items (keyed or not) ahead of a bulk fill; callers cap counts taken from files.
    void reserve(int count);

    static const DispatchTable<Collection>& dispatchTable();
    static QString typeName() { return QStringLiteral("Collection"); }

private:
    // Items are mostly object references: those are held bare, which keeps an entry at a
    // fraction of a whole Variant (large documents hold millions of them).
    class Entry {
    public:
        Entry(const Variant& item, QString foldedKey);
        Variant item() const { return value_ ? *value_ : Variant(object_); }
        QString key;  // folded; empty when none

    private:
        ComPtr<IUnknown> object_;         // the item when it is an object (Nothing included)
        std::unique_ptr<Variant> value_;  // the item otherwise
    };
    // Position (0-based) of an index variant, or a failure result.
    HRESULT resolve(const Variant& index, int& pos) const;
    // Position (0-based) of the item under a folded key, or -1.
    qsizetype positionOfKey(const QString& folded) const;
    // Places from `at` on have moved.
    void markMoved(std::size_t at) { movedFrom_ = std::min(movedFrom_, at); }

    std::vector<Entry> items_;
    // Folded key -> position of its entry, so each item is held once. Inserting or removing
    // before the end moves later entries; their positions are put right on the next look-up
    // instead of on every move, so emptying a list from the front stays linear.
    mutable QHash<QString, qsizetype> keys_;
    mutable std::size_t movedFrom_ = kNoneMoved;
    static constexpr std::size_t kNoneMoved = std::numeric_limits<std::size_t>::max();
};

}  // namespace zm
