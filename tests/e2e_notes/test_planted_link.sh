#!/usr/bin/env bash
# Another local user's link among the notes never turns "登録" against the user's own files. The
# program started under an open umask makes its data folder private (0700). In a data folder that
# anyone may write to (as an older version left it), a second user made by the test plants a day
# file that links to a file of the user's: "登録" on that day says the day file cannot be written,
# on screen and on standard error, and the user's file keeps its bytes. A link the user made to a
# file of their own is written through as before. Needs root (to make the second user and act as
# it); skipped otherwise.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
e2e_pin_today

if ! e2e_other_user; then
  echo "skipped: $WHY"
  exit 77
fi

e2e_setup "$1" "$2"
NOTES_ARTIFACTS=$ARTIFACTS
e2e_prog_dir "[DISP]"$'\n'"X=400"$'\n'"Y=100"$'\n'
chmod 0755 "$PROG_DIR"
umask 000
e2e_launch
umask 022
notes_wait_big_window "" 15 || { echo "the main window did not appear" >&2; exit 1; }
MAIN_WID=$BIG_WID
notes_wait_geometry "$MAIN_WID" 400 100 15

# 1. The data folder the program made is the user's alone, whatever the umask.
xsession_wait 10 test -d "$PROG_DIR/data" || { echo "no data folder after the start" >&2; exit 1; }
mode=$(stat -c %a "$PROG_DIR/data")
[ "$mode" = 700 ] || { echo "the data folder was made with mode $mode under umask 000" >&2; exit 1; }
echo "the data folder is private under umask 000"

# 2. An older version's data folder, open to everyone; the other user plants a link in it.
chmod 0777 "$PROG_DIR/data"
HOME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-victim.XXXXXX")
E2E_DIRS+=("$HOME_DIR")
chmod 0755 "$HOME_DIR"
victim=$HOME_DIR/.profile
printf 'the user'"'"'s own file\n' > "$victim"
cp "$victim" "$HOME_DIR.before"
trap 'rm -f "$HOME_DIR.before"; e2e_teardown' EXIT
read -r year month day <<< "$E2E_TODAY"
other=$((day == 1 ? 2 : 1))
day_file() { printf '%s/data/%04d%02d%02d.dat' "$PROG_DIR" "$year" "$month" "$1"; }
runuser -u "$OTHER_USER" -- ln -s "$victim" "$(day_file "$other")"
[ "$(stat -c %U "$(day_file "$other")")" = "$OTHER_USER" ] || { echo "the plant is not the other user's" >&2; exit 1; }

# The input window is 107 x 114 dialog units inside a 3-pixel frame: the edit field covers
# (1, 26)-(106, 85), "登録" (1, 87)-(43, 101).
register() { xsession_click_du "$INPUT_WID" 107 114 3 22 94; }
type_note() {
  xsession_click_du "$INPUT_WID" 107 114 3 53 55
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 40 "$1"
}

notes_day_cell_centre "$year" "$month" "$other"
xdotool mousemove "$CX" "$CY" click 1
notes_wait_input_window 15
type_note 'planted'
register
notes_other_window 15 || { echo "no message about the refused save" >&2; exit 1; }
box=$BOX_WID
xsession_screenshot "$NOTES_ARTIFACTS/planted-link-message.png"
copied=$(notes_copied_text "$box") || { echo "the message box gave no text" >&2; exit 1; }
expected="予定を登録できません。予定ファイル[$(day_file "$other")]に書き込めません。"
grep -qxF "$expected" <<<"$copied" || { echo "unexpected message: $copied" >&2; exit 1; }
line="tessaly: $(day_file "$other") cannot be written (Operation not permitted): the note was not saved"
xsession_wait 10 grep -qxF "$line" "$PROG_DIR/stdout.log" ||
  { echo "no line on standard error:" >&2; cat "$PROG_DIR/stdout.log" >&2; exit 1; }
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
xsession_wait 10 bash -c "! xdotool search --onlyvisible --pid $PROG_PID 2>/dev/null | grep -qx '$box'" ||
  { echo "the message box did not close" >&2; exit 1; }
cmp -s "$victim" "$HOME_DIR.before" || { echo "the user's file was written through the plant:" >&2; cat "$victim" >&2; exit 1; }
[ -L "$(day_file "$other")" ] || { echo "the plant was replaced" >&2; exit 1; }
[ "$(ls -A "$HOME_DIR")" = .profile ] || { echo "something was made beside the user's file" >&2; exit 1; }
echo "another user's link was refused and told; the user's file kept its bytes"

# 3. The user's own link to a file of their own is written through.
own=$HOME_DIR/own-note.dat
printf 'old' > "$own"
rm -f "$(day_file "$other")"
ln -s "$own" "$(day_file "$other")"
type_note 'own'
register
notes_wait_bytes "$own" 'own,16777215,1,129' 15
[ -L "$(day_file "$other")" ] || { echo "the user's own link was replaced" >&2; exit 1; }
echo "the user's own link was written through"
