#pragma once
// Reports an outline shape outside 1 to 3 with the "Unknown Shape." box once per shape value,
// not on every repaint. An editor shares one report among the outlines it makes, so a frame
// rebuilt from the document does not show the box again.

#include <cstdint>
#include <set>

namespace zm::zeledit {

class UnknownShapeReport {
public:
    void report(std::int16_t shape);

private:
    std::set<std::int16_t> reported_;
};

}  // namespace zm::zeledit
