#!/usr/bin/env bash
# `cmake --install` into a fresh prefix (with a space in its path): the program in a program
# directory of its own with the default holiday list and settings, a launcher on the PATH that
# starts it there from anywhere, the holiday-list checker beside it, a valid desktop entry and the
# icon at every theme size; installing again keeps
# the user's holiday list, settings and notes; autostart on and off; the installed uninstaller
# removes what was installed (itself and the autostart entry included) and nothing of the user's,
# and lists what it kept. The installed program is the one built, without debug information.
# Arguments: the tessaly binary (in <build>/bin/), the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/desktop_lib.sh"
programs_need identify desktop-file-validate readelf
desktop_setup "$1" "$2"

build=$(cd "$(dirname "$BIN")/.." && pwd)
[ -f "$build/cmake_install.cmake" ] || { echo "no install rules in $build" >&2; exit 1; }
prefix="$WORK/user prefix"
program_dir="$prefix/lib/tessaly"
export XDG_CONFIG_HOME="$WORK/config"
fail() { echo "$*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$ARTIFACTS/install.log" 2>&1 ||
  { cat "$ARTIFACTS/install.log" >&2; fail "cmake --install failed"; }

# The layout.
[ -x "$program_dir/tessaly" ] && [ ! -L "$program_dir/tessaly" ] || fail "no program in $program_dir"
# The one built (the same build id), stripped of its symbols and debug information.
build_id() { readelf -n "$1" | sed -n 's/^ *Build ID: //p'; }
[ -n "$(build_id "$BIN")" ] && [ "$(build_id "$program_dir/tessaly")" = "$(build_id "$BIN")" ] ||
  fail "the installed program is not the one built"
if readelf -S -W "$program_dir/tessaly" | grep -Eq ' \.(symtab|debug_[a-z]+) '; then
  fail "the installed program carries symbols or debug information: $(readelf -S -W "$program_dir/tessaly" | grep -Eo '\.(symtab|debug_[a-z]+)' | tr '\n' ' ')"
fi
cmp -s "$program_dir/holiday.csv" "$desktop_here/res/holiday.csv" || fail "no default holiday list in $program_dir"
cmp -s "$program_dir/tessaly.ini" "$desktop_here/res/tessaly.ini" || fail "no default settings file in $program_dir"
[ -x "$prefix/bin/tessaly" ] && [ ! -L "$prefix/bin/tessaly" ] || fail "no launcher script in $prefix/bin"
[ -x "$prefix/bin/tessaly-autostart" ] || fail "no tessaly-autostart in $prefix/bin"
[ -x "$prefix/bin/tessaly-uninstall" ] || fail "no tessaly-uninstall in $prefix/bin"
"$prefix/bin/tessaly-holidays" check > "$ARTIFACTS/holidays-check.log" 2>&1 ||
  { cat "$ARTIFACTS/holidays-check.log" >&2; fail "tessaly-holidays check finds fault with the installed list"; }
entry="$prefix/share/applications/tessaly.desktop"
for line in 'Type=Application' 'Name=Tessaly' 'Name[ja]=ソルメ手帳' 'Icon=tessaly' 'Categories=Utility;Calendar;' \
            "Exec=\"$prefix/bin/tessaly\"" "TryExec=$prefix/bin/tessaly"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
# Hints are advice, not faults; anything else the validator says (or its failure) fails the test.
validation=$(desktop-file-validate "$entry" 2>&1) || fail "the desktop entry is not valid: $validation"
faults=$(grep -v ': hint: ' <<<"$validation" || true)
[ -z "$faults" ] || fail "the desktop entry is not valid: $faults"
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tessaly.png"
  [ "$(identify -format '%m %w %h' "$icon" 2>/dev/null)" = "PNG $size $size" ] || fail "no $size-pixel icon at $icon"
done

# The launcher on the PATH starts the program in its program directory, wherever it is called
# from: the program creates data/ there, beside itself, and finds its holiday list (no message).
PATH="$prefix/bin:$PATH" desktop_launch tessaly
[ "$(readlink "/proc/$PROG_PID/exe")" = "$program_dir/tessaly" ] || fail "the launcher ran $(readlink "/proc/$PROG_PID/exe")"
xsession_wait 10 test -d "$program_dir/data" || fail "the program did not create $program_dir/data"
[ ! -e "$prefix/bin/data" ] && [ ! -e "$WORK/data" ] || fail "the program took another directory for its own"
desktop_stop_program

# Installing again keeps the user's files.
printf '自分の日,D,4,1\r\n' | iconv -f UTF-8 -t CP932 >> "$program_dir/holiday.csv"
printf '[DISP]\r\nX=40\r\n' > "$program_dir/tessaly.ini"
printf 'note,255,1,134' > "$program_dir/data/20060101.dat"
cp "$program_dir/holiday.csv" "$WORK/holiday.before"
cmake --install "$build" --prefix "$prefix" >> "$ARTIFACTS/install.log" 2>&1 || fail "installing again failed"
cmp -s "$program_dir/holiday.csv" "$WORK/holiday.before" || fail "installing again replaced the user's holiday list"
[ "$(cat "$program_dir/tessaly.ini")" = $'[DISP]\r\nX=40\r' ] || fail "installing again changed the settings"
[ "$(cat "$program_dir/data/20060101.dat")" = 'note,255,1,134' ] || fail "installing again changed a note"

# Autostart on, off, and off again.
autostart="$XDG_CONFIG_HOME/autostart/tessaly.desktop"
"$prefix/bin/tessaly-autostart" on > /dev/null
grep -qxF "Exec=\"$prefix/bin/tessaly\"" "$autostart" || fail "the autostart entry does not start the launcher"
grep -qxF 'Type=Application' "$autostart" || fail "the autostart entry is not an application entry"
[ "$("$prefix/bin/tessaly-autostart" status | head -n 1)" = "on: $autostart" ] || fail "autostart status is not on"
"$prefix/bin/tessaly-autostart" off > /dev/null
[ ! -e "$autostart" ] || fail "autostart off left $autostart"
"$prefix/bin/tessaly-autostart" off > /dev/null || fail "autostart off fails when it is already off"
[ "$("$prefix/bin/tessaly-autostart" status)" = off ] || fail "autostart status is not off"

# Uninstalling leaves exactly the user's files (and the autostart entry goes with the program).
# The uninstaller is called through a link from elsewhere, as a user's own shortcut would.
"$prefix/bin/tessaly-autostart" on > /dev/null
ln -s "$prefix/bin/tessaly-uninstall" "$WORK/uninstall-link"
"$WORK/uninstall-link" > "$ARTIFACTS/uninstall.log" 2>&1 ||
  { cat "$ARTIFACTS/uninstall.log" >&2; fail "the uninstaller failed"; }
left=$(cd "$prefix" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
[ "$left" = "./lib/tessaly/data/20060101.dat ./lib/tessaly/holiday.csv ./lib/tessaly/tessaly.ini " ] ||
  fail "after uninstalling the prefix holds: $left"
[ ! -e "$autostart" ] || fail "the uninstaller left the autostart entry"
for kept in data holiday.csv tessaly.ini; do
  grep -qx "$kept" "$ARTIFACTS/uninstall.log" || fail "the uninstaller does not list the kept $kept"
done
# Everything the install's manifest names is gone, whatever was added to the install.
while IFS= read -r file; do
  [ ! -e "$file" ] || fail "the uninstaller left $file"
done < "$build/install_manifest.txt"
echo "installed (stripped), launched from the PATH, reinstalled over the user's files, autostart on and off, uninstalled"
