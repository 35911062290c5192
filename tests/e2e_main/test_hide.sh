#!/usr/bin/env bash
# "×" hides the main window and the program keeps running with its tray icon; a left click on the
# icon brings the window back at the same place.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"

main_prog_dir $'[DISP]\nX=300\nY=200\n'
main_launch
xsession_wait 15 main_tray_icons_are "$PROG_PID" 1 || { echo "no tray icon" >&2; exit 1; }
xsession_wait 10 main_window_at "$MAIN_WID" 300 200 || { echo "the window did not open at (300, 200)" >&2; exit 1; }
# "×" covers (73, 57)-(83, 69) in dialog units.
main_du_point 78 63
xdotool mousemove "$PX" "$PY" click 1
xsession_wait 10 main_windows_are "$PROG_PID" 0 || { echo "the window did not hide" >&2; exit 1; }
# Hidden, and the program keeps running with its icon: the icon is still there a second later.
hidden_at=$(date +%s%N)
still_there() {
  ! main_process_gone "$PROG_PID" && main_tray_icons_are "$PROG_PID" 1 &&
    [ $(( $(date +%s%N) - hidden_at )) -ge 1000000000 ]
}
xsession_wait 15 still_there ||
  { echo "after hiding: program running $(main_process_gone "$PROG_PID" && echo no || echo yes), tray icons $(main_tray_icons "$PROG_PID")" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/hidden.png"

main_tray_icon_centre "$PROG_PID"
xdotool mousemove "$TX" "$TY" click 1
xsession_wait 10 main_windows_are "$PROG_PID" 1 || { echo "the tray icon did not bring it back" >&2; exit 1; }
xsession_wait 10 main_window_at "$MAIN_WID" 300 200 ||
  { echo "back at another place: $(xdotool getwindowgeometry "$MAIN_WID")" >&2; exit 1; }
state=$(xprop -id "$MAIN_WID" _NET_WM_STATE)
grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" || { echo "taskbar entry after showing again: $state" >&2; exit 1; }
echo "hidden with the cross and shown again from the tray"
