#!/usr/bin/env bash
# The iCalendar commands beside a running gadget: the export, which only reads, works while the
# gadget runs; the import refuses with a message and status 1 and writes nothing, because a note
# open in the gadget's editor would be saved over what it adds; neither shows a window. Once the
# gadget has ended the import works, leaves no lock behind, and the gadget started again shows
# the imported note's mark in its colour on its day.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
trap notes_stop EXIT
bin=$1
artifacts=$2

# The gadget runs with its clock pinned to today's noon; the commands are the program itself,
# beside it in the same program directory (the same notes, the same lock).
e2e_setup "$bin" "$artifacts"
e2e_pin_today
read -r year month _ <<<"$E2E_TODAY"
# Fully opaque, so that a compositing window manager shows the note's colour as it is.
e2e_prog_dir $'[DISP]\r\nALPHA=255\r\n'
cp "$bin" "$PROG_DIR/tessaly-cli"
mkdir -p "$PROG_DIR/data"
printf 'kept,16777215,1,129' > "$PROG_DIR/data/$(printf '%04d%02d10' "$year" "$month").dat"
e2e_launch
notes_wait_big_window "" 15 || { echo "the main window did not appear" >&2; exit 1; }
MAIN_WID=$BIG_WID
windows() { xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null | sort | tr '\n' ' '; }
shown=$(windows)

run() {  # ARGS...: sets STATUS, OUT, ERR
  STATUS=0
  (cd "$PROG_DIR" && exec env -u DISPLAY timeout 60 ./tessaly-cli "$@") >"$XSESSION_DIR/out" 2>"$XSESSION_DIR/err" || STATUS=$?
  OUT=$(cat "$XSESSION_DIR/out") ERR=$(cat "$XSESSION_DIR/err")
  printf '== %s\nstatus %s\n%s\n%s\n' "$*" "$STATUS" "$OUT" "$ERR" >> "$artifacts/ics-beside-gadget.log"
}
fail() { echo "$1: status $STATUS, stdout '$OUT', stderr '$ERR'" >&2; exit 1; }

run --export-ics "$XSESSION_DIR/out.ics"
[ "$STATUS" = 0 ] && [ -z "$ERR" ] || fail "the export beside the gadget"
grep -q "^DTSTART;VALUE=DATE:$(printf '%04d%02d10' "$year" "$month")"$'\r$' "$XSESSION_DIR/out.ics" ||
  fail "the export lacks the gadget's note"

day=$(printf '%04d%02d14' "$year" "$month")
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nDTSTART;VALUE=DATE:%s\r\nSUMMARY:imported\r\nX-TESSALY-COLOR:#FF00FF\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  "$day" > "$XSESSION_DIR/in.ics"
before=$(cd "$PROG_DIR/data" && find . -type f | sort | xargs sha256sum)
run --import-ics "$XSESSION_DIR/in.ics"
[ "$STATUS" = 1 ] && [[ "$ERR" == "tessaly-cli: cannot import while the gadget runs"* ]] && [ -z "$OUT" ] ||
  fail "the import beside the gadget"
[ "$(cd "$PROG_DIR/data" && find . -type f | sort | xargs sha256sum)" = "$before" ] || fail "the refused import wrote"
[ "$(windows)" = "$shown" ] || { echo "the gadget's windows changed: '$shown' became '$(windows)'" >&2; exit 1; }
kill -0 "$PROG_PID" || { echo "the gadget ended" >&2; exit 1; }

e2e_stop_program
run --import-ics "$XSESSION_DIR/in.ics"
[ "$STATUS" = 0 ] && [ -z "$ERR" ] || fail "the import after the gadget ended"
[ "$(cat "$PROG_DIR/data/$day.dat")" = "imported,16711935,1,129" ] || fail "the imported note holds '$(cat "$PROG_DIR/data/$day.dat")'"

# The import's lock went with it: the gadget starts again with no "already running" box.
e2e_launch
notes_wait_big_window "" 15 || { echo "the main window did not appear after the import" >&2; exit 1; }
MAIN_WID=$BIG_WID
! notes_other_window 2 || { echo "a message box appeared at the start after the import" >&2; exit 1; }
magenta() {  # DAY: the pixels of the note's colour in that day's cell of the screenshot
  notes_day_cell_centre "$year" "$month" "$1"
  convert "$XSESSION_DIR/shot.png" -crop "${CW}x${CH}+$((CX - CW / 2))+$((CY - CH / 2))" +repage txt:- | grep -c '#FF00FF' || true
}
marked() {
  xsession_screenshot "$XSESSION_DIR/shot.png"
  [ "$(magenta 14)" -gt 3 ]
}
xsession_wait 15 marked || { cp "$XSESSION_DIR/shot.png" "$artifacts/ics-beside-gadget.png"; echo "the 14th shows no mark in the note's colour" >&2; exit 1; }
cp "$XSESSION_DIR/shot.png" "$artifacts/ics-beside-gadget.png"
[ "$(magenta 13)" = 0 ] || { echo "the 13th shows the note's colour too" >&2; exit 1; }
echo "export beside the gadget, import refused beside it and done after it, its note shown"
