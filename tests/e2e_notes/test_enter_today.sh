#!/usr/bin/env bash
# Enter in the main window before any day was clicked opens the input window at today, beside
# the main window as a click on today's cell would; a note typed there and registered lands in
# today's day file.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
e2e_pin_today

notes_start_at "$1" "$2" 400 100
read -r year month day <<< "$E2E_TODAY"

xdotool windowactivate --sync "$MAIN_WID" 2>/dev/null || true
xdotool key --clearmodifiers Return
notes_wait_input_window 15
xsession_geometry "$INPUT_WID"
input_w=$GW
notes_wait_geometry "$INPUT_WID" $((400 - input_w)) 100 5
xsession_screenshot "$NOTES_ARTIFACTS/enter-today.png"

# The edit field covers (1, 26)-(106, 85) of the 107 x 114 dialog units, "登録" (1, 87)-(43, 101).
xsession_click_du "$INPUT_WID" 107 114 3 53 55
xdotool type --delay 40 'enter'
xsession_click_du "$INPUT_WID" 107 114 3 22 94
notes_wait_bytes "$(notes_day_file "$year" "$month" "$day")" 'enter,16777215,1,129' 15
echo "Enter before any day opened today's note"
