#pragma once
// Damages a copy of a file the way the mutation tests of the readers of outside input need: a few
// random steps, each overwriting a byte, inserting one of the format's own tokens, cutting a run,
// repeating a run or truncating. The same seed gives the same mutants.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zmtest {

class ByteMutator {
public:
    ByteMutator(std::uint32_t seed, std::vector<std::string> tokens) : m_rng(seed), m_tokens(std::move(tokens)) {}

    std::string mutate(std::string bytes)
    {
        const std::size_t steps = 1 + pick(8);
        for (std::size_t i = 0; i < steps; ++i) step(bytes);
        return bytes;
    }

private:
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::size_t(m_rng() % n); }

    void step(std::string& b)
    {
        const std::size_t at = pick(b.size() + 1);
        switch (pick(5)) {
        case 0:
            if (!b.empty()) b[at % b.size()] = char(pick(256));
            break;
        case 1:
            if (!m_tokens.empty()) b.insert(at, m_tokens[pick(m_tokens.size())]);
            break;
        case 2: b.erase(at, 1 + pick(64)); break;
        case 3: b.insert(pick(b.size() + 1), b.substr(at, 1 + pick(200))); break;
        default: b.resize(at + pick(b.size() - at + 1)); break;
        }
    }

    std::mt19937 m_rng;
    std::vector<std::string> m_tokens;
};

}  // namespace zmtest
