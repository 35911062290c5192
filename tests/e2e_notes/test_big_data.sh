#!/usr/bin/env bash
# A holiday list of a million lines and a note of ten megabytes on a real display: the holiday
# named in the list's last line marks its day (its tooltip names it) on the page shown at start
# and again after a step to the next month and back; today's note of 300,000 lines opens in the
# input window and, registered unchanged, is written back byte for byte; registered after one
# character typed at its start, the file is that character followed by the same bytes.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
programs_need convert
e2e_pin_today
trap 'notes_stop; rm -rf "${work:-}"' EXIT

read -r year month day <<< "$E2E_TODAY"
# The holiday goes on a day other than today, so that hovering it does not touch the note.
hday=$((day == 10 ? 11 : 10))
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-bigdata.XXXXXX")
# Rules of every kind for other months and remarks, then the one for the page shown.
awk -v m="$month" 'BEGIN {
  other = m % 12 + 1
  for (i = 1; i < 1000000; i++) {
    k = i % 4
    if (k == 0) printf "\213x\223\372%07d,D,%d,%d\r\n", i, other, i % 28 + 1
    else if (k == 1) printf "w%07d,W,%d,MO,%d\r\n", i, other, i % 5 + 1
    else if (k == 2) printf "y%07d,Y,%d,%d,%d\r\n", i, 2000 + i % 40, other, i % 28 + 1
    else printf "# remark %07d,-\r\n", i
  }
}' > "$work/holiday.csv"
printf 'last line,D,%d,%d\r\n' "$month" "$hday" >> "$work/holiday.csv"

notes_start "$1" "$2" $'[DISP]\nX=400\nY=100\n' "$work/holiday.csv"
notes_wait_geometry "$MAIN_WID" 400 100 15

# Today's note: 300,000 lines of double-byte text with an escaped comma, white, icon 134.
note=$(notes_day_file "$year" "$month" "$day")
mkdir -p "$(dirname "$note")"
awk 'BEGIN { for (i = 0; i < 300000; i++) printf "\211\357\213c %06d@@@<<[COMMA CHAR]>>@@@\r\n", i }' > "$work/note"
printf 'end,16777215,1,134' >> "$work/note"
cp "$work/note" "$note"
echo "holiday list $(wc -c < "$work/holiday.csv") bytes, note $(wc -c < "$note") bytes"

no_tooltip() { ! notes_tooltip > /dev/null; }
# Hovers the holiday's cell from a rest elsewhere and waits for its tooltip.
holiday_tooltip() {
  xdotool mousemove 5 5
  xsession_wait 30 no_tooltip || { echo "a tooltip stays shown" >&2; return 1; }
  notes_day_cell_centre "$year" "$month" "$hday"
  xdotool mousemove "$CX" "$CY"
  xsession_wait 120 notes_tooltip > /dev/null || { echo "no tooltip on day $hday" >&2; return 1; }
}
holiday_tooltip
xsession_screenshot "$NOTES_ARTIFACTS/big-list-start.png"

# A step to the next month and back (">" and "<" of the first page) reads the list twice more.
page_title() {  # a checksum of the first page's title
  xsession_screenshot "$work/title.png"
  xsession_geometry "$MAIN_WID"
  convert "$work/title.png" -crop "$((48 * GW / 177))x$((12 * GH / 211))+$((GX + 2 * GW / 177))+$((GY + 57 * GH / 211))" \
    +repage rgb:- | md5sum
}
title_is() { [ "$(page_title)" = "$1" ]; }
title_changed() { [ "$(page_title)" != "$1" ]; }
xdotool mousemove 5 5
shown=$(page_title)
xsession_click_du "$MAIN_WID" 177 211 0 63 78
xsession_wait 60 title_changed "$shown" || { echo "the page did not step on" >&2; exit 1; }
xsession_screenshot "$NOTES_ARTIFACTS/big-list-next-month.png"
xsession_click_du "$MAIN_WID" 177 211 0 51 78
xsession_wait 60 title_is "$shown" || { echo "the page did not step back" >&2; exit 1; }
holiday_tooltip
xsession_screenshot "$NOTES_ARTIFACTS/big-list-after-step.png"
echo "the last line's holiday marks day $hday at start and after a month step"

inode() { stat -c %i "$note"; }
replaced() { [ "$(inode)" != "$1" ]; }

xdotool mousemove 5 5
notes_day_cell_centre "$year" "$month" "$day"
xdotool mousemove "$CX" "$CY" click 1
notes_wait_input_window 30
xsession_screenshot "$NOTES_ARTIFACTS/big-note-open.png"

# "登録" at (1, 87)-(43, 101) of the input window: the file is replaced (a new inode) with the
# same bytes.
before=$(inode)
xsession_click_du "$INPUT_WID" 107 114 3 22 94
xsession_wait 60 replaced "$before" || { echo "registering did not write the note" >&2; exit 1; }
cmp "$work/note" "$note" || { echo "the unchanged note was not written back byte for byte" >&2; exit 1; }
echo "unchanged note written back byte for byte"

# One character typed at the very start of the field (Ctrl+Home), then "登録".
xsession_click_du "$INPUT_WID" 107 114 3 53 55
xdotool key --clearmodifiers ctrl+Home
xdotool type --delay 40 'X'
before=$(inode)
xsession_click_du "$INPUT_WID" 107 114 3 22 94
xsession_wait 60 replaced "$before" || { echo "registering the edit did not write the note" >&2; exit 1; }
{ printf 'X'; cat "$work/note"; } > "$work/expected"
cmp "$work/expected" "$note" || { echo "the edited note is not X and the same bytes" >&2; exit 1; }
xsession_screenshot "$NOTES_ARTIFACTS/big-note-edited.png"
echo "edited note written as shown"
