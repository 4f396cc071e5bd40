#!/usr/bin/env bash
# Builds the whole tree with ThreadSanitizer into ./build-tsan (or $ZM_BUILD_DIR-tsan) and runs the
# tests whose names match the pattern (default: the media, pipeline and tracking tests). Reports
# go to build-tsan/tsan/report.<pid>; a test with reports fails.
#   scripts/tsan.sh [CTEST_NAME_PATTERN]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}-tsan
pattern=${1:-'^test_(media|pipeline|track)'}

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZM_TSAN=ON -DZM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
mkdir -p "$build/tsan"
export GST_REGISTRY="$build/gst-registry.bin"
# Qt, GLib and GStreamer are not instrumented: the hand-overs through their locks and queues are
# invisible, so their own accesses (allocations, copies, locks) would be reported against ours.
# TSAN_OPTIONS=ignore_noninstrumented_modules=0 shows them, GStreamer's lock order included.
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 ignore_noninstrumented_modules=1 log_path=$build/tsan/report ${TSAN_OPTIONS:-}"
# The frame matrix runs for about half an hour under ThreadSanitizer.
(cd "$build" && ctest --output-on-failure -j"${ZM_JOBS:-$(nproc)}" --timeout 3600 -R "$pattern")
