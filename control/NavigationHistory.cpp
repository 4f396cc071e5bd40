/*
 * Stores the current item into the history, keeping the 1-based index in step, and drops the
 * oldest entry past kMaxEntries.
 */
#include "control/NavigationHistory.h"

namespace zm::control {

void NavigationHistory::save(const ZmOcxInfo& current, bool advance)
{
    const int n = count();
    if (advance) {
        // With index 3 and 5 entries, entries 3 to 5 go, the new item takes slot 3 and the index
        // becomes 4.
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

void NavigationHistory::dropOldest()
{
    entries_.erase(entries_.begin());
    if (index_ > 1) --index_;
}

}  // namespace zm::control
