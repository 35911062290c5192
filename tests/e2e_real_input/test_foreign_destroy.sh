#!/usr/bin/env bash
# Another X client destroys the main window (XDestroyWindow, as `xdotool windowclose` sends it),
# under the window manager TESSALY_WM names, while the window stands alone, while the note editor
# it owns is open and while it is hidden (× button): the program does not live on without its
# window but ends as after a lost display, with status 1 and a line on standard error, and leaves
# no window and no tray icon behind.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"
source "$(dirname "$0")/../e2e_main/main_lib.sh"
e2e_pin_today
fail() { echo "$*" >&2; exit 1; }

INI="[DISP]"$'\n'"X=300"$'\n'"Y=150"$'\n'"ALPHA=255"$'\n'
real_start_at "$1" "$2" 300 150
shot() { echo "$ARTIFACTS/foreign-destroy-$WM-$1.png"; }
read -r year month day <<< "$E2E_TODAY"
real_rects "$year" "$month"

# open_alone: nothing more; open_editor: the note editor of today, opened by a click on its cell.
open_alone() { :; }
open_editor() {
  local known
  known=$(known_windows)
  real_click 102 "day0.$day" "$MAIN_WID"
  tray_wait_new_window "$PROG_PID" 20 $known || fail "editor: the note editor did not open"
}

# open_hidden: the main window hidden with its × button, as the tray icon would bring it back.
open_hidden() {
  real_click 102 1012 "$MAIN_WID"
  xsession_wait 10 gone "$MAIN_WID" || fail "hidden: the × button did not hide the main window"
}

started=1  # the first program runs already
for situation in alone editor hidden; do
  if [ "$started" = 0 ]; then
    tray_prog_dir "$INI"
    tray_launch
    xsession_wait 10 tray_window_at "$MAIN_WID" 300 150 || fail "$situation: the window did not open at its place"
  fi
  "open_$situation"
  xsession_screenshot "$(shot "$situation-before")"
  xdotool windowclose "$MAIN_WID"
  main_wait_end "$PROG_PID" 20 || {
    xsession_screenshot "$(shot "$situation-lives-on")"
    fail "$situation: the program lives on after its main window was destroyed"
  }
  [ "$MAIN_STATUS" = 1 ] || fail "$situation: the program ended with status $MAIN_STATUS, not 1"
  grep -q "main window was destroyed by another X client" "$PROG_DIR/stdout.log" ||
    fail "$situation: nothing on standard error: $(cat "$PROG_DIR/stdout.log")"
  xsession_wait 10 main_host_icons_are 0 || fail "$situation: a tray icon stayed behind"
  [ -z "$(xdotool search --pid "$PROG_PID" 2>/dev/null)" ] || fail "$situation: a window stayed behind"
  xsession_screenshot "$(shot "$situation-after")"
  PROG_PID= started=0
  echo "$situation: the program ended with status 1 and said why"
done
echo "a main window destroyed by another client ends the program as a lost display does"
