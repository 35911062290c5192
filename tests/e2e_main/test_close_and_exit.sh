#!/usr/bin/env bash
# The close message (Alt+F4 through the window manager), the tray menu's exit command and the
# signals SIGTERM, SIGINT and SIGHUP all end the program alike: its icon leaves the notification
# area, it ends with status 0 and it writes no settings file.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"

start() {
  main_prog_dir
  main_launch
  xsession_wait 15 main_tray_icons_are "$PROG_PID" 1 || { echo "no tray icon" >&2; exit 1; }
  [ "$(main_host_icons)" = 1 ] || { echo "the notification area does not hold one icon" >&2; exit 1; }
}

check_ended() {  # WHAT
  main_wait_end "$PROG_PID" 15 || { echo "$1: the program still runs" >&2; exit 1; }
  [ "$MAIN_STATUS" = 0 ] || { echo "$1: the program ended with status $MAIN_STATUS" >&2; exit 1; }
  xsession_wait 5 main_host_icons_are 0 || { echo "$1: an icon stayed in the notification area" >&2; exit 1; }
  [ ! -e "$PROG_DIR/tessaly.ini" ] || { echo "$1: a settings file was written" >&2; exit 1; }
  PROG_PID=
}

# The key goes to the active window: the main window is made active first (a loaded machine
# may need more than one request), so that Alt+F4 closes nothing else.
main_active() {
  xdotool windowactivate "$MAIN_WID" 2>/dev/null || true
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN_WID" ]
}

start
xsession_wait 15 main_active || { echo "the main window does not become active" >&2; exit 1; }
xdotool key --clearmodifiers alt+F4
check_ended "close message"

start
main_tray_icon_centre "$PROG_PID"
xdotool mousemove "$TX" "$TY" click 3
xsession_wait 10 main_windows_are "$PROG_PID" 2 || { echo "the tray menu did not open" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/tray-menu.png"
xdotool key c
check_ended "exit command"

for signal in TERM INT HUP; do
  start
  kill -s "$signal" "$PROG_PID"
  check_ended "SIG$signal"
done
echo "close message, exit command and signals end the program alike"
