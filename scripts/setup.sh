#!/usr/bin/env bash
# Installs the Debian 12 packages Zelmarin builds and runs with. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libfontconfig-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-tools
  # ximagesink, for the start benchmark's GStreamer-only player
  gstreamer1.0-x
  libcurl4-openssl-dev
  fonts-dejavu-core
  ffmpeg
  # The export's file is checked by players we did not write; next to ffmpeg, mpv adds a few
  # small libraries (about 2.5 MB).
  mpv
  # mkvextract finds the export's image-map track, which players leave alone (about 7 MB, 33 MB
  # installed with its Qt 5 core).
  mkvtoolnix
  xvfb xauth openbox x11-utils wmctrl xdotool
  # the canvas puts frames on its X window itself (MIT-SHM)
  libxcb1-dev libxcb-shm0-dev
)
# clang and its sanitizer runtimes only for the libFuzzer and ThreadSanitizer builds (scripts/fuzz.sh).
if [ "${ZM_SETUP_CLANG:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
