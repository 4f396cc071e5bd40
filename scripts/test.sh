#!/usr/bin/env bash
# Builds Zelmarin and runs every test: the normal build, then the tests labelled sanitize (the
# file-reader mutation tests, the manager, control, player and authoring program) and the media and
# pipeline tests again under AddressSanitizer and UBSan, then a short libFuzzer run of each reader of
# outside input.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
jobs=$(nproc)
stage() { echo "== $(date -u +%T) $*"; }

# CI's trees are thrown away: there full debug info only costs time (at -O2 about a third of each
# compile); line tables still give a stack trace its files and lines, and the code is the same.
normal_flags=()
if [ "${CI:-}" = true ]; then
  normal_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi
stage "normal build"
"$root/scripts/build.sh" "${normal_flags[@]}"
export GST_REGISTRY="$build/gst-registry.bin"
stage "suite"
(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 900)

# The readers of outside files and URLs, the media layer, the pipeline, the manager, the viewing control's
# life cycle (its manager's last events while it ends), the player and the authoring program, once more
# with sanitizers. Only those test programs are built, with what they load and start
# (zm_sanitize_tests), and line tables for debug info: what a sanitizer's report shows.
asan="$build-asan"
stage "sanitized build"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZM_SANITIZE=ON -DZM_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DZM_SUBSYSTEMS="data;pipeline;edit;track;bookmarks;widgets;manager;control;maker;player;plugin;export" >/dev/null
cmake --build "$asan" --target zm_sanitize_tests
# Leaks are reported (what the libraries keep for the process's life is in tests/support/lsan.supp,
# which every test's environment names).
export ASAN_OPTIONS=detect_leaks=1
stage "sanitized: tests labelled sanitize"
(cd "$asan" && ctest --output-on-failure -j"$jobs" --timeout 900 -L sanitize)
stage "sanitized: media and pipeline tests"
(cd "$asan" && ctest --output-on-failure -j"$jobs" --timeout 900 -LE sanitize -R '^test_(media|pipeline)')

# Every reader of outside input under libFuzzer (clang, AddressSanitizer, UBSan) for a few seconds.
stage "fuzzing"
"$root/scripts/fuzz.sh" "${ZM_FUZZ_SECONDS:-15}"
stage "done"
