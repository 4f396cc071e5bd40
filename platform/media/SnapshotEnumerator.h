#pragma once
// An enumerator over a snapshot of items (pins of a filter, filters of a graph), as DirectShow's
// enumerators hand them out: each item with a reference, S_FALSE when fewer were left.

#include "platform/automation/Unknown.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zm {

template <class Enum, class Item>
class SnapshotEnumerator : public ComObject<Enum> {
public:
    explicit SnapshotEnumerator(std::vector<ComPtr<Item>> items, std::size_t at = 0) : items_(std::move(items)), at_(at) {}

    HRESULT Next(std::uint32_t count, Item** items, std::uint32_t* fetched) override
    {
        if (!items) return E_POINTER;
        std::uint32_t n = 0;
        for (; n < count && at_ < items_.size(); ++n, ++at_) items[n] = ComPtr<Item>(items_[at_]).detach();
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(std::uint32_t count) override
    {
        at_ = std::min(items_.size(), at_ + count);
        return at_ < items_.size() ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        at_ = 0;
        return S_OK;
    }
    HRESULT Clone(Enum** copy) override
    {
        if (!copy) return E_POINTER;
        *copy = ComPtr<Enum>(new SnapshotEnumerator(items_, at_)).detach();
        return S_OK;
    }

private:
    std::vector<ComPtr<Item>> items_;
    std::size_t at_;
};

}  // namespace zm
