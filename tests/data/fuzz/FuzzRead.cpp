// libFuzzer entry point for long local runs of the content-file reader (clang, ZM_FUZZ=ON):
//   fuzz_zmf_read -max_total_time=600 CORPUS_DIR
// A broken invariant aborts with its description, so libFuzzer keeps the input.

#include "platform/system/ScriptedPrompts.h"
#include "tests/data/fuzz/ReadHarness.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zm::ScriptedPrompts* prompts = new zm::ScriptedPrompts;  // messages are recorded, never shown
    const QString problem = zmtest::checkRead(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    prompts->clear();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "zmf read: %s\n", problem.toLocal8Bit().constData());
        std::abort();
    }
    return 0;
}
