#!/usr/bin/env bash
# The gadget on a bare desktop: no notification area and no compositor, a settings file full of
# another program's bytes and a home directory of its own. It starts, takes a note through its
# input window, ends on the close message with success, and has written nothing but the note and
# its single-instance lock: the settings file keeps every byte and the home directory stays empty.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../e2e_notes/notes_lib.sh"  # the display and the template arithmetic
e2e_pin_today
bin=$1 artifacts=$2
mkdir -p "$artifacts"

E2E_BIN=$bin
e2e_prog_dir "" "$E2E_ROOT/res/holiday.csv"
HOME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-bare-home.XXXXXX")
E2E_DIRS+=("$HOME_DIR")
PROG_PID=
head -c 4096 /dev/urandom > "$PROG_DIR/tessaly.ini"
cp "$PROG_DIR/tessaly.ini" "$HOME_DIR.ini-before"
trap 'rm -f "$HOME_DIR.ini-before"; e2e_teardown' EXIT

XSESSION_NO_TRAY=1 xsession_start 1280x800
(
  cd "$PROG_DIR"
  export HOME=$HOME_DIR
  unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
  # A bare desktop has no session bus either; without this, a machine with dbus-x11 would
  # autolaunch one and write its address file into the empty home.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  exec ./tessaly
) > "$artifacts/bare-desktop.log" 2>&1 &
PROG_PID=$!
E2E_PIDS+=("$PROG_PID")
xsession_wait_window "$PROG_PID" 30 > /dev/null || { echo "the program mapped no window" >&2; exit 1; }
notes_wait_big_window "" 15 || { echo "the main window did not appear" >&2; exit 1; }
MAIN_WID=$BIG_WID

# Background transparency on and off again: without a compositor only the window shape can do
# it, and the window must go on either way. (The main window is 177 x 211 dialog units without
# a frame; the toggle covers (31, 188)-(39, 196).)
for i in 1 2; do
  xsession_click_du "$MAIN_WID" 177 211 0 35 192
  sleep 0.3
  kill -0 "$PROG_PID" || { echo "the program ended at the transparency toggle" >&2; exit 1; }
done

# A note for today, through the input window.
read -r year month day <<< "$E2E_TODAY"
notes_day_cell_centre "$year" "$month" "$day"
xdotool mousemove "$CX" "$CY" click 1
notes_wait_input_window 15
xsession_click_du "$INPUT_WID" 107 114 3 53 55
xdotool type --delay 40 'bare'
xsession_click_du "$INPUT_WID" 107 114 3 22 94
note=$(printf '%s/data/%04d%02d%02d.dat' "$PROG_DIR" "$year" "$month" "$day")
notes_wait_bytes "$note" 'bare,16777215,1,129' 15
xsession_screenshot "$artifacts/bare-desktop.png"

# The close message ends the program, and with success.
xdotool windowactivate --sync "$MAIN_WID" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
status=0
for i in $(seq 1 300); do
  kill -0 "$PROG_PID" 2>/dev/null || break
  sleep 0.05
done
wait "$PROG_PID" || status=$?
PROG_PID=
[ "$status" = 0 ] || { echo "the program ended with status $status" >&2; exit 1; }

cmp -s "$PROG_DIR/tessaly.ini" "$HOME_DIR.ini-before" || { echo "the settings file changed" >&2; exit 1; }
left=$(find "$HOME_DIR" -mindepth 1 | head -5)
[ -z "$left" ] || { echo "written into the home directory: $left" >&2; exit 1; }
others=$(find "$XDG_RUNTIME_DIR" -mindepth 1 ! -name '*.lock' | head -5)
[ -z "$others" ] || { echo "written into the runtime directory: $others" >&2; exit 1; }
entries=$(cd "$PROG_DIR" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$entries" = "./data ./data/$(basename "$note") ./holiday.csv ./tessaly ./tessaly.ini " ] ||
  { echo "unexpected files in the program directory: $entries" >&2; exit 1; }
echo "started, took a note and ended on a bare desktop, writing only the note and the lock"
