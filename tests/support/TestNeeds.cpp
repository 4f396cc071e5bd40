/*
 * Decides whether a missing need skips or fails a test, and turns the run's result into the exit
 * status ctest reads, a skip showing as kSkippedExitCode.
 */
#include "tests/support/TestNeeds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zmtest {

bool everythingRequired()
{
    // Only the exact value "true" counts; "1" or "TRUE" leaves tests skippable.
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

::testing::TestPartResult::Type missingResult()
{
    return everythingRequired() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

const char* missingNote()
{
    return everythingRequired() ? "Missing under CI=true, where scripts/setup.sh and the full build provide it" : "";
}

int exitStatus(int runAllTestsResult)
{
    // A failure passes through first; an empty selection and then any skip are checked only on a
    // clean run.
    if (runAllTestsResult != 0) return runAllTestsResult;
    const auto& run = *::testing::UnitTest::GetInstance();
    if (run.test_to_run_count() == 0) {
        std::fprintf(stderr, "No test was selected%s.\n", everythingRequired() ? " (a failure under CI=true)" : "");
        return everythingRequired() ? 1 : kSkippedExitCode;
    }
    if (run.skipped_test_count() > 0) {
        std::fprintf(stderr, "%d test(s) skipped: the program counts as skipped.\n", run.skipped_test_count());
        return kSkippedExitCode;
    }
    return 0;
}

}  // namespace zmtest
