/*
 * Finds key frames that can be dropped by testing runs against straight-line interpolation.
 * redundant walks anchors from the front, grows each run with KeyFramesCollinear while every inner
 * key frame fits, and deletes the inner ones from a working copy while a parallel table keeps
 * their original positions.
 */
#include "maker/editor/KeyFrameRefiner.h"

#include <algorithm>
#include <cmath>

namespace zm::maker {

bool KeyFrameRefiner::KeyFramesCollinear(const std::vector<KeyBox>& keys, int i, int j, int tolerance, bool checkOffset)
{
    if (i < 1 || j > int(keys.size())) return false;
    const KeyBox& a = keys[i - 1];
    const KeyBox& b = keys[j - 1];
    for (int k = i + 1; k <= j - 1; ++k) {
        const KeyBox& m = keys[k - 1];
        // Frames 10 and 20 with x1 100 and 200 put a key frame at 15 at t = 0.5, expecting 150;
        // with tolerance 2, 152 fits and 153 does not.
        const float t = float(double(m.frame - a.frame) / double(b.frame - a.frame));
        if (m.isEndFrame) return false;
        const auto fits = [&](std::int16_t fa, std::int16_t fb, std::int16_t fm) {
            const float va = fa, vb = fb;
            const float expected = va == vb ? va : (vb - va) * t + va;
            return std::fabs(float(fm) - expected) <= float(tolerance);
        };
        if (!fits(a.x1, b.x1, m.x1) || !fits(a.y1, b.y1, m.y1) || !fits(a.x2, b.x2, m.x2) || !fits(a.y2, b.y2, m.y2))
            return false;
        if (checkOffset && !fits(a.offset, b.offset, m.offset)) return false;
    }
    return true;
}

std::vector<int> KeyFrameRefiner::redundant(const std::vector<KeyBox>& keys, int tolerance, bool checkOffset)
{
    // Works on the positions that remain, as the removal goes.
    std::vector<int> alive(keys.size());
    for (std::size_t n = 0; n < keys.size(); ++n) alive[n] = int(n);
    std::vector<KeyBox> current = keys;
    std::vector<int> removed;
    int i = 1;
    while (int(current.size()) >= i + 2) {
        if (current[i - 1].isEndFrame) {
            ++i;
            continue;
        }
        int j = i + 2;
        while (j <= int(current.size()) && KeyFramesCollinear(current, i, j, tolerance, checkOffset)) ++j;
        // j stopped at the first end that fails, so j - 1 is the farthest key frame the run
        // reaches and j - i - 2 key frames lie strictly between; they sit at 0-based index i,
        // right after the anchor.
        const int count = j - i - 2;
        for (int c = 0; c < count; ++c) {
            removed.push_back(alive[i]);
            alive.erase(alive.begin() + i);
            current.erase(current.begin() + i);
        }
        ++i;
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

}  // namespace zm::maker
