#!/usr/bin/env bash
# A program directory that cannot be written (or a data/ folder that cannot): the program says so
# once at start, in a message box and on standard error, and then opens its main window as usual
# and keeps running. Run as root, the program runs without the right to override file
# permissions, as a user would.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"
fail() { echo "$*" >&2; exit 1; }

as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --bounding-set -dac_override)
logs=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-readonly-logs.XXXXXX")
E2E_DIRS+=("$logs")

# check NAME DIR-TO-LOCK EXPECTED-STDERR: starts the program with DIR-TO-LOCK read-only and
# expects one message box, then the main window and no second box.
check() {
  local name=$1 locked=$2 expected=$3 id box= main_window= i
  chmod 555 "$locked"
  (exec "${as_user[@]}" env -C "$PROG_DIR" ./tessaly) > "$logs/$name.log" 2>&1 &
  PROG_PID=$!
  E2E_PIDS+=("$PROG_PID")
  for i in 1 2; do
    xsession_wait 30 bash -c "source '$main_here/tests/e2e_main/main_lib.sh'; [ -n \"\$(main_visible_windows $PROG_PID)\" ]" ||
      fail "$name: nothing shown"
    id=$(main_visible_windows "$PROG_PID" | head -n 1)
    if xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
      main_window=$id  # the main window has no taskbar entry; message boxes have one
      break
    fi
    [ -z "$box" ] || fail "$name: a second message box"
    box=$id
    sleep 0.3  # let the box paint for the screenshot
    xsession_screenshot "$ARTIFACTS/readonly-$name-message.png"
    main_answer_box "$PROG_PID"
    xsession_wait 10 bash -c "! xdotool search --onlyvisible --pid $PROG_PID 2>/dev/null | grep -qx '$id'" ||
      fail "$name: the message box did not close"
  done
  [ -n "$box" ] || fail "$name: no message box before the main window"
  [ -n "$main_window" ] || fail "$name: the main window did not appear after the message"
  grep -qF "$expected" "$logs/$name.log" || fail "$name: standard error lacks '$expected': $(cat "$logs/$name.log")"
  # Once: the main window stays the program's only window.
  sleep 1
  [ "$(main_visible_windows "$PROG_PID" | wc -l)" = 1 ] || fail "$name: another window after the main window"
  main_process_gone "$PROG_PID" && fail "$name: the program ended"
  main_stop_program
  chmod 755 "$locked"
}

main_prog_dir
check program-dir "$PROG_DIR" "${PROG_DIR} cannot be written: settings and notes will not be saved"
[ ! -e "$PROG_DIR/data" ] || fail "the program created data/ in a directory it cannot write"

main_prog_dir
mkdir "$PROG_DIR/data"
check data-dir "$PROG_DIR/data" "${PROG_DIR}/data cannot be written: notes will not be saved"
echo "an unwritable program directory and data folder are each told once, then the window opens"
