#pragma once
// What a test needs from the machine or the build: a tool, a test clip, a library of the build.
// Where it is missing the test is skipped and ctest shows its program as skipped, not passed;
// under CI=true, where the set-up installs everything, it fails instead.
//
//     if (clip.isEmpty()) ZM_MISSING() << "no test clip on this machine";
//
// Plain GTEST_SKIP stays for what no set-up can give (a file system without sparse files).

#include <gtest/gtest.h>

namespace zmtest {

// The exit status by which a test program says that it skipped something (ctest's SKIP_RETURN_CODE,
// set for every test by zm_test).
constexpr int kSkippedExitCode = 77;

// CI=true: nothing a test needs may be missing.
bool everythingRequired();
::testing::TestPartResult::Type missingResult();
const char* missingNote();

// RUN_ALL_TESTS's result as the program's exit status: a failure stays one; a skip, or a run in
// which no test was selected, is kSkippedExitCode (a failure under CI=true when nothing ran).
int exitStatus(int runAllTestsResult);

}  // namespace zmtest

#define ZM_MISSING() return GTEST_MESSAGE_AT_(__FILE__, __LINE__, ::zmtest::missingNote(), ::zmtest::missingResult())
