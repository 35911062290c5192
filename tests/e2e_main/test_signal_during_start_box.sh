#!/usr/bin/env bash
# A termination signal that comes while a message box of the start is open (the holiday list is
# missing, a FIFO, an endless device or a directory; the program directory cannot be written;
# another copy runs) ends the program as its own exit does: the box goes as if cancelled, no
# second box and no main window follow, the status is 0 and no tray icon stays behind.
# SIGTERM, SIGINT and SIGHUP take turns over the cases.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"
fail() { echo "$*" >&2; exit 1; }

# Run as root, a program in a read-only directory must lack the right to override permissions,
# as a user's program does.
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --bounding-set -dac_override)

# A first copy for the "already running" case; the others run with a lock of their own.
main_prog_dir
main_launch
FIRST=$PROG_PID
xsession_wait 15 main_tray_icons_are "$FIRST" 1 || fail "the first copy shows no tray icon"
SHARED_LOCK=$TESSALY_INSTANCE_DIR

# The ids of PID's visible windows that have a taskbar entry (message boxes; the main window has
# none), one a line.
boxes_of() {
  local id ids
  ids=$(main_visible_windows "$1") || return 2
  for id in $ids; do
    xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR || echo "$id"
  done
}
has_box() { [ -n "$(boxes_of "$1")" ]; }

# prepare_CASE: makes PROG_DIR show that case's box at the start.
prepare_missing() { rm -f "$PROG_DIR/holiday.csv"; }
prepare_fifo() { rm -f "$PROG_DIR/holiday.csv"; mkfifo "$PROG_DIR/holiday.csv"; }
prepare_endless() { rm -f "$PROG_DIR/holiday.csv"; ln -s /dev/zero "$PROG_DIR/holiday.csv"; }
prepare_directory() { rm -f "$PROG_DIR/holiday.csv"; mkdir "$PROG_DIR/holiday.csv"; }
prepare_readonly() { chmod 555 "$PROG_DIR"; }
prepare_second() { :; }

cases=(missing fifo endless directory readonly second)
signals=(TERM INT HUP)
n=0
for case in "${cases[@]}"; do
  signal=${signals[$((n % 3))]}
  n=$((n + 1))
  main_prog_dir
  "prepare_$case"
  lock=$(mktemp -d "$XSESSION_DIR/lock.XXXXXX")
  [ "$case" = second ] && lock=$SHARED_LOCK
  log=$XSESSION_DIR/$case.log
  # (A background job of a script starts with SIGINT ignored; the program takes it all the same.)
  (cd "$PROG_DIR" && exec env TESSALY_INSTANCE_DIR="$lock" "${as_user[@]}" ./tessaly) > "$log" 2>&1 &
  PID=$!
  E2E_PIDS+=("$PID")
  xsession_wait 30 has_box "$PID" || fail "$case: no message box at the start: $(cat "$log")"
  sleep 0.3  # let the box paint for the screenshot
  xsession_screenshot "$ARTIFACTS/signal-start-box-$case.png"
  # The program has looked at its directory by now; the tear-down must be able to remove it.
  [ "$case" != readonly ] || chmod 755 "$PROG_DIR"
  kill -"$signal" "$PID"
  main_wait_end "$PID" 20 || {
    xsession_screenshot "$ARTIFACTS/signal-start-box-$case-stayed.png"
    fail "$case: SIG$signal did not end the program while its box was open"
  }
  [ "$MAIN_STATUS" = 0 ] || fail "$case: SIG$signal ended the program with status $MAIN_STATUS: $(cat "$log")"
  xsession_wait 5 main_host_icons_are 1 || fail "$case: a tray icon of the ended copy stayed"
  echo "$case: SIG$signal ended the program with its box open"
done

xsession_wait 10 main_windows_are "$FIRST" 1 || fail "the first copy lost its window"
echo "a signal ends the program while any box of the start is open, with status 0 and nothing left"
