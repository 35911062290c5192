#!/usr/bin/env bash
# With the main window at the screen's left edge, a day click opens the input window at x = 0,
# level with the main window's top, overlapping it rather than leaving the screen.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
e2e_pin_today

notes_start_at "$1" "$2" 0 60

read -r year month day <<< "$E2E_TODAY"
notes_day_cell_centre "$year" "$month" "$day"
xdotool mousemove "$CX" "$CY" click 1
notes_wait_input_window 15
notes_wait_geometry "$INPUT_WID" 0 60 5
xsession_screenshot "$NOTES_ARTIFACTS/notes-left-edge.png"
echo "input window at the left edge"
