#!/usr/bin/env bash
# A file the import cannot read ends the real program with status 1 and the file's line of the
# fault on standard error, before any note is written: the notes of the program directory keep
# their bytes. So does a file that is not there, and an export or import without its file.
# Argument: the tessaly binary.
here=$(dirname "$0")
source "$here/cli_lib.sh"
cli_setup "$1"

dir=$(cli_prog_dir program)
cli_note "$dir" 20270110.dat 'kept' ',255,1,134'
before=$(cli_listing "$dir")

good='BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20270110\r\nSUMMARY:first\r\nEND:VEVENT\r\n'
# FILE CONTENT | LINE | WHAT THE MESSAGE SAYS
cases=(
  "no-colon.ics|${good}BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20270111\r\nSUMMARY Lunch\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n|11|could not find a property name"
  "bad-time.ics|${good}BEGIN:VEVENT\r\nDTSTART:20270111T2500\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n|9|DTSTART"
  "unended.ics|${good}BEGIN:VEVENT\r\nSUMMARY:never closed\r\n|9|ends inside BEGIN:VEVENT of line 8"
  "folded.ics|BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDESCRIPTION:a folded\r\n  line\r\n  here\r\nX\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n|7|X"
  "not-ics.txt|Shopping list\r\nmilk\r\n|1|outside a calendar"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name content line says <<<"$case"
  printf "$content" > "$CLI_TMP/$name"
  cli_run "$dir" --import-ics "$CLI_TMP/$name"
  [ "$STATUS" = 1 ] || cli_fail "$name: status $STATUS, expected 1"
  [[ "$ERR" == "tessaly: $CLI_TMP/$name:$line: "*"$says"* ]] && [ "$(grep -c . <<<"$ERR")" = 1 ] ||
    cli_fail "$name: expected the fault at line $line, saying '$says'"
  [ -z "$OUT" ] || cli_fail "$name: printed an import report"
  [ "$(cli_listing "$dir")" = "$before" ] || cli_fail "$name: a note file changed"
done

cli_run "$dir" --import-ics "$CLI_TMP/missing.ics"
[ "$STATUS" = 1 ] && [[ "$ERR" == "tessaly: cannot read $CLI_TMP/missing.ics: No such file or directory" ]] ||
  cli_fail "a missing file"
for option in --import-ics --export-ics; do
  cli_run "$dir" "$option"
  [ "$STATUS" = 1 ] && [[ "$ERR" == "Usage: tessaly"* ]] && [ -z "$OUT" ] || cli_fail "$option without its file"
done
cli_run "$dir" --export-ics "$CLI_TMP/no-such-folder/notes.ics"
[ "$STATUS" = 1 ] && [[ "$ERR" == "tessaly: cannot write $CLI_TMP/no-such-folder/notes.ics: "* ]] ||
  cli_fail "an export into a folder that is not there"
[ "$(cli_listing "$dir")" = "$before" ] || cli_fail "a note file changed"
echo "broken files, missing files and missing arguments ended with status 1 and their line, writing nothing"
