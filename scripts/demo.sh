#!/usr/bin/env bash
# The main job: builds Zelmarin, writes a demo clip of moving objects and a content file whose
# hotspots follow them, and plays it in the player zmPlayer. Without a display the player runs
# offscreen: it plays the demo, moves the pointer onto an object and clicks it, prints what the
# viewer saw and writes a screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
out="$build/demo"
mkdir -p "$out"
"$build/bin/zmdemo" "$out/demo.zmf"
echo
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  echo "Playing $out/demo.zmf in zmPlayer (close the window to end)."
  exec "$build/bin/zmPlayer" "$out/demo.zmf"
fi
echo "No display: zmPlayer plays the demo offscreen."
ZM_AUDIO_SINK=${ZM_AUDIO_SINK:-fakesink} QT_QPA_PLATFORM=offscreen \
  "$build/bin/zmPlayerDemo" "$out/demo.zmf" "$out/zmPlayer-demo.png" 2> >(grep -v "This plugin does not support" >&2)
