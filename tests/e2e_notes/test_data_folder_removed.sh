#!/usr/bin/env bash
# The data folder removed while the program runs: the next "登録" makes it again and writes the
# note. When the folder cannot be made (a file stands in its way), "登録" says so in one message
# box per attempt, marks nothing and keeps the typed text, which the next attempt saves once the
# way is free.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
e2e_pin_today

notes_start_at "$1" "$2" 400 100
read -r year month day <<< "$E2E_TODAY"
[ -d "$PROG_DIR/data" ] || { echo "no data folder after the start" >&2; exit 1; }

# The input window is 107 x 114 dialog units inside a 3-pixel frame: the edit field covers
# (1, 26)-(106, 85), "登録" (1, 87)-(43, 101).
register() { xsession_click_du "$INPUT_WID" 107 114 3 22 94; }
type_note() {
  xsession_click_du "$INPUT_WID" 107 114 3 53 55
  xdotool type --delay 40 "$1"
}
day_file() { printf '%s/data/%04d%02d%02d.dat' "$PROG_DIR" "$year" "$month" "$1"; }

# 1. The folder goes while the input window is open; registering makes it again.
notes_day_cell_centre "$year" "$month" "$day"
xdotool mousemove "$CX" "$CY" click 1
notes_wait_input_window 15
rm -rf "$PROG_DIR/data"
type_note 'first'
register
notes_wait_bytes "$(day_file "$day")" 'first,16777215,1,129' 15
echo "the removed data folder was made again and the note written"

# 2. A file where the folder should be: the save fails and says so.
other=$((day == 1 ? 2 : 1))
notes_day_cell_centre "$year" "$month" "$other"
cell_x=$CX cell_y=$CY cell_w=$CW cell_h=$CH
xdotool mousemove "$cell_x" "$cell_y" click 1
rm -rf "$PROG_DIR/data"
printf 'in the way' > "$PROG_DIR/data"
type_note 'kept'
register
notes_other_window 15 || { echo "no message about the failed save" >&2; exit 1; }
box=$BOX_WID
xsession_screenshot "$NOTES_ARTIFACTS/save-failed-message.png"
copied=$(notes_copied_text "$box") || { echo "the message box gave no text" >&2; exit 1; }
expected_message="予定を登録できません。予定ファイル[$(day_file "$other")]に書き込めません。"
grep -qxF "$expected_message" <<<"$copied" || { echo "unexpected message: $copied" >&2; exit 1; }
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
xsession_wait 10 bash -c "! xdotool search --onlyvisible --pid $PROG_PID 2>/dev/null | grep -qx '$box'" ||
  { echo "the message box did not close" >&2; exit 1; }
# One box per attempt: no second one follows the first.
for i in $(seq 1 10); do
  if notes_other_window 0; then echo "a second message box appeared" >&2; exit 1; fi
  sleep 0.1
done
[ ! -e "$(day_file "$other")" ] || { echo "a day file appeared although the save failed" >&2; exit 1; }

# The cell is not marked (the note mark would turn the upper half of the cell white).
area_x=$((cell_x - cell_w / 2 + 2)) area_y=$((cell_y - cell_h / 2 + 2)) area_w=$((cell_w - 4)) area_h=$((cell_h - 4))
shot="$NOTES_ARTIFACTS/save-failed-cell.png"
xsession_screenshot "$shot"
white=$(notes_white_pixels "$shot" $area_x $area_y $area_w $area_h)
[ "$white" -lt $((area_w * area_h / 10)) ] || { echo "the cell was marked although nothing was saved" >&2; exit 1; }

# 3. The way free again, the next "登録" saves the text the window kept.
rm -f "$PROG_DIR/data"
register
notes_wait_bytes "$(day_file "$other")" 'kept,16777215,1,129' 15
echo "a failed save was reported once, kept the text and marked nothing; the next one saved it"
