// libFuzzer entry point of the image-map reader (tokens, DURATION line, MAP blocks into packets):
// every packet it makes must keep the packet layout, with only the reader's two messages.

#include "tests/export/imagemap/fuzz/MapHarness.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    return zmtest::fuzzVerdict("image map", QString::fromStdString(zmtest::checkMapReading(zmtest::readMapText(text))));
}
