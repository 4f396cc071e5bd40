#!/usr/bin/env bash
# Builds the libFuzzer entry points of the readers of outside input (content file, bookmark file,
# shortcut file, packed shapes, image map, EMBED attributes, EMBED elements of pages) with clang,
# AddressSanitizer and UBSan, and runs each one for a bounded time. The corpus grows in the build
# tree; the seeds are in tests/fuzz/seeds.
#   scripts/fuzz.sh [SECONDS_EACH] [more libFuzzer options, e.g. -runs=1000000]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_FUZZ_BUILD_DIR:-${ZM_BUILD_DIR:-$root/build}-fuzz}
seconds=${1:-10}
shift $(( $# > 0 ? 1 : 0 ))

ZM_SETUP_CLANG=1 "$root/scripts/setup.sh"
# Line tables are what a crash's report shows; fuller debug info would only slow the build.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZM_FUZZ=ON -DZM_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DZM_BUILD_BENCH=OFF -DZM_SUBSYSTEMS="data;pipeline;bookmarks;export;plugin" >/dev/null
cmake --build "$build" --target zm_fuzzers

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen
for fuzzer in fuzz_content_file fuzz_bookmark_file fuzz_shortcut_file fuzz_packed_shapes fuzz_image_map fuzz_embed_attributes fuzz_embed_page; do
  corpus="$build/fuzz-corpus/$fuzzer"
  mkdir -p "$corpus"
  echo "== $fuzzer"
  # One input may take at most 10 s and 2 GB; any crash, leak, sanitizer report or broken
  # invariant ends the run with a failure and leaves the input in the build folder.
  (cd "$build" && "$build/bin/$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-$fuzzer-" "$@" "$corpus" "$root/tests/fuzz/seeds/$fuzzer")
done
