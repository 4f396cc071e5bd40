#pragma once
// The control's navigation history: the items opened one after the other, each with the state it
// was left in, and the index of the current item's slot (1-based; one past the last entry while
// the current item is not stored).

#include <QString>
#include <cstdint>
#include <vector>

namespace zm::control {

// One history entry (the type library's ZmOcxInfo).
struct ZmOcxInfo {
    QString FileName;
    std::int32_t Status = 0;
    std::int32_t Position = 0;
    bool EnableEffects = false;
    std::int32_t SelectionStart = 0;
    std::int32_t SelectionEnd = 0;
    std::int32_t VideoWindowMode = 1;
    QString VideoSourceName;
    bool operator==(const ZmOcxInfo&) const = default;
};

class NavigationHistory {
public:
    // The history keeps at most this many entries, dropping the oldest, so its 16-bit index
    // never overflows however long the control lives.
    static constexpr int kMaxEntries = 1000;

    int count() const { return static_cast<int>(entries_.size()); }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    bool canBack() const { return index_ >= 2; }
    bool canForward() const { return index_ < count(); }
    // Entry `i`, 1-based.
    const ZmOcxInfo& entry(int i) const { return entries_.at(static_cast<std::size_t>(i - 1)); }

    // Stores the current item. `advance`: a new item is about to replace it (the entries after a
    // stored current item are dropped and the index moves past the end); otherwise a move is
    // about to leave it (it takes its own slot, the index stays).
    void save(const ZmOcxInfo& current, bool advance);

private:
    void dropOldest();

    std::vector<ZmOcxInfo> entries_;
    int index_ = 1;
};

}  // namespace zm::control
