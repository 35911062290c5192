#!/usr/bin/env bash
# A click on today's cell opens the input window beside the main window; a note typed there and
# registered lands in today's day file byte for byte, and the cell shows the note mark.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
e2e_pin_today

# The main window away from the screen's edges, so the input window opens left of it.
notes_start_at "$1" "$2" 400 100

read -r year month day <<< "$E2E_TODAY"
notes_day_cell_centre "$year" "$month" "$day"
# A part of the cell well inside its edges.
area_x=$((CX - CW / 2 + 2)) area_y=$((CY - CH / 2 + 2)) area_w=$((CW - 4)) area_h=$((CH - 4))
area_pixels=$((area_w * area_h))
xsession_screenshot "$NOTES_ARTIFACTS/notes-before.png"
before=$(notes_white_pixels "$NOTES_ARTIFACTS/notes-before.png" $area_x $area_y $area_w $area_h)
[ "$before" -lt $((area_pixels / 10)) ] || { echo "the cell is white before any note: $before" >&2; exit 1; }
xdotool mousemove "$CX" "$CY" click 1
notes_wait_input_window 15

# Placed with its right edge on the main window's left edge, level with its top.
xsession_geometry "$INPUT_WID"
input_w=$GW
notes_wait_geometry "$INPUT_WID" $((400 - input_w)) 100 5

# The input window is 107 x 114 dialog units inside a 3-pixel frame: the edit field covers
# (1, 26)-(106, 85), "登録" (1, 87)-(43, 101).
xsession_click_du "$INPUT_WID" 107 114 3 53 55
xdotool type --delay 40 'a,b'
xdotool key Return
xdotool type --delay 40 'c'
xsession_click_du "$INPUT_WID" 107 114 3 22 94

notes_wait_bytes "$(notes_day_file "$year" "$month" "$day")" 'a@@@<<[COMMA CHAR]>>@@@b\r\nc,16777215,1,129' 15

# The note mark (white by default) covers the upper half of the cell and a wedge below it.
shot="$NOTES_ARTIFACTS/notes-registered.png"
white=0
for i in $(seq 1 40); do
  xsession_screenshot "$shot"
  white=$(notes_white_pixels "$shot" $area_x $area_y $area_w $area_h)
  [ "$white" -ge $((area_pixels * 3 / 10)) ] && break
  sleep 0.1
done
if [ "$white" -lt $((area_pixels * 3 / 10)) ]; then
  echo "no note mark on the cell: $white white pixels of $area_pixels (see $shot)" >&2
  exit 1
fi
echo "note registered and marked"
