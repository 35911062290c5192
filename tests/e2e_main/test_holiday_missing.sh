#!/usr/bin/env bash
# Without holiday.csv the program reports the missing file once for every month page it builds:
# twice while opening (each page is built once), then maps its main window with the calendar in
# place; each navigation step builds both pages again and reports it twice more.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"

# The face of the "<" button (du (49, 72)-(59, 84), which the test never clicks) shows the pointer
# over it: the main window answers the pointer only once it runs no message box and has done
# what was queued before the move, so a box still to come would have come first. The same point
# of ">>" (du (73, 72)-(83, 84), never clicked or hovered either) shows the colour of a button
# without the pointer, whatever a compositor makes of the window's colours.
sentinel_shot="$ARTIFACTS/holiday-missing-sentinel.png"
sentinel_lit() {
  local lit plain
  xsession_screenshot "$sentinel_shot"
  main_du_point 51 82 || return 2
  lit=$(main_pixel "$sentinel_shot" "$PX" "$PY")
  main_du_point 75 82 || return 2
  plain=$(main_pixel "$sentinel_shot" "$PX" "$PY")
  [ "$lit" != "$plain" ]
}
sentinel_dark() { local rc=0; sentinel_lit || rc=$?; [ "$rc" = 1 ]; }
# A tooltip (the pointer rests on a button) is no message.
is_tooltip() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP; }
# True when a window of the program other than the main window (MAIN) and its tooltips is shown.
box_shown() {
  local id
  for id in $(main_visible_windows "$PROG_PID"); do
    [ "$id" = "$1" ] || is_tooltip "$id" || return 0
  done
  return 1
}
# True when a box is shown or the sentinel is as asked (sentinel_lit or sentinel_dark).
box_or_sentinel() { box_shown "$1" || "$2"; }

# Answers the program's messages until its main window is the only window shown and has taken the
# pointer after them; sets BOXES to how many there were and MAIN_WINDOW to the main window.
answer_messages() {
  local i id box main
  BOXES=0 MAIN_WINDOW=
  for i in $(seq 1 200); do
    xsession_wait 30 bash -c "source '$main_here/tests/e2e_main/main_lib.sh'; [ -n \"\$(main_visible_windows $PROG_PID)\" ]" ||
      { echo "nothing shown after $BOXES messages" >&2; exit 1; }
    # The main window has no taskbar entry; the message boxes have one.
    box= main=
    for id in $(main_visible_windows "$PROG_PID"); do
      if is_tooltip "$id"; then
        continue
      elif xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
        main=$id
      else
        box=$id
      fi
    done
    if [ -z "$box" ]; then
      [ -n "$main" ] || continue
      # The pointer off the sentinel, then over it; a box that comes meanwhile is answered like
      # the others.
      MAIN_WID=$main
      main_du_point 120 42
      xdotool mousemove "$PX" "$PY"
      xsession_wait 30 box_or_sentinel "$main" sentinel_dark || { echo "the sentinel stays lit (see $sentinel_shot)" >&2; exit 1; }
      box_shown "$main" && continue
      main_du_point 54 78
      xdotool mousemove "$PX" "$PY"
      xsession_wait 30 box_or_sentinel "$main" sentinel_lit || { echo "the sentinel does not light (see $sentinel_shot)" >&2; exit 1; }
      box_shown "$main" && continue
      MAIN_WINDOW=$main
      return 0
    fi
    BOXES=$((BOXES + 1))
    [ "$BOXES" != 1 ] || xsession_screenshot "$ARTIFACTS/holiday-missing-message.png"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return 2>/dev/null || true
    xsession_wait 10 bash -c "! xdotool search --onlyvisible --pid $PROG_PID 2>/dev/null | grep -qx '$box'" ||
      { echo "message $BOXES did not close" >&2; exit 1; }
  done
  echo "the messages did not end" >&2
  exit 1
}

main_prog_dir "" no-holidays
main_start_copy
PROG_PID=$PID
answer_messages
[ -n "$MAIN_WINDOW" ] || { echo "the main window did not appear" >&2; exit 1; }
[ "$BOXES" = 2 ] || { echo "$BOXES messages about the missing holiday list at start, expected 2" >&2; exit 1; }
MAIN_WID=$MAIN_WINDOW
xsession_screenshot "$ARTIFACTS/holiday-missing-window.png"

# ">" (a month on) and "<<" (a year back): two messages each.
for button in "66 78" "42 78"; do
  main_du_point $button
  xdotool mousemove "$PX" "$PY" click 1
  answer_messages
  [ "$BOXES" = 2 ] || { echo "$BOXES messages after the navigation button at $button, expected 2" >&2; exit 1; }
done
main_process_gone "$PROG_PID" && { echo "the program ended" >&2; exit 1; }
echo "missing holiday list reported once per page build: twice at start, twice per navigation step"
