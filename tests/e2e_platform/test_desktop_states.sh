#!/usr/bin/env bash
# The desktop states of the main window on a real X display with a window manager: no taskbar
# entry, the above state when it stays on top, the background colour cut out of the window's
# shape when the background is transparent, and a second copy that leaves the first alone.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../support/e2e_lib.sh"

E2E_BIN=$1 ARTIFACTS=$2
artifacts=$ARTIFACTS
mkdir -p "$artifacts"
trap e2e_teardown EXIT
e2e_prog_dir $'[DISP]\nX=40\nY=40\nFOREGROUND=1\nBACKTRPRCY=1\n'
prog=$PROG_DIR
mkdir -m 700 "$prog/runtime"
export TESSALY_INSTANCE_DIR=$prog/runtime

XSESSION_NO_TRAY=1 xsession_start 1024x768
e2e_start
first=$PID
wid=$(xsession_wait_window "$first" 30) || { echo "the program mapped no window" >&2; exit 1; }

has_state() { xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q "$1"; }

xsession_wait 10 has_state _NET_WM_STATE_SKIP_TASKBAR || { echo "the main window has a taskbar entry" >&2; exit 1; }
xsession_wait 10 has_state _NET_WM_STATE_ABOVE || { echo "the main window does not stay on top" >&2; exit 1; }
xsession_screenshot "$artifacts/platform-transparent.png"

# Pixels of the background colour are cut out: the root window (black on Xvfb) shows through at
# the window's top-left corner, which the clock line leaves free.
corner=$(import -display "$DISPLAY" -window root -crop 1x1+41+41 txt:- 2>/dev/null | tail -n 1 | awk '{print $3}')
[[ "$corner" =~ ^#0+$ ]] || { echo "the background is not cut out (corner pixel $corner)" >&2; exit 1; }

e2e_start
second=$PID
# The second copy asks the user to acknowledge its message, then ends; the first stays. The
# message window may be mapped again while it settles, so Enter is pressed on whatever window the
# copy shows until it has gone.
xsession_wait_window "$second" 30 >/dev/null || { echo "the second copy showed no message" >&2; exit 1; }
acknowledge() {
  local box
  kill -0 "$second" 2>/dev/null || return 0
  box=$(xdotool search --onlyvisible --pid "$second" 2>/dev/null | head -n 1)
  [ -n "$box" ] && xdotool key --window "$box" Return 2>/dev/null
  sleep 0.2
  ! kill -0 "$second" 2>/dev/null
}
xsession_wait 10 acknowledge || { echo "the second copy did not end" >&2; exit 1; }
second=
kill -0 "$first" || { echo "the first copy ended" >&2; exit 1; }
echo "no taskbar entry, above, background cut out, one instance"
