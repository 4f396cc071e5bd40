// libFuzzer entry point of the plug-in's attribute reader and page rules.

#include "tests/fuzz/FuzzCheck.h"
#include "tests/plugin/browser/fuzz/AttributeHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zmtest::fuzzVerdict("embed attributes", zmtest::checkEmbedAttributes(zmtest::fuzzBytes(data, size)));
}
