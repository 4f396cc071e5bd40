#!/usr/bin/env bash
# Runs a command on the X server of DISPLAY (xvfb-run) with openbox managing its windows, as on a
# desktop: the window manager is up before the command starts and ends after it; the command's
# exit status is the script's.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
"$@"
status=$?
exit $status
