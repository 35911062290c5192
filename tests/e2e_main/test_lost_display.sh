#!/usr/bin/env bash
# When the X server goes away (idle with the colour key on, and with the tray menu open), the
# program ends at once with a non-zero status and a line on standard error; it neither spins nor
# hangs, and its settings file and notes are left as they were.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"

for situation in idle tray-menu; do
  [ -n "${XSESSION_XVFB:-}" ] || xsession_start 1280x800
  main_prog_dir $'[DISP]\r\nX=100\r\nY=100\r\nBACKTRPRCY=1\r\n'
  mkdir "$PROG_DIR/data"
  printf '%s' 'note,255,1,134' > "$PROG_DIR/data/20260101.dat"
  before=$(cd "$PROG_DIR" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
  main_launch
  xsession_wait 15 main_tray_icons_are "$PROG_PID" 1 || { echo "$situation: no tray icon" >&2; exit 1; }
  # Whichever comes first once the server is gone, a read of the closed connection or a write to
  # it, must end the program the same way: a write may not kill it with SIGPIPE (which took the
  # race now and then on a busy machine), so the program ignores that signal.
  sigign=$(awk '$1 == "SigIgn:" { print $2 }' "/proc/$PROG_PID/status")
  (( (16#$sigign >> (13 - 1)) & 1 )) || { echo "$situation: the program does not ignore SIGPIPE (SigIgn $sigign)" >&2; exit 1; }
  if [ "$situation" = tray-menu ]; then
    main_tray_icon_centre "$PROG_PID"
    xdotool mousemove "$TX" "$TY" click 3
    xsession_wait 10 main_windows_are "$PROG_PID" 2 || { echo "the tray menu did not open" >&2; exit 1; }
  fi
  # Only the X server of this test goes; its window manager and tray host follow it.
  kill "$XSESSION_XVFB"
  wait "$XSESSION_XVFB" 2>/dev/null || true
  XSESSION_XVFB=
  main_wait_end "$PROG_PID" 10 || { echo "$situation: the program still runs without its display" >&2; exit 1; }
  [ "$MAIN_STATUS" != 0 ] || { echo "$situation: the program ended with status 0" >&2; exit 1; }
  [ "$MAIN_STATUS" -lt 128 ] || { echo "$situation: the program died of signal $((MAIN_STATUS - 128))" >&2; exit 1; }
  grep -qi 'X11\|display' "$PROG_DIR/stdout.log" ||
    { echo "$situation: nothing said on standard error: $(cat "$PROG_DIR/stdout.log")" >&2; exit 1; }
  after=$(cd "$PROG_DIR" && find . -type f ! -name stdout.log -print0 | sort -z | xargs -0 sha256sum)
  [ "$after" = "$(grep -v ' ./stdout.log$' <<<"$before")" ] || { echo "$situation: files changed" >&2; exit 1; }
  PROG_PID=
  xsession_stop
done
echo "a lost display ends the program at once, with a non-zero status and its files intact"
