#!/usr/bin/env bash
# While the delete question of the input window is open, the tray menu offers no exit ("終了"
# is greyed: its key does nothing) and the question stays; SIGTERM then ends the program as its
# own exit does, with status 0, without deleting the note and without an icon left behind.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
source "$(dirname "$0")/../e2e_main/main_lib.sh"
e2e_pin_today
trap notes_stop EXIT

read -r year month day <<< "$E2E_TODAY"
notes_start "$1" "$2" $'[DISP]\nX=400\nY=100\n'
ARTIFACTS=$NOTES_ARTIFACTS
mkdir -p "$PROG_DIR/data"
note=$(printf '%s/data/%04d%02d%02d.dat' "$PROG_DIR" "$year" "$month" "$day")
printf '%s' '消さない予定,255,1,134' | iconv -f UTF-8 -t CP932 > "$note"
cp "$note" "$PROG_DIR/note.before"
notes_wait_geometry "$MAIN_WID" 400 100 15
xsession_wait 15 main_tray_icons_are "$PROG_PID" 1 || { echo "no tray icon" >&2; exit 1; }

notes_day_cell_centre "$year" "$month" "$day"
xdotool mousemove "$CX" "$CY" click 1
notes_wait_input_window 15
# "削除" covers (46, 87)-(88, 101) of the input window's 107 x 114 dialog units.
xsession_click_du "$INPUT_WID" 107 114 3 67 94
xsession_wait 10 main_windows_are "$PROG_PID" 3 || { echo "the delete question did not open" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/delete-question-open.png"

main_tray_icon_centre "$PROG_PID"
xdotool mousemove "$TX" "$TY" click 3
if xsession_wait 3 main_windows_are "$PROG_PID" 4; then
  xsession_screenshot "$ARTIFACTS/exit-greyed-during-question.png"
  xdotool key c
  # A greyed item takes no key: the menu and the question stay, and the program runs on.
  stays() { ! main_process_gone "$PROG_PID" && main_windows_are "$PROG_PID" 4; }
  xsession_wait 5 stays || { echo "the exit key did something while the question was open" >&2; exit 1; }
  xdotool key Escape
  xsession_wait 10 main_windows_are "$PROG_PID" 3 || { echo "the menu did not close" >&2; exit 1; }
fi  # (an XEmbed tray icon takes no click while the question is open: the question is modal)
cmp -s "$note" "$PROG_DIR/note.before" || { echo "the note changed" >&2; exit 1; }

kill -TERM "$PROG_PID"
main_wait_end "$PROG_PID" 15 || { echo "SIGTERM did not end the program during the question" >&2; exit 1; }
[ "$MAIN_STATUS" = 0 ] || { echo "SIGTERM during the question: status $MAIN_STATUS" >&2; cat "$PROG_DIR/stdout.log" >&2; exit 1; }
PROG_PID=
xsession_wait 5 main_host_icons_are 0 || { echo "an icon stayed in the notification area" >&2; exit 1; }
cmp -s "$note" "$PROG_DIR/note.before" || { echo "the note was deleted or changed" >&2; exit 1; }
[ "$(cat "$PROG_DIR/tessaly.ini")" = $'[DISP]\nX=400\nY=100' ] || { echo "the settings file was written" >&2; exit 1; }
echo "no exit while the question is open; SIGTERM ends the program and keeps the note"
