// Mutation test of the image-map reader: damaged copies of maps as the authoring program writes
// them must read without a fault (the sanitizer build checks memory) and every packet made must
// keep the packet layout, with only the reader's two messages printed.

#include "tests/export/imagemap/fuzz/MapHarness.h"
#include "tests/support/ByteMutator.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMutantsPerSeed = 2000;

const std::vector<std::string> kSeeds = {
    "DURATION=0:0:0:2:0\r\n"
    "<MAP START=0:0:0:0:0 END=0:0:0:0:67 COORDS=0,0,320,240>\r\n"
    "<AREA  SHAPE =RECTANGLE COORDS=10,20,110,120 URL=\"a.htm\" ALT=\"\">\r\n"
    "<AREA  SHAPE =POLYGON COORDS=10,20,95,20,110,80,25,80 PLAYER=\"intro.rm\" ALT=\"\">\r\n"
    "</MAP>\r\n\r\n"
    "<MAP START=0:0:0:0:67 END=0:0:0:0:133 COORDS=0,0,320,240>\r\n"
    "<AREA  SHAPE =RECTANGLE COORDS=0,0,5,5 SEEK=0:0:0:5:0 ALT=\"\">\r\n"
    "</MAP>\r\n\r\n",
    "duration = 0:0:1:30:0\n<MAP START=0:0:0:0:0 END=0:0:0:0:125 COORDS=0,0,320,240></MAP>\n"
    "<MAP START=0:0:0:0:125 END=0:0:0:0:250 COORDS=0,0,320,240>"
    "<AREA START=0:0:0:0:1 END=0:0:0:0:2 SHAPE=CIRCLE COORDS=10,10,5 URL=\"x\" ALT=\"alt text\"></MAP>",
};

const std::vector<std::string> kTokens = {
    "<", ">", "</MAP>", "<MAP ", "<AREA ", "=", ":", ",", "/", "\"", "\n", "\r", "-", "START=", "END=", "COORDS=",
    "SHAPE=", "CIRCLE", "POLYGON", "RECTANGLE", "URL=", "PLAYER=", "SEEK=", "ALT=", "0:0:0:0:0", "99999999999",
    "32768", "65535", ",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20", std::string(400, 'w'), std::string(1, '\0'),
    "\xC3\xA9",
};

}  // namespace

TEST(MapMutation, DamagedMapsReadSafely)
{
    std::uint32_t seed = 1;
    for (const std::string& original : kSeeds) {
        ASSERT_EQ(zmtest::checkMapReading(zmtest::readMapText(original)), "");
        zmtest::ByteMutator mutator(seed++, kTokens);
        for (int i = 0; i < kMutantsPerSeed; ++i) {
            const std::string mutant = mutator.mutate(original);
            const std::string problem = zmtest::checkMapReading(zmtest::readMapText(mutant));
            ASSERT_EQ(problem, "") << "mutant " << i << ": " << mutant;
        }
    }
}
