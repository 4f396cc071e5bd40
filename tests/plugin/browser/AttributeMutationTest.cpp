// The attribute reader and the page rules under mutated pages: attribute lists with names,
// values and separators flipped, repeated, cut or swollen past the value limit. Every input must
// keep the harness's invariants, never crash or read outside a value (the sanitized build checks
// the last).

#include "plugin/browser/EmbedAttributes.h"
#include "tests/plugin/browser/fuzz/AttributeHarness.h"

#include <gtest/gtest.h>

#include <random>

namespace zmtest {
namespace {

const char* const kSeeds[] = {
    "width=320\nheight=240\nvideosource=clip.mpg\nautostart=True\nsrc=a.zmf",
    "AUTOREWIND=false\nShowPosBar=TRUE\nvideosource=\\\\server\\share\\v.mpg\nwidth=-99999999999",
    "videosource=file:///etc/passwd\nheight=+120px\nloopplay",
    "http://host/a;b.htm;_top",
    "javascript:alert(1);x",
};

QByteArray mutate(QByteArray b, std::mt19937& rng)
{
    static const char* const pieces[] = {"=", "\n", ";", ":", "/", "\\\\", "file:", "http://", "true", "FALSE",
                                         "width", "videosource", "99999999999", "-", "\t", "C:\\", "%00"};
    const auto below = [&](std::size_t n) { return n ? std::size_t(rng() % n) : 0; };
    const int steps = 1 + int(below(4));
    for (int i = 0; i < steps; ++i) {
        const qsizetype at = qsizetype(below(std::size_t(b.size()) + 1));
        switch (below(5)) {
        case 0: b.insert(at, pieces[below(std::size(pieces))]); break;
        case 1: b.remove(at, qsizetype(below(16))); break;
        case 2: if (at < b.size()) b[at] = char(rng()); break;
        case 3: b.insert(at, QByteArray(qsizetype(zm::npplugin::kMaxValueLength - 8 + below(16)), 'x')); break;
        default: b.insert(at, b.mid(qsizetype(below(std::size_t(b.size()) + 1)), qsizetype(below(32)))); break;
        }
    }
    return b;
}

TEST(AttributeMutation, InvariantsHoldForMutatedPages)
{
    std::mt19937 rng(20261214);
    for (const char* seed : kSeeds) {
        ASSERT_EQ(checkEmbedAttributes(seed).toStdString(), "") << seed;
        for (int i = 0; i < 400; ++i) {
            const QByteArray input = mutate(seed, rng);
            ASSERT_EQ(checkEmbedAttributes(input).toStdString(), "") << input.left(200).toStdString();
        }
    }
}

}  // namespace
}  // namespace zmtest
