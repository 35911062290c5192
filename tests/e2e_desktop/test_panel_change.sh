#!/usr/bin/env bash
# A panel that starts reserving room on the screen (its strut) while the program runs: the window
# manager shrinks the work area, and the main window, in the bottom-left corner, moves out from
# under the panels into the new corner; dragged past the new left edge, it stays on it. Under
# openbox and under xfwm4 with its compositor.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/screen_lib.sh"
bin=$1 artifacts=$2
trap screen_teardown EXIT

work_is() { xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= $1,"; }

for wm in openbox xfwm4; do
  desktop_setup "$bin" "$artifacts"
  screen_wm "$wm"
  desktop_prog_dir "$WORK/prog"
  printf '[DISP]\r\nX=-100\r\nY=2147483647\r\n' > "$WORK/prog/tessaly.ini"
  desktop_launch "$WORK/prog"
  xsession_geometry "$MAIN_WID"
  xsession_wait 10 tray_window_at "$MAIN_WID" 0 $((800 - GH)) ||
    { echo "$wm: the window did not open in the bottom-left corner but at $GX, $GY" >&2; exit 1; }

  # The tray host's panel reserves 50 pixels on the left and 100 at the bottom.
  panel=$(xdotool search --classname '^panel$' | head -n 1)
  [ -n "$panel" ] || { echo "$wm: no tray host panel" >&2; exit 1; }
  # A window manager that has only just started (xfwm4 here) can miss a strut set while it is
  # still taking over the windows already mapped, as it reads the property once and selects its
  # changes afterwards; a panel would announce it again, so the strut is set again until the
  # work area follows.
  strut_applied() {
    xprop -id "$panel" -f _NET_WM_STRUT_PARTIAL 32c \
      -set _NET_WM_STRUT_PARTIAL "50, 0, 0, 100, 0, 799, 0, 0, 0, 0, 0, 1279"
    xsession_wait 3 work_is "50, 0, 1230, 700"
  }
  xsession_wait 20 strut_applied ||
    { echo "$wm: the window manager did not shrink the work area: $(xprop -root _NET_WORKAREA)" >&2; exit 1; }
  xsession_wait 10 tray_window_at "$MAIN_WID" 50 $((700 - GH)) ||
    { echo "$wm: the window stays at $GX, $GY under the panels" >&2; exit 1; }
  xsession_screenshot "$artifacts/panel-change-$wm.png"

  # Dragged 60 pixels right and then 120 back left, it ends on the panel's edge, not beyond.
  top=$((700 - GH))
  screen_drag $((50 + 195)) $((top + 70)) 60 0
  xsession_wait 10 tray_window_at "$MAIN_WID" 110 "$top" || { echo "$wm: the window was not dragged to 110: at $GX, $GY" >&2; exit 1; }
  screen_drag $((110 + 195)) $((top + 70)) -120 0
  xsession_wait 10 tray_window_at "$MAIN_WID" 50 "$top" ||
    { echo "$wm: dragged past the panel's edge the window ends at $GX, $GY" >&2; exit 1; }
  echo "$wm: the window moved out from under the new panels and keeps to their edges"
  screen_teardown
done
