#!/usr/bin/env bash
# The real program exports the notes of a program directory without a display, a second reader
# (python3-icalendar) finds the expected events in the file, and an import into an empty program
# directory gives back every note file byte for byte. The export only reads: it takes no lock and
# writes nothing but its file. Argument: the tessaly binary.
here=$(dirname "$0")
source "$here/cli_lib.sh"
cli_setup "$1"
E='@@@<<[COMMA CHAR]>>@@@'
long='長い予定の本文は七十五バイトを越えると折り返されるが、文字の途中では切れない。もう一行分の長さ'

src=$(cli_prog_dir source)
cli_note "$src" 20270110.dat "a${E}b"$'\r\nc' ',255,1,134'
cli_note "$src" 20270111.dat $'日本語のメモ、表とソ\r\n二行目' ',65280,1,148'
cli_note "$src" 20270112.dat '' ',16777215,1,129'
cli_note "$src" 19991231.dat $'old\r\n\r\n' ',0,1,135'
cli_note "$src" 20270113.dat 'icon' ",8421504,0,C:\\icons\\a${E}b.ico"
cli_note "$src" 20270114.dat "$long" ',12632256,1,137'
cli_note "$src" 20270115.dat $'ends in blanks \t\r\nhere too  ' ',16777215,1,129'
cli_note "$src" yearly/0229.dat 'leap' ',8421504,1,140'
cli_note "$src" yearly/1231.dat '誕生日' ',16711935,1,135'
printf 'not a note' > "$src/data/notes.txt"
before=$(cli_listing "$src")

cli_run "$src" --export-ics "$CLI_TMP/notes.ics"
[ "$STATUS" = 0 ] && [ -z "$ERR" ] || cli_fail "the export failed"
[ "$OUT" = "Exported 7 dated notes and 2 yearly notes to $CLI_TMP/notes.ics." ] || cli_fail "the export said otherwise"
[ "$(cli_listing "$src")" = "$before" ] || cli_fail "the export changed the program directory"
[ ! -e "$TESSALY_INSTANCE_DIR" ] || cli_fail "the export took the single-instance lock"
# The file gathers every note: made new, it is the user's alone; made before, it keeps its mode.
[ "$(stat -c %a "$CLI_TMP/notes.ics")" = 600 ] || cli_fail "a new export has mode $(stat -c %a "$CLI_TMP/notes.ics")"
: > "$CLI_TMP/shared.ics"
chmod 644 "$CLI_TMP/shared.ics"
cli_run "$src" --export-ics "$CLI_TMP/shared.ics"
[ "$STATUS" = 0 ] && [ "$(stat -c %a "$CLI_TMP/shared.ics")" = 644 ] && cmp -s "$CLI_TMP/shared.ics" "$CLI_TMP/notes.ics" ||
  cli_fail "an export over an existing file"

tab=$'\t'
expected=$(cat <<EOF2
day-19991231@tessaly | date 1999-12-31 | - | old | old\n\n | #000000 | 135 | -
day-20270110@tessaly | date 2027-01-10 | - | a,b | a,b\nc | #FF0000 | 134 | -
day-20270111@tessaly | date 2027-01-11 | - | 日本語のメモ、表とソ | 日本語のメモ、表とソ\n二行目 | #00FF00 | 148 | -
day-20270112@tessaly | date 2027-01-12 | - | - | - | #FFFFFF | 129 | -
day-20270113@tessaly | date 2027-01-13 | - | icon | icon | #808080 | - | C:\\icons\\a,b.ico
day-20270114@tessaly | date 2027-01-14 | - | $long | $long | #C0C0C0 | 137 | -
day-20270115@tessaly | date 2027-01-15 | - | ends in blanks $tab | ends in blanks $tab\nhere too   | #FFFFFF | 129 | -
yearly-0229@tessaly | date 2000-02-29 | FREQ=YEARLY | leap | leap | #808080 | 140 | -
yearly-1231@tessaly | date 2000-12-31 | FREQ=YEARLY | 誕生日 | 誕生日 | #FF00FF | 135 | -
EOF2
)
# Debian's python3-icalendar belongs to Debian's python3, which another python3 on the PATH may hide.
reader=
for candidate in python3 /usr/bin/python3; do
  if "$candidate" "$here/read_export.py" --probe 2>/dev/null; then reader=$candidate; break; fi
done
[ -n "$reader" ] || cli_fail "no python3 with the icalendar module (Debian's python3-icalendar)"
seen=$("$reader" "$here/read_export.py" "$CLI_TMP/notes.ics") || cli_fail "python3-icalendar cannot read the export"
[ "$seen" = "$expected" ] || cli_fail "python3-icalendar sees other events:
$(diff <(printf '%s\n' "$expected") <(printf '%s\n' "$seen"))"

dst=$(cli_prog_dir copy)
cli_run "$dst" --import-ics "$CLI_TMP/notes.ics"
[ "$STATUS" = 0 ] && [ -z "$ERR" ] || cli_fail "the import failed"
grep -q '^  new notes        9 (2 yearly)$' <<<"$OUT" || cli_fail "the import did not report 9 new notes"
rm "$src/data/notes.txt"
diff -r "$src/data" "$dst/data" >/dev/null || cli_fail "the notes did not come back byte for byte:
$(diff -r "$src/data" "$dst/data" | cat -A | head -20)"
[ "$(cli_listing "$src/data")" = "$(cli_listing "$dst/data")" ] || cli_fail "other note files after the import"
echo "exported, read by python3-icalendar and imported back byte for byte"
