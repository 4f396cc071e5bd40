/*
 * Implements a Collection with 1-based positions, optional case-insensitive string keys, insertion
 * before or after an existing item, and enumeration over a snapshot. items_ holds the entries in
 * order, and keys_ maps each folded key to a position. After an insert or removal in the middle,
 * markMoved is given the first shifted position, and positionOfKey treats stored positions at or
 * beyond movedFrom_ as stale, rewriting them on the next key lookup. Late-bound calls reach the
 * same methods through dispatchTable.
 */
#include "platform/automation/Collection.h"

#include <algorithm>

namespace zm {

namespace {

const QString kSource = QStringLiteral("Collection");

QString fold(const QString& key)
{
    // Most keys are short ASCII without capitals ("00005"): those are their own folded form,
    // and sharing them saves an allocation per key.
    const bool folded = std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z'); });
    // E.g. "Key7" has a capital letter, so it is case-folded to "key7", while "key7" is returned
    // unchanged.
    return folded ? key : key.toCaseFolded();
}

class CollectionEnum : public ComObject<IEnumVariant> {
public:
    explicit CollectionEnum(std::vector<Variant> items) : items_(std::move(items)) {}
    HRESULT Next(Variant* out) override
    {
        if (!out) return E_POINTER;
        // Past the end, Next returns S_FALSE and leaves out unchanged.
        if (pos_ >= items_.size()) return S_FALSE;
        *out = items_[pos_++];
        return S_OK;
    }
    HRESULT Skip(std::uint32_t count) override
    {
        // The position may run past the end. E.g. with 3 items at pos 2, Skip(1) lands on 3 and
        // returns S_OK, while Skip(2) gives 4 and returns S_FALSE; Next then returns S_FALSE
        // either way.
        pos_ += count;
        return pos_ <= items_.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        pos_ = 0;
        return S_OK;
    }

private:
    std::vector<Variant> items_;  // a snapshot, so changes during a walk cannot invalidate it
    std::size_t pos_ = 0;
};

}  // namespace

// An object item is kept as its interface pointer, and any other value is copied into its own heap
// Variant.
Collection::Entry::Entry(const Variant& item, QString foldedKey)
    : key(std::move(foldedKey)), object_(item.isObject() ? item.asUnknown() : nullptr),
      value_(item.isObject() ? nullptr : std::make_unique<Variant>(item))
{
}

std::int32_t Collection::Count() { return static_cast<std::int32_t>(items_.size()); }

// Positions below movedFrom_ are still correct. Otherwise every keyed entry from movedFrom_ onward
// gets its current index, and the marker is cleared. E.g. keys a@0, b@1, c@2 with a new item
// inserted at 1 mark 1 as moved; looking up "c" then rewrites b to 2 and c to 3 and returns 3.
qsizetype Collection::positionOfKey(const QString& folded) const
{
    auto it = keys_.find(folded);
    if (it == keys_.end()) return -1;
    if (static_cast<std::size_t>(it.value()) < movedFrom_) return it.value();
    for (std::size_t i = movedFrom_; i < items_.size(); ++i)
        if (!items_[i].key.isEmpty()) keys_.find(items_[i].key).value() = static_cast<qsizetype>(i);
    movedFrom_ = kNoneMoved;
    return keys_.value(folded);
}

// Strings are always keys; any other index is converted to Long and taken as a 1-based position.
// E.g. with 3 items, index 2 gives pos 1 and index 4 raises VBE_SUBSCRIPT. An unknown key raises
// VBE_INVALID_CALL.
HRESULT Collection::resolve(const Variant& index, int& pos) const
{
    if (index.isString()) {
        const qsizetype p = positionOfKey(fold(index.asString()));
        if (p < 0) return raise(VBE_INVALID_CALL, kSource);
        pos = static_cast<int>(p);
        return S_OK;
    }
    std::int32_t n = 0;
    HRESULT r = index.toLong(n);
    if (failed(r)) return raise(r, kSource);
    if (n < 1 || n > static_cast<std::int32_t>(items_.size())) return raise(VBE_SUBSCRIPT, kSource);
    pos = n - 1;
    return S_OK;
}

HRESULT Collection::Item(const Variant& index, Variant* out)
{
    if (!out) return E_POINTER;
    int pos = 0;
    HRESULT r = resolve(index, pos);
    if (failed(r)) return r;
    *out = items_[static_cast<std::size_t>(pos)].item();
    return S_OK;
}

HRESULT Collection::Add(const Variant& item, const Variant& key, const Variant& before, const Variant& after)
{
    // Missing and Empty are both treated as not given.
    const bool hasBefore = !before.isMissing() && !before.isEmpty();
    const bool hasAfter = !after.isMissing() && !after.isEmpty();
    if (hasBefore && hasAfter) return raise(VBE_INVALID_CALL, kSource);
    QString folded;
    if (!key.isMissing()) {
        QString k;
        HRESULT r = key.toString(k);
        if (failed(r)) return raise(r, kSource);
        folded = fold(k);
        // A key that folds to empty is refused, because an empty key marks an unkeyed entry.
        if (folded.isEmpty()) return raise(VBE_INVALID_CALL, kSource);
    }
    std::size_t at = items_.size();
    if (hasBefore || hasAfter) {
        // The duplicate check runs before Before or After is resolved, so a used key reports
        // VBE_KEY_EXISTS even when that index is also bad.
        if (!folded.isEmpty() && keys_.contains(folded)) return raise(VBE_KEY_EXISTS, kSource);
        int pos = 0;
        HRESULT r = resolve(hasBefore ? before : after, pos);
        if (failed(r)) return r;
        // E.g. After:=2 resolves to pos 1, so at is 2 and the new item becomes position 3.
        at = static_cast<std::size_t>(pos) + (hasAfter ? 1 : 0);
        // Appending at the end shifts nothing, so no positions are marked stale.
        if (at < items_.size()) markMoved(at);
        if (!folded.isEmpty()) keys_.insert(folded, static_cast<qsizetype>(at));
    } else if (!folded.isEmpty()) {
        // One look-up both refuses a key in use and makes the new key's place.
        const qsizetype held = keys_.size();
        qsizetype& slot = keys_[folded];
        // operator[] adds a default slot when the key is absent, so an unchanged size means the
        // key was already in use.
        if (keys_.size() == held) return raise(VBE_KEY_EXISTS, kSource);
        slot = static_cast<qsizetype>(at);
    }
    items_.emplace(items_.begin() + static_cast<std::ptrdiff_t>(at), item, std::move(folded));
    return S_OK;
}

HRESULT Collection::Remove(const Variant& index)
{
    int pos = 0;
    HRESULT r = resolve(index, pos);
    if (failed(r)) return r;
    const auto at = static_cast<std::size_t>(pos);
    // The key goes before the entry, since erasing the entry destroys the key text.
    if (!items_[at].key.isEmpty()) keys_.remove(items_[at].key);
    items_.erase(items_.begin() + pos);
    // Removing the last item shifts nothing, so markMoved is skipped.
    if (at < items_.size()) markMoved(at);
    return S_OK;
}

// Walks over a copy, so Add and Remove during a For Each do not affect the walk.
HRESULT Collection::NewEnum(ComPtr<IEnumVariant>& out)
{
    std::vector<Variant> snapshot;
    snapshot.reserve(items_.size());
    for (const auto& e : items_) snapshot.push_back(e.item());
    out = make<CollectionEnum>(std::move(snapshot));
    return S_OK;
}

Variant Collection::at(int position) const
{
    // Out-of-range positions give an empty Variant here instead of raising.
    if (position < 1 || position > static_cast<int>(items_.size())) return {};
    return items_[static_cast<std::size_t>(position - 1)].item();
}

Variant Collection::byKey(const QString& key) const
{
    // An unknown key gives an empty Variant instead of raising.
    const qsizetype p = positionOfKey(fold(key));
    return p < 0 ? Variant() : items_[static_cast<std::size_t>(p)].item();
}

void Collection::reserve(int count)
{
    // Zero or negative counts are ignored.
    if (count <= 0) return;
    items_.reserve(static_cast<std::size_t>(count));
    keys_.reserve(count);
}

// Tests key presence only, so unlike byKey it never rewrites stale positions.
bool Collection::containsKey(const QString& key) const { return keys_.contains(fold(key)); }

const DispatchTable<Collection>& Collection::dispatchTable()
{
    using P = ParamSpec;
    // Each entry gives dispatch id, name, kind, return type, parameters and invoker. The last
    // three Add parameters differ from Item's by their third flag, matching how Add treats a
    // missing Key, Before or After.
    static const DispatchTable<Collection> table{
        {CollectionDispId::Item, "Item", InvokeKind::Method, VarType::Variant, {P{VarType::Variant, false, false, "Index"}},
         [](Collection& c, Args& a, Variant& r) { return c.Item(a[0], &r); }},
        {CollectionDispId::Add, "Add", InvokeKind::Method, VarType::Empty,
         {P{VarType::Variant, false, false, "Item"}, P{VarType::Variant, false, true, "Key"}, P{VarType::Variant, false, true, "Before"},
          P{VarType::Variant, false, true, "After"}},
         [](Collection& c, Args& a, Variant&) { return c.Add(a[0], a[1], a[2], a[3]); }},
        {CollectionDispId::Count, "Count", InvokeKind::Method, VarType::Long, {},
         [](Collection& c, Args&, Variant& r) { r = Variant(c.Count()); return S_OK; }},
        {CollectionDispId::Remove, "Remove", InvokeKind::Method, VarType::Empty, {P{VarType::Variant, false, false, "Index"}},
         [](Collection& c, Args& a, Variant&) { return c.Remove(a[0]); }},
        {CollectionDispId::NewEnum, "_NewEnum", InvokeKind::Method, VarType::Unknown, {},
         [](Collection& c, Args&, Variant& r) {
             ComPtr<IEnumVariant> e;
             // NewEnum always returns S_OK, so its result is not checked.
             c.NewEnum(e);
             r = Variant(e);
             return S_OK;
         }},
    };
    return table;
}

}  // namespace zm
