#!/usr/bin/env bash
# The program, under a Japanese name, in a directory with a Japanese name (UTF-8 on disk) and
# without a holiday list: the message names the path as it reads on disk, the message box's
# title is the program's name, and a note registered through the input window is saved in that
# directory.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
here=$(dirname "$0")
source "$here/../e2e_main/main_lib.sh"
source "$here/notes_lib.sh"
e2e_pin_today
main_setup "$1" "$2"
NOTES_ARTIFACTS=$ARTIFACTS

main_prog_dir "" no-holidays
base=$PROG_DIR
PROG_DIR="$base/予定"
mkdir "$PROG_DIR"
mv "$base/tessaly" "$PROG_DIR/予定表"
(cd "$PROG_DIR" && exec ./予定表) >> "$base/stdout.log" 2>&1 &
PROG_PID=$!
E2E_PIDS+=("$PROG_PID")

# The first window is the message about the missing holiday list.
xsession_wait 30 bash -c "source '$main_here/tests/e2e_main/main_lib.sh'; [ -n \"\$(main_visible_windows $PROG_PID)\" ]" ||
  { echo "nothing shown" >&2; exit 1; }
box=$(main_visible_windows "$PROG_PID" | head -n 1)
xsession_screenshot "$ARTIFACTS/japanese-directory-message.png"
copied=$(notes_copied_text "$box") || { echo "the message box gave no text" >&2; exit 1; }
printf '%s\n' "$copied" > "$ARTIFACTS/japanese-directory-message.txt"
grep -qxF "休日定義ファイル[$PROG_DIR/holiday.csv]が存在しません。" <<<"$copied" ||
  { echo "the message does not name the path as it is: $copied" >&2; exit 1; }
grep -qxF "予定表" <<<"$copied" || { echo "the title is not the program's name: $copied" >&2; exit 1; }

# Every page build of the start asks once; then the main window (without a taskbar entry) opens.
MAIN_WID=
for i in $(seq 1 20); do
  xsession_wait 30 bash -c "source '$main_here/tests/e2e_main/main_lib.sh'; [ -n \"\$(main_visible_windows $PROG_PID)\" ]" ||
    { echo "nothing shown" >&2; exit 1; }
  id=$(main_visible_windows "$PROG_PID" | head -n 1)
  if xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
    MAIN_WID=$id
    break
  fi
  main_answer_box "$PROG_PID"
  xsession_wait 10 bash -c "! xdotool search --onlyvisible --pid $PROG_PID 2>/dev/null | grep -qx '$id'" ||
    { echo "a message did not close" >&2; exit 1; }
done
[ -n "$MAIN_WID" ] || { echo "the main window did not appear" >&2; exit 1; }

# A note registered for today lands in the Japanese-named directory.
read -r year month day <<< "$E2E_TODAY"
notes_day_cell_centre "$year" "$month" "$day"
xdotool mousemove "$CX" "$CY" click 1
notes_wait_input_window 15
xsession_click_du "$INPUT_WID" 107 114 3 53 55
xdotool type --delay 40 'memo'
xsession_click_du "$INPUT_WID" 107 114 3 22 94
notes_wait_bytes "$(notes_day_file "$year" "$month" "$day")" 'memo,16777215,1,129' 15
xsession_screenshot "$ARTIFACTS/japanese-directory-note.png"
echo "the path of a Japanese-named directory is shown as it is, and notes are saved there"
