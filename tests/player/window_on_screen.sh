#!/usr/bin/env bash
# The player's first start on a desktop with a window manager: a new home folder, no settings and
# GStreamer's registry not built yet. Run inside an X server (xvfb-run); starts openbox itself.
# From its first showing until after the content file has opened, the window, frame and title
# bar included, stays on the screen, and the position it stores at exit is on the screen.
# Whether the window manager's placement reaches the player before the open ends varies from
# start to start, so several first starts are made, each with a home and registry of its own.
# Usage: window_on_screen.sh PLAYER CONTENT_FILE [STARTS]
set -u
player=$1 content=$2 starts=${3:-3}
work=$(mktemp -d)
wm="" pid=""
trap 'kill $wm $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL (start $start): $*"; exit 1; }
export QT_QPA_PLATFORM=xcb ZM_AUDIO_SINK=fakesink
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# The player's top-level window: the managed one whose _NET_WM_PID is the player's.
window() {
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -e 's/.*# //' -e 's/,/ /g'); do
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" && { echo "$w"; return; }
  done
}
# "x y width height left right top bottom": the window's area on the screen and its frame's extents.
place() {
  local info ext
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  [ -n "$ext" ] || return 1
  echo "$(echo "$info" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}') $ext"
}
on_screen() {
  local x y w h l r t b
  read -r x y w h l r t b <<<"$1"
  [ $((x - l)) -ge 0 ] && [ $((y - t)) -ge 0 ]
}
size_of() { echo "$1" | cut -d' ' -f3,4; }

for start in $(seq 1 "$starts"); do
  home=$work/home$start
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
    XDG_RUNTIME_DIR=$home/runtime GST_REGISTRY=$home/gst-registry.bin "$player" "$content" >"$home/player.log" 2>&1 &
  pid=$!
  win="" first="" now=""
  for _ in $(seq 1 900); do  # up to 90 s: the registry is built on this first start
    kill -0 $pid 2>/dev/null || fail "the player ended: $(cat "$home/player.log")"
    [ -n "$win" ] || win=$(window)
    if [ -n "$win" ] && now=$(place "$win"); then
      [ -n "$first" ] || first=$now
      on_screen "$now" || fail "the window left the screen: area and frame $now (first $first)"
      # The open is done when the window took the video's size instead of the logo's.
      [ "$(size_of "$now")" != "$(size_of "$first")" ] && break
    fi
    sleep 0.1
  done
  [ -n "$first" ] && [ "$(size_of "$now")" != "$(size_of "$first")" ] || fail "the content file did not open"
  for _ in $(seq 1 20); do  # a late move would come now
    now=$(place "$win") && { on_screen "$now" || fail "the window left the screen after the open: $now"; }
    sleep 0.1
  done
  wmctrl -i -c "$win"
  for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && fail "the player did not close"
  settings=$home/.config/Zelmarin/zmPlayer.ini
  top=$(sed -n 's/^MainTop=//p' "$settings")
  left=$(sed -n 's/^MainLeft=//p' "$settings")
  [ -n "$top" ] && [ -n "$left" ] || fail "no position stored: $(cat "$settings")"
  [ "$top" -ge 0 ] && [ "$left" -ge 0 ] || fail "an off-screen position was stored: left $left, top $top"
  echo "start $start: on the screen (area and frame $now), stored left $left, top $top"
done
