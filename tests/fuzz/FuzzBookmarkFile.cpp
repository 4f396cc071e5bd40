// libFuzzer entry point of the bookmark file reader (the player's file and browser exports).

#include "tests/bookmarks/fuzz/BookmarkHarness.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zmtest::fuzzVerdict("bookmark file", zmtest::checkBookmarkText(zmtest::fuzzBytes(data, size)));
}
