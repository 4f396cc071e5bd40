#pragma once
// The manager's list of items left behind, for going back and forward. Slots are 1-based; the
// index is the current item's slot, one past the end when the current item has no entry of its
// own. The list holds at most kMaxEntries entries (the oldest go first), so the 16-bit index
// can never overflow.

#include <QString>

#include <cstdint>
#include <vector>

namespace zm::manager {

// One entry: the item's name as the host gave it, its play state, position and effects flag.
struct ZelmarinNode {
    QString FileName;
    std::int16_t Status = 0;
    std::int32_t Position = 0;
    bool EnableEffects = true;
};

class NavigationHistory {
public:
    static constexpr int kMaxEntries = 1000;

    int count() const { return int(entries_.size()); }
    int index() const { return index_; }
    bool canBack() const { return index_ >= 2; }
    bool canForward() const { return index_ < count(); }
    const ZelmarinNode& at(int slot) const { return entries_.at(std::size_t(slot - 1)); }

    // Records the item being left: by an open (isNew) or by Back/Forward (the current entry is
    // brought up to date).
    void push(const ZelmarinNode& snapshot, bool isNew);
    // Moves the index after Back (-1) or Forward (+1) reopened the neighbouring entry.
    void move(int step) { index_ += step; }

private:
    void dropOldest();

    std::vector<ZelmarinNode> entries_;
    int index_ = 1;
};

}  // namespace zm::manager
