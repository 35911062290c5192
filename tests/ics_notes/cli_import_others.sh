#!/usr/bin/env bash
# The real program imports, without a display, a file written as other calendars write them
# (other_programs.ics: two calendars; all-day, timed with TZID and its VTIMEZONE, UTC and floating
# events; a yearly rule and a weekly one; escaped commas, a Japanese title, a folded description,
# an empty property, an alarm, an emoji and a to-do) in the machine's zone Asia/Tokyo. Each note
# file is checked byte for byte: an existing note is added to after CR LF, one that is not a
# record the program writes is left alone, other notes keep their bytes, and an import run
# again adds nothing. Argument: the tessaly binary.
here=$(dirname "$0")
source "$here/cli_lib.sh"
cli_setup "$1"
E='@@@<<[COMMA CHAR]>>@@@'
ics=$CLI_TMP/others.ics
cp "$here/other_programs.ics" "$ics"

dir=$(cli_prog_dir program)
cli_note "$dir" 20270128.dat 'Buy flowers' ',255,1,134'
cli_note "$dir" 20270126.dat 'memo with a line end after its record' $',0,1,129\r\n'
cli_note "$dir" 20270101.dat '元日' ',255,1,134'

crlf=$'\r\n'
declare -A want=(
  [20270101.dat]="$(printf '元日' | iconv -t CP932),255,1,134"
  [20270115.dat]='Holiday trip,16777215,1,129'
  [20270121.dat]="Call with New York${crlf}Dial-in: 555-0100$E code 42,16777215,1,129"
  [20270126.dat]="memo with a line end after its record,0,1,129$crlf"
  [20270128.dat]="Buy flowers${crlf}Dinner${crlf}A long description that another calendar folded at seventy-five octets$E as the standard asks$E across three lines of the file so that the reader must join them.,255,1,134"
  [yearly/0303.dat]="$(printf '母の誕生日' | iconv -t CP932),16777215,1,129"
)
check_files() {  # WHEN
  local name got
  for name in "${!want[@]}"; do
    got=$(cat "$dir/data/$name" 2>/dev/null; printf x)
    [ "$got" = "${want[$name]}x" ] || cli_fail "$1: data/$name holds '$(cat -A "$dir/data/$name" 2>&1)'"
  done
  local files
  files=$(cd "$dir/data" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
  [ "$files" = "20270101.dat 20270115.dat 20270121.dat 20270126.dat 20270128.dat yearly/0303.dat " ] ||
    cli_fail "$1: the note files are $files"
}

skips=$(printf '%s\n' \
  "$ics:68: skipped (repeats other than every year on its day): Weekly review" \
  "$ics:92: skipped (text that code page 932 cannot hold): Party 🎉" \
  "$ics:98: skipped (not an event): VTODO" \
  "$ics:53: skipped (the day's note file is not one the program writes; it is left as it is): Release, phase 2")
report=$(printf '%s\n' "$skips" "Imported from $ics:" \
  "  new notes        3 (1 yearly)" \
  "  added to a note  1" \
  "  already there    0" \
  "  skipped          4")

cli_run "$dir" --import-ics "$ics"
[ "$STATUS" = 0 ] && [ -z "$ERR" ] || cli_fail "the import failed"
[ "$OUT" = "$report" ] || cli_fail "the import reported otherwise"
check_files "after the import"

cli_run "$dir" --import-ics "$ics"
[ "$STATUS" = 0 ] && [ -z "$ERR" ] || cli_fail "the second import failed"
grep -q '^  new notes        0 (0 yearly)$' <<<"$OUT" && grep -q '^  added to a note  0$' <<<"$OUT" &&
  grep -q '^  already there    4$' <<<"$OUT" || cli_fail "the second import added something"
check_files "after the same import again"
echo "the events of other calendars became notes on their local days, and nothing was lost"
