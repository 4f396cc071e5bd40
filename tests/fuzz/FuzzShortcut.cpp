// libFuzzer entry point of the shortcut (.url) file reader.

#include "tests/bookmarks/fuzz/BookmarkHarness.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zmtest::fuzzVerdict("shortcut file", zmtest::checkShortcut(zmtest::fuzzBytes(data, size)));
}
