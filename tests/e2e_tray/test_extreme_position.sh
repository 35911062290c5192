#!/usr/bin/env bash
# Stored positions at the integer limits open the whole main window, at its full size, inside the
# screen, on the edges the position points to; hidden with "×", the tray icon brings it back to
# the same place.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/tray_lib.sh"
tray_setup "$1" "$2"

# The work area's right and bottom edges: "RIGHT BOTTOM", once the window manager has published
# it (a moment after it has started).
work_edges() {
  xprop -root _NET_WORKAREA 2>/dev/null | awk -F'[=,]' 'NF >= 5 { printf "%d %d\n", $2 + $4, $3 + $5 }'
}
work_area_known() { [ -n "$(work_edges)" ]; }
xsession_wait 10 work_area_known || { echo "the window manager published no work area" >&2; exit 1; }
read -r right bottom < <(work_edges)

tray_prog_dir $'[DISP]\nX=100\nY=100\n'
tray_launch
xsession_wait 10 tray_window_at "$MAIN_WID" 100 100 || { echo "the reference window did not open at 100, 100" >&2; exit 1; }
xsession_geometry "$MAIN_WID"
size="$GW $GH" width=$GW height=$GH
xsession_end_processes "$PROG_PID"

# X, Y, and the corner expected: R for the right edge, B for the bottom edge, 0 for the left or top.
cases=("0 2147483647 0 B" "2147483382 0 R 0" "2147483647 2147483647 R B" "-2147483648 -2147483648 0 0")
for case in "${cases[@]}"; do
  read -r x y column row <<<"$case"
  tray_prog_dir "$(printf '[DISP]\nX=%s\nY=%s\n' "$x" "$y")"
  tray_launch
  want_x=0 want_y=0
  [ "$column" = R ] && want_x=$((right - width))
  [ "$row" = B ] && want_y=$((bottom - height))
  xsession_wait 10 tray_window_at "$MAIN_WID" "$want_x" "$want_y" ||
    { echo "X=$x Y=$y: the window opened at $GX, $GY, not at $want_x, $want_y" >&2; exit 1; }
  xsession_geometry "$MAIN_WID"
  [ "$GW $GH" = "$size" ] || { echo "X=$x Y=$y: the window is ${GW}x$GH, not ${width}x$height" >&2; exit 1; }

  # "×" covers (73, 57)-(83, 69) of the 177 x 211 template.
  xsession_click_du "$MAIN_WID" 177 211 0 78 63
  xsession_wait 10 tray_windows_are "$PROG_PID" 0 || { echo "X=$x Y=$y: the window did not hide" >&2; exit 1; }
  xsession_wait 10 tray_icon_centre "$PROG_PID" || { echo "X=$x Y=$y: no tray icon" >&2; exit 1; }
  xdotool mousemove "$TX" "$TY" click 1
  xsession_wait 10 tray_windows_are "$PROG_PID" 1 || { echo "X=$x Y=$y: the tray icon did not bring the window back" >&2; exit 1; }
  xsession_wait 10 tray_window_at "$MAIN_WID" "$want_x" "$want_y" ||
    { echo "X=$x Y=$y: the window came back at $GX, $GY, not at $want_x, $want_y" >&2; exit 1; }
  xsession_screenshot "$ARTIFACTS/extreme-position-$column$row.png"
  echo "X=$x Y=$y: opened and brought back at $want_x, $want_y, ${width}x$height"
  xsession_end_processes "$PROG_PID"
done
