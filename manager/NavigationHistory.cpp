/*
 * Records items left behind: an open drops every entry from the index onward, appends the snapshot
 * and leaves the index one past the end; Back/Forward overwrite the current slot instead.
 */
#include "manager/NavigationHistory.h"

namespace zm::manager {

void NavigationHistory::push(const ZelmarinNode& snapshot, bool isNew)
{
    const int n = count();
    if (isNew) {
        if (index_ > n) {
            entries_.push_back(snapshot);
            index_ = count() + 1;
        } else {
            // With 5 entries and index 2, slot 1 is kept, the snapshot fills slot 2 and the index
            // becomes 3.
            entries_.resize(std::size_t(index_ - 1));
            entries_.push_back(snapshot);
            index_ += 1;
        }
        if (count() > kMaxEntries) dropOldest();
        return;
    }
    if (index_ == n + 1)
        entries_.push_back(snapshot);
    else
        entries_[std::size_t(index_ - 1)] = snapshot;
}

void NavigationHistory::dropOldest()
{
    entries_.erase(entries_.begin());
    index_ -= 1;
}

}  // namespace zm::manager
