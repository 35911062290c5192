#!/usr/bin/env bash
# Without holiday.csv the program reports the missing file once for every month page it builds
# while opening (both pages, built when they are set up, by the layout and for the months: six
# times), then maps its main window with the calendar in place.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"
trap main_teardown EXIT

main_prog_dir "" no-holidays
main_start_copy
PROG_PID=$PID

boxes=0
main_window=
for i in $(seq 1 20); do
  xsession_wait 30 bash -c "source '$main_here/tests/e2e_main/main_lib.sh'; [ -n \"\$(main_visible_windows $PROG_PID)\" ]" ||
    { echo "nothing shown after $boxes messages" >&2; exit 1; }
  id=$(main_visible_windows "$PROG_PID" | head -n 1)
  if xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
    main_window=$id  # the main window has no taskbar entry; the message boxes have one
    break
  fi
  boxes=$((boxes + 1))
  [ "$boxes" = 1 ] && xsession_screenshot "$ARTIFACTS/holiday-missing-message.png"
  main_answer_box "$PROG_PID"
  xsession_wait 10 bash -c "! xdotool search --onlyvisible --pid $PROG_PID 2>/dev/null | grep -qx '$id'" ||
    { echo "message $boxes did not close" >&2; exit 1; }
done
[ -n "$main_window" ] || { echo "the main window did not appear" >&2; exit 1; }
[ "$boxes" = 6 ] || { echo "$boxes messages about the missing holiday list, expected 6" >&2; exit 1; }
sleep 0.5
xsession_screenshot "$ARTIFACTS/holiday-missing-window.png"
main_process_gone "$PROG_PID" && { echo "the program ended" >&2; exit 1; }
echo "missing holiday list reported once per page build, then the window opened"
