#!/usr/bin/env bash
# The close message (Alt+F4 through the window manager) and the tray menu's exit command both end
# the program, take its tray icon away and write no settings file.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"
trap main_teardown EXIT

check_ended() {  # WHAT
  xsession_wait 15 main_process_gone "$PROG_PID" || { echo "$1: the program still runs" >&2; exit 1; }
  [ ! -e "$PROG_DIR/tessaly.ini" ] || { echo "$1: a settings file was written" >&2; exit 1; }
  [ "$(main_tray_icons "$PROG_PID")" = 0 ] || { echo "$1: the tray icon stayed" >&2; exit 1; }
}

main_prog_dir
main_launch
xsession_wait 15 main_tray_icons_are "$PROG_PID" 1 || { echo "no tray icon" >&2; exit 1; }
xdotool windowactivate --sync "$MAIN_WID" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
check_ended "close message"

main_prog_dir
main_launch
xsession_wait 15 main_tray_icons_are "$PROG_PID" 1 || { echo "no tray icon" >&2; exit 1; }
main_tray_icon_centre "$PROG_PID"
xdotool mousemove "$TX" "$TY" click 3
xsession_wait 10 main_windows_are "$PROG_PID" 2 || { echo "the tray menu did not open" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/tray-menu.png"
xdotool key c
check_ended "exit command"
echo "close message and exit command end the program alike"
