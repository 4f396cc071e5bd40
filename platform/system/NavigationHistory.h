#pragma once
// A navigation history like a browser's: the items opened one after the other, each with the
// state it was left in, and the index of the current item's slot (1-based; one past the last
// entry while the current item is not stored). The viewing control and the playback manager
// each keep one, with entries of their own kind.

#include <cstddef>
#include <vector>

namespace zm {

template <class Entry>
class NavigationHistory {
public:
    // The history keeps at most this many entries, dropping the oldest, so its 16-bit index
    // never overflows however long its owner lives.
    static constexpr int kMaxEntries = 1000;

    int count() const { return static_cast<int>(entries_.size()); }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    bool canBack() const { return index_ >= 2; }
    bool canForward() const { return index_ < count(); }
    // Entry `i`, 1-based.
    const Entry& entry(int i) const { return entries_.at(static_cast<std::size_t>(i - 1)); }

    // Stores the current item. `advance`: a new item is about to replace it (the entries after a
    // stored current item are dropped and the index moves past the end); otherwise a move is
    // about to leave it (it takes its own slot, the index stays).
    void save(const Entry& current, bool advance)
    {
        const int n = count();
        if (advance) {
            if (index_ <= n) entries_.erase(entries_.begin() + (index_ - 1), entries_.end());
            entries_.push_back(current);
            index_ = count() + 1;
        } else if (index_ == n + 1) {
            entries_.push_back(current);
        } else if (index_ >= 1 && index_ <= n) {
            entries_[static_cast<std::size_t>(index_ - 1)] = current;
        }
        if (count() > kMaxEntries) dropOldest();
    }

private:
    void dropOldest()
    {
        entries_.erase(entries_.begin());
        if (index_ > 1) --index_;
    }

    std::vector<Entry> entries_;
    int index_ = 1;
};

}  // namespace zm
