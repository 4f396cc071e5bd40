// libFuzzer entry point of the content-file reader.

#include "platform/system/ScriptedPrompts.h"
#include "tests/data/fuzz/ReadHarness.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zm::ScriptedPrompts* prompts = new zm::ScriptedPrompts;  // messages are recorded, never shown
    const QString problem = zmtest::checkRead(zmtest::fuzzBytes(data, size));
    prompts->clear();
    return zmtest::fuzzVerdict("content file", problem);
}
