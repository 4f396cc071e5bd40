#!/usr/bin/env bash
# The main job: builds Zelmarin, writes a demo content file and shows what it holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
out="$build/demo"
mkdir -p "$out"
"$build/bin/zmdemo" "$out/demo.zmf"
