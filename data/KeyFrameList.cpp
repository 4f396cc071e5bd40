/*
 * Stores an object's key frames as a vector of slots, with keys optionally held apart from the
 * frames and with apart_ records for items added through the collection's Add. A Foreign slot's
 * frame field is an index into apart_. Views are KeyFrame objects made on request and kept in
 * views_ sorted by place, and inserts and removals shift those places. frameDescents_ and
 * keyDescents_ count neighbouring pairs that are out of order. The key index (numbers_, texts_) is
 * built only once keysAscend() turns false; until then look-ups binary search.
 */
#include "data/KeyFrameList.h"

#include <algorithm>

namespace zmdata {

namespace {

const QString kSource = QStringLiteral("Collection");

}  // namespace

std::optional<std::int32_t> frameOfKey(const QString& key)
{
    const bool negative = key.startsWith(QLatin1Char('-'));
    const qsizetype digits = key.size() - (negative ? 1 : 0);
    // At least five digits, and a leading zero only to make up five.
    if (digits < 5 || digits > 10 || (digits > 5 && key[key.size() - digits] == QLatin1Char('0'))) return std::nullopt;
    std::int64_t magnitude = 0;
    for (qsizetype i = key.size() - digits; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "-00000" is refused as a negative zero, and ten digits beyond the Int32 range are refused
    // too.
    if ((negative && magnitude == 0) || value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// ---- Items and views ----------------------------------------------------------------------

std::vector<KeyFrame*>::iterator KeyFrameList::firstViewFrom(qsizetype at)
{
    // views_ is sorted by at_, so this finds the first view at or after a place.
    return std::lower_bound(views_.begin(), views_.end(), at, [](const KeyFrame* v, qsizetype a) { return v->at_ < a; });
}

ComPtr<KeyFrame> KeyFrameList::viewOf(qsizetype at)
{
    KeyFrameSlot& slot = slots_[static_cast<std::size_t>(at)];
    // A slot flagged Viewed has its single view exactly at the lower bound.
    if (slot.has(KeyFrameSlot::Viewed)) return ComPtr<KeyFrame>(*firstViewFrom(at));
    ComPtr<KeyFrame> view = zm::make<KeyFrame>();
    view->list_ = this;
    view->at_ = at;
    AddRef();  // a view keeps its list
    views_.insert(firstViewFrom(at), view.get());
    slot.flags |= KeyFrameSlot::Viewed;
    return view;
}

void KeyFrameList::forgetView(KeyFrame& view)
{
    views_.erase(firstViewFrom(view.at_));
    slots_[static_cast<std::size_t>(view.at_)].flags &= ~KeyFrameSlot::Viewed;
    view.list_ = nullptr;
    Release();
}

void KeyFrameList::detachView(qsizetype at)
{
    // The view keeps the values the entry had when it left.
    auto it = firstViewFrom(at);
    KeyFrame* view = *it;
    view->own_ = slots_[static_cast<std::size_t>(at)];
    // Flags are cleared so that the detached copy carries none of the list's marks.
    view->own_.flags = 0;
    views_.erase(it);
    view->list_ = nullptr;
    // Balances the AddRef that viewOf made when it attached the view.
    Release();
}

zm::Variant KeyFrameList::itemAt(qsizetype at)
{
    const KeyFrameSlot& slot = slots_[static_cast<std::size_t>(at)];
    // For a Foreign slot the frame field holds the index of its apart_ record.
    if (slot.has(KeyFrameSlot::Foreign)) return apart_[static_cast<std::size_t>(slot.frame)].item;
    return zm::Variant(ComPtr<_cKeyFrame>(viewOf(at)));
}

ComPtr<_cKeyFrame> KeyFrameList::keyFrameAt(qsizetype at)
{
    if (at < 0 || at >= size()) return {};
    const KeyFrameSlot& slot = slots_[static_cast<std::size_t>(at)];
    if (slot.has(KeyFrameSlot::Foreign)) return apart_[static_cast<std::size_t>(slot.frame)].item.asUnknown().query<_cKeyFrame>();
    return viewOf(at);
}

bool KeyFrameList::frameAt(qsizetype at, std::int32_t& frame)
{
    const KeyFrameSlot& slot = slots_[static_cast<std::size_t>(at)];
    if (!slot.has(KeyFrameSlot::Foreign)) {
        frame = slot.frame;
        return true;
    }
    // For a foreign item the frame comes from the item itself, and false means it is not a key
    // frame.
    ComPtr<_cKeyFrame> k = keyFrameAt(at);
    if (!k) return false;
    frame = k->Frame();
    return true;
}

qsizetype KeyFrameList::firstAbove(std::int32_t frame) const
{
    return std::upper_bound(slots_.begin(), slots_.end(), frame, [](std::int32_t f, const KeyFrameSlot& s) { return f < s.frame; }) -
           slots_.begin();
}

qsizetype KeyFrameList::firstNotBelow(std::int32_t frame) const
{
    return std::lower_bound(slots_.begin(), slots_.end(), frame, [](const KeyFrameSlot& s, std::int32_t f) { return s.frame < f; }) -
           slots_.begin();
}

// ---- Order of frames and keys -------------------------------------------------------------

void KeyFrameList::countPair(qsizetype at, int sign)
{
    // Pairs that reach past either end of the list are not counted.
    if (at < 0 || at + 1 >= size()) return;
    const KeyFrameSlot& a = slots_[static_cast<std::size_t>(at)];
    const KeyFrameSlot& b = slots_[static_cast<std::size_t>(at + 1)];
    frameDescents_ += sign * (a.frame > b.frame ? 1 : 0);
    // Equal numeric keys count as a descent too; a pair with a key that is not numeric never does.
    keyDescents_ += sign * (a.numericKey() && b.numericKey() && keyAt(at) >= keyAt(at + 1) ? 1 : 0);
}

std::int32_t KeyFrameList::keyAt(qsizetype at) const
{
    // Until keys are kept apart, a slot's key is its frame.
    return keysApart_ ? keys_[static_cast<std::size_t>(at)] : slots_[static_cast<std::size_t>(at)].frame;
}

void KeyFrameList::keepKeysApart()
{
    if (keysApart_) return;
    keys_.resize(slots_.size());
    for (qsizetype i = 0; i < size(); ++i) keys_[static_cast<std::size_t>(i)] = slots_[static_cast<std::size_t>(i)].frame;
    keysApart_ = true;
}

void KeyFrameList::setFrame(std::ptrdiff_t at, std::int32_t frame)
{
    // The entry keeps its key: it does not follow the frame.
    keepKeysApart();
    // Both neighbouring pairs are uncounted before the change and recounted after, so the counts
    // stay exact. For example, frames 10, 20, 30 with the middle set to 5 leave one frame descent,
    // for 10 > 5.
    countPair(at - 1, -1);
    countPair(at, -1);
    slots_[static_cast<std::size_t>(at)].frame = frame;
    countPair(at - 1, 1);
    countPair(at, 1);
}

void KeyFrameList::insertSlot(qsizetype at, const KeyFrameSlot& slot, std::int32_t key)
{
    // Only the pair that the new slot splits is uncounted; once inserted, both of its pairs are
    // counted.
    countPair(at - 1, -1);
    slots_.insert(slots_.begin() + at, slot);
    if (keysApart_) keys_.insert(keys_.begin() + at, key);
    countPair(at - 1, 1);
    countPair(at, 1);
    if (!slot.numericKey()) ++unnumbered_;
    // Views at or after the place move up by one. firstViewFrom runs before any view is shifted,
    // and the new slot has no view yet.
    for (auto it = firstViewFrom(at); it != views_.end(); ++it) ++(*it)->at_;
    indexInsert(at);
}

ComPtr<KeyFrame> KeyFrameList::insert(qsizetype at, KeyFrameSlot values)
{
    values.flags = KeyFrameSlot::Keyed;
    insertSlot(at, values, values.frame);
    return viewOf(at);
}

void KeyFrameList::removeAt(qsizetype at)
{
    ComPtr<KeyFrameList> keepAlive(this);  // the entry's view may hold the last reference
    const KeyFrameSlot slot = slots_[static_cast<std::size_t>(at)];
    // The view is detached before the slot is erased so that it can copy the slot's values.
    if (slot.has(KeyFrameSlot::Viewed)) detachView(at);
    // The slot is taken out of the index before it is erased, since indexRemove reads its key.
    indexRemove(at);
    countPair(at - 1, -1);
    countPair(at, -1);
    slots_.erase(slots_.begin() + at);
    if (keysApart_) keys_.erase(keys_.begin() + at);
    countPair(at - 1, 1);
    if (!slot.numericKey()) --unnumbered_;
    for (auto it = firstViewFrom(at); it != views_.end(); ++it) --(*it)->at_;
    if (slot.has(KeyFrameSlot::Foreign)) {
        apart_[static_cast<std::size_t>(slot.frame)] = Apart{};
        // The freed apart_ record is kept for reuse by a later Add.
        freeApart_.push_back(slot.frame);
        --apartCount_;
    }
    // When keys ascend again the index is dropped, and look-ups go back to binary search.
    if (keysAscend()) {
        indexed_ = false;
        numbers_.clear();
        texts_.clear();
    }
}

void KeyFrameList::adopt(std::vector<KeyFrameSlot> entries)
{
    // Every adopted slot is keyed by its own frame.
    for (KeyFrameSlot& s : entries) s.flags = KeyFrameSlot::Keyed;
    slots_ = std::move(entries);
    // Frames, and with them keys, ascend: no pair is out of order.
    Q_ASSERT(std::is_sorted(slots_.begin(), slots_.end(), [](const KeyFrameSlot& a, const KeyFrameSlot& b) { return a.frame <= b.frame; }));
}

// ---- Keys ---------------------------------------------------------------------------------

void KeyFrameList::buildIndex() const
{
    numbers_.clear();
    texts_.clear();
    numbers_.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) {
        const KeyFrameSlot& s = slots_[static_cast<std::size_t>(i)];
        if (s.numericKey())
            numbers_.insert(keyAt(i), i);
        else if (s.has(KeyFrameSlot::TextKey))
            texts_.insert(apart_[static_cast<std::size_t>(s.frame)].textKey, i);
    }
    // A freshly built index has no stale places.
    movedFrom_ = kNoneMoved;
    indexed_ = true;
}

void KeyFrameList::indexInsert(qsizetype at)
{
    if (!indexed_) {
        if (!keysAscend()) buildIndex();
        return;
    }
    const KeyFrameSlot& s = slots_[static_cast<std::size_t>(at)];
    if (s.numericKey())
        numbers_.insert(keyAt(at), at);
    else if (s.has(KeyFrameSlot::TextKey))
        texts_.insert(apart_[static_cast<std::size_t>(s.frame)].textKey, at);
    // The entries after the new one have shifted, so their places in the index are stale from here
    // on; indexed() puts them right on the next look-up.
    if (at + 1 < size()) movedFrom_ = std::min(movedFrom_, at);
}

void KeyFrameList::indexRemove(qsizetype at)
{
    if (!indexed_) return;
    const KeyFrameSlot& s = slots_[static_cast<std::size_t>(at)];
    if (s.numericKey())
        numbers_.remove(keyAt(at));
    else if (s.has(KeyFrameSlot::TextKey))
        texts_.remove(apart_[static_cast<std::size_t>(s.frame)].textKey);
    if (at + 1 < size()) movedFrom_ = std::min(movedFrom_, at);
}

template <class Key>
qsizetype KeyFrameList::indexed(const QHash<Key, qsizetype>& index, const Key& key) const
{
    // Entries that moved are put right on the first look-up after, not on every move.
    const auto it = index.constFind(key);
    if (it == index.cend()) return -1;
    // Places below movedFrom_ have not shifted and are still right.
    if (it.value() < movedFrom_) return it.value();
    for (qsizetype i = movedFrom_; i < size(); ++i) {
        const KeyFrameSlot& s = slots_[static_cast<std::size_t>(i)];
        if (s.numericKey())
            numbers_[keyAt(i)] = i;
        else if (s.has(KeyFrameSlot::TextKey))
            texts_[apart_[static_cast<std::size_t>(s.frame)].textKey] = i;
    }
    movedFrom_ = kNoneMoved;
    // The place is read again after the repair, since the one found first may be stale.
    return index.value(key);
}

qsizetype KeyFrameList::placeOfKey(std::int32_t frame) const
{
    if (indexed_) return indexed(numbers_, frame);
    // Keys ascend: a binary search finds one.
    qsizetype lo = 0;
    qsizetype hi = size();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (keyAt(mid) < frame)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < size() && keyAt(lo) == frame ? lo : -1;
}

qsizetype KeyFrameList::placeOfText(const QString& folded) const
{
    // A text that reads as a number is looked up as a numeric key; for example, "00007" finds key
    // 7.
    if (const std::optional<std::int32_t> frame = frameOfKey(folded)) return placeOfKey(*frame);
    return indexed_ ? indexed(texts_, folded) : -1;
}

// ---- The collection -----------------------------------------------------------------------

HRESULT KeyFrameList::resolve(const zm::Variant& index, qsizetype& at) const
{
    if (index.isString()) {
        // Keys are compared case folded, so "Abc" and "ABC" name the same entry.
        at = placeOfText(index.asString().toCaseFolded());
        return at < 0 ? zm::raise(zm::VBE_INVALID_CALL, kSource) : zm::S_OK;
    }
    std::int32_t n = 0;
    const HRESULT r = index.toLong(n);
    if (zm::failed(r)) return zm::raise(r, kSource);
    // Numeric indexes count from 1, so n = 1 is place 0.
    if (n < 1 || n > size()) return zm::raise(zm::VBE_SUBSCRIPT, kSource);
    at = n - 1;
    return zm::S_OK;
}

HRESULT KeyFrameList::Item(const zm::Variant& index, zm::Variant* out)
{
    if (!out) return zm::E_POINTER;
    qsizetype at = 0;
    const HRESULT r = resolve(index, at);
    if (zm::failed(r)) return r;
    *out = itemAt(at);
    return zm::S_OK;
}

HRESULT KeyFrameList::Add(const zm::Variant& item, const zm::Variant& key, const zm::Variant& before, const zm::Variant& after)
{
    // A missing or empty before or after counts as not given, and giving both is an invalid call.
    const bool hasBefore = !before.isMissing() && !before.isEmpty();
    const bool hasAfter = !after.isMissing() && !after.isEmpty();
    if (hasBefore && hasAfter) return zm::raise(zm::VBE_INVALID_CALL, kSource);
    KeyFrameSlot slot;
    slot.flags = KeyFrameSlot::Foreign;
    std::int32_t numericKey = 0;
    QString folded;
    if (!key.isMissing()) {
        QString k;
        const HRESULT r = key.toString(k);
        if (zm::failed(r)) return zm::raise(r, kSource);
        folded = k.toCaseFolded();
        if (folded.isEmpty()) return zm::raise(zm::VBE_INVALID_CALL, kSource);
        // A new key must be unique when compared case folded; an empty key is refused before this
        // check.
        if (placeOfText(folded) >= 0) return zm::raise(zm::VBE_KEY_EXISTS, kSource);
        const std::optional<std::int32_t> frame = frameOfKey(folded);
        // A numeric key takes part in the key order and the number index; any other key is a text
        // key, kept in the apart_ record.
        slot.flags |= KeyFrameSlot::Keyed | (frame ? 0 : KeyFrameSlot::TextKey);
        numericKey = frame.value_or(0);
    }
    qsizetype at = size();
    if (hasBefore || hasAfter) {
        const HRESULT r = resolve(hasBefore ? before : after, at);
        if (zm::failed(r)) return r;
        // For after, the item goes one place beyond the entry that was named.
        at += hasAfter ? 1 : 0;
    }
    Apart apart{item, slot.has(KeyFrameSlot::TextKey) ? folded : QString()};
    if (freeApart_.empty()) {
        slot.frame = static_cast<std::int32_t>(apart_.size());
        apart_.push_back(std::move(apart));
    } else {
        slot.frame = freeApart_.back();
        freeApart_.pop_back();
        apart_[static_cast<std::size_t>(slot.frame)] = std::move(apart);
    }
    ++apartCount_;
    keepKeysApart();  // its key is no frame of its own
    insertSlot(at, slot, numericKey);
    return zm::S_OK;
}

HRESULT KeyFrameList::Remove(const zm::Variant& index)
{
    qsizetype at = 0;
    const HRESULT r = resolve(index, at);
    if (zm::failed(r)) return r;
    removeAt(at);
    return zm::S_OK;
}

HRESULT KeyFrameList::NewEnum(ComPtr<zm::IEnumVariant>& out)
{
    // The platform collection walks a snapshot; so does a copy of this one.
    ComPtr<zm::Collection> snapshot = zm::Collection::create();
    snapshot->reserve(Count());
    // Every item is taken now, which makes a view for each native entry.
    for (qsizetype i = 0; i < size(); ++i) snapshot->Add(itemAt(i));
    return snapshot->NewEnum(out);
}

const zm::DispatchTable<KeyFrameList>& KeyFrameList::dispatchTable()
{
    using zm::Args;
    using zm::Variant;
    using P = zm::ParamSpec;
    using L = KeyFrameList;
    namespace id = zm::CollectionDispId;
    static const zm::DispatchTable<KeyFrameList> table{
        {id::Item, "Item", zm::InvokeKind::Method, zm::VarType::Variant, {P{zm::VarType::Variant, false, false, "Index"}},
         [](L& c, Args& a, Variant& r) { return c.Item(a[0], &r); }},
        {id::Add, "Add", zm::InvokeKind::Method, zm::VarType::Empty,
         {P{zm::VarType::Variant, false, false, "Item"}, P{zm::VarType::Variant, false, true, "Key"},
          P{zm::VarType::Variant, false, true, "Before"}, P{zm::VarType::Variant, false, true, "After"}},
         [](L& c, Args& a, Variant&) { return c.Add(a[0], a[1], a[2], a[3]); }},
        {id::Count, "Count", zm::InvokeKind::Method, zm::VarType::Long, {},
         [](L& c, Args&, Variant& r) {
             r = Variant(c.Count());
             return zm::S_OK;
         }},
        {id::Remove, "Remove", zm::InvokeKind::Method, zm::VarType::Empty, {P{zm::VarType::Variant, false, false, "Index"}},
         [](L& c, Args& a, Variant&) { return c.Remove(a[0]); }},
        {id::NewEnum, "_NewEnum", zm::InvokeKind::Method, zm::VarType::Unknown, {},
         [](L& c, Args&, Variant& r) {
             ComPtr<zm::IEnumVariant> e;
             const HRESULT hr = c.NewEnum(e);
             r = Variant(e);
             return hr;
         }},
    };
    return table;
}

}  // namespace zmdata
