// Read under mutated inputs: every seed file mutated a few thousand times in ways hostile files
// take (flipped bits, lengths and counts set to extremes, cut, repeated or removed runs,
// spliced files). Each input must end in one of Read's results with a whole document, never a
// crash, a hang or a read outside the file (the sanitized build checks the last).

#include "tests/data/fuzz/ReadHarness.h"

#include "platform/system/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <random>

namespace zmtest {
namespace {

constexpr int kInputs = 4000;

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    QByteArray mutate(QByteArray b, const std::vector<QByteArray>& others)
    {
        const int steps = 1 + below(4);
        for (int i = 0; i < steps; ++i) step(b, others);
        return b;
    }

private:
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    void put16(QByteArray& b, int at, std::int16_t v)
    {
        if (at + 2 > b.size()) return;
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }

    void put32(QByteArray& b, int at, std::int32_t v)
    {
        put16(b, at, static_cast<std::int16_t>(v & 0xFFFF));
        put16(b, at + 2, static_cast<std::int16_t>((v >> 16) & 0xFFFF));
    }

    void step(QByteArray& b, const std::vector<QByteArray>& others)
    {
        static const std::int16_t k16[] = {-1, 0, 1, 2, 5, 13, 14, 16, 32767, -32768, 2340, 2047, 0x7FFE};
        static const std::int32_t k32[] = {-1, 0, 1, 1000, 2147483647, -2147483647 - 1, 0x7F800000 /* inf */, 0x7FC00000 /* NaN */};
        const int size = static_cast<int>(b.size());
        const int at = below(size);
        switch (below(8)) {
        case 0:
            if (size) b[at] = static_cast<char>(b[at] ^ (1 << below(8)));
            break;
        case 1:
            if (size) b[at] = static_cast<char>(below(256));
            break;
        case 2:
            put16(b, at, k16[below(int(std::size(k16)))]);
            break;
        case 3:
            put32(b, at, k32[below(int(std::size(k32)))]);
            break;
        case 4:
            b.truncate(below(size + 1));
            break;
        case 5:
            b.insert(at, b.mid(below(size + 1), below(64)));
            break;
        case 6:
            b.remove(at, below(32));
            break;
        default: {
            const QByteArray& other = others[static_cast<std::size_t>(below(int(others.size())))];
            b = b.left(at) + other.mid(below(int(other.size()) + 1));
        }
        }
    }

    std::mt19937 rng_;
};

TEST(ReadMutation, SeedsReadWhole)
{
    zm::ScriptedPrompts prompts;
    for (const QByteArray& seed : seedInputs()) EXPECT_EQ(checkRead(seed), QString());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST(ReadMutation, MutatedInputsEndInAResultWithAWholeDocument)
{
    zm::ScriptedPrompts prompts;
    const std::vector<QByteArray> seeds = seedInputs();
    Mutator mutator(20261214);
    int failures = 0;
    for (int i = 0; i < kInputs && failures < 10; ++i) {
        const QByteArray input = mutator.mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], seeds);
        const QString problem = checkRead(input);
        if (!problem.isEmpty()) {
            ++failures;
            ADD_FAILURE() << "input " << i << " (" << input.toHex().toStdString() << "): " << problem.toStdString();
        }
        prompts.clear();
    }
}

}  // namespace
}  // namespace zmtest
