#pragma once
// The KeyFrames collection of an object, stored compactly: one 20-byte entry per key frame and
// no key text, hash node or automation object for it. A key is the entry's frame number until
// a Frame put or an item added through the collection parts them: then the list keeps keys
// apart, 4 bytes more per entry. An automation object is made when a client
// asks for an item; while the client holds it, the same object answers for that item and its
// changes are the entry's. To its clients it is the platform's ordered, keyed, 1-based
// collection: the same members, results and errors, key frames under the keys of their frame
// numbers ("00005"), and any item a client adds through it held as given.

#include "data/KeyFrame.h"

#include <QHash>

#include <limits>
#include <optional>
#include <vector>

namespace zmdata {

// What the library's own code asks of a key-frame list it made: its entries, read in place.
struct IStoredKeyFrames : zm::IUnknown {
    static constexpr zm::Guid iid = zm::Guid::parse("5E0B3F2A-8C41-4D7A-9B6E-2F1C7A9D4E38");
    using Base = zm::IUnknown;
    // The entries, when every item is one (none was added through the collection itself).
    virtual const std::vector<KeyFrameSlot>* storedOnly() const = 0;

protected:
    ~IStoredKeyFrames() = default;
};

class KeyFrameList : public zm::DispatchObject<KeyFrameList, zm::ICollection, IStoredKeyFrames> {
public:
    static ComPtr<KeyFrameList> create() { return zm::make<KeyFrameList>(); }

    std::int32_t Count() override { return static_cast<std::int32_t>(slots_.size()); }
    HRESULT Item(const zm::Variant& index, zm::Variant* out) override;
    HRESULT Add(const zm::Variant& item, const zm::Variant& key = zm::Variant::missing(),
                const zm::Variant& before = zm::Variant::missing(), const zm::Variant& after = zm::Variant::missing()) override;
    HRESULT Remove(const zm::Variant& index) override;
    HRESULT NewEnum(ComPtr<zm::IEnumVariant>& out) override;

    // What cObject uses; places are 0-based.
    qsizetype size() const { return static_cast<qsizetype>(slots_.size()); }
    // The item at `at` as a key frame; empty when it is none.
    ComPtr<_cKeyFrame> keyFrameAt(qsizetype at);
    // Place of the item under the key of frame number `frame`, or -1.
    qsizetype placeOfKey(std::int32_t frame) const;
    // Frame of the item at `at`; false when the item is no key frame.
    bool frameAt(qsizetype at, std::int32_t& frame);
    // Every item is a stored entry and their frames never descend.
    bool framesAscend() const { return frameDescents_ == 0 && apartCount_ == 0; }
    // When framesAscend: the first place whose frame is above `frame`, and the first not below it.
    qsizetype firstAbove(std::int32_t frame) const;
    qsizetype firstNotBelow(std::int32_t frame) const;
    // Stores `values` at `at` under the key of its frame, which no item holds, and gives its key
    // frame.
    ComPtr<KeyFrame> insert(qsizetype at, KeyFrameSlot values);
    void removeAt(qsizetype at);
    // Fills the empty list with `entries`, in ascending frame order with no frame twice, each
    // under the key of its frame.
    void adopt(std::vector<KeyFrameSlot> entries);
    const std::vector<KeyFrameSlot>* storedOnly() const override { return apartCount_ ? nullptr : &slots_; }

    static const zm::DispatchTable<KeyFrameList>& dispatchTable();
    static QString typeName() { return QStringLiteral("Collection"); }

private:
    friend class KeyFrame;
    // An item a client added through the collection, and the text key it may be under.
    struct Apart {
        zm::Variant item;
        QString textKey;  // folded
    };

    KeyFrameSlot& slotAt(std::ptrdiff_t at) { return slots_[static_cast<std::size_t>(at)]; }
    void setFrame(std::ptrdiff_t at, std::int32_t frame);
    std::int32_t keyAt(qsizetype at) const;
    // Keeps every key apart from here on.
    void keepKeysApart();
    void forgetView(KeyFrame& view);

    zm::Variant itemAt(qsizetype at);
    ComPtr<KeyFrame> viewOf(qsizetype at);
    std::vector<KeyFrame*>::iterator firstViewFrom(qsizetype at);
    void detachView(qsizetype at);
    HRESULT resolve(const zm::Variant& index, qsizetype& at) const;
    qsizetype placeOfText(const QString& folded) const;
    void insertSlot(qsizetype at, const KeyFrameSlot& slot, std::int32_t key);

    // Neighbour pairs (at, at + 1) out of order, counted as entries come and go.
    void countPair(qsizetype at, int sign);
    bool keysAscend() const { return keyDescents_ == 0 && unnumbered_ == 0; }
    // The key index, kept only while the keys do not ascend (else a binary search finds them).
    void buildIndex() const;
    void indexInsert(qsizetype at);
    void indexRemove(qsizetype at);
    template <class Key>
    qsizetype indexed(const QHash<Key, qsizetype>& index, const Key& key) const;

    std::vector<KeyFrameSlot> slots_;
    std::vector<std::int32_t> keys_;  // beside slots_ once keys are kept apart, else empty
    bool keysApart_ = false;
    std::vector<Apart> apart_;
    std::vector<std::int32_t> freeApart_;
    qsizetype apartCount_ = 0;
    std::vector<KeyFrame*> views_;  // the live views, by place
    qsizetype frameDescents_ = 0;
    qsizetype keyDescents_ = 0;
    qsizetype unnumbered_ = 0;  // entries without a frame-number key

    mutable bool indexed_ = false;
    mutable QHash<std::int32_t, qsizetype> numbers_;
    mutable QHash<QString, qsizetype> texts_;
    // Places from here on moved since the index was last put right.
    mutable qsizetype movedFrom_ = kNoneMoved;
    static constexpr qsizetype kNoneMoved = std::numeric_limits<qsizetype>::max();
};

// The frame number a key of the collection stands for: "00005" is 5, "-00005" is -5; other
// texts ("5", "000005", "abc") are keys of no frame number.
std::optional<std::int32_t> frameOfKey(const QString& key);

}  // namespace zmdata
