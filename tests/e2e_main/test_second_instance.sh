#!/usr/bin/env bash
# A second start shows "already running" once and ends; the first copy keeps exactly one main
# window and one tray icon.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"
trap main_teardown EXIT

main_prog_dir
main_launch
first=$PROG_PID
xsession_wait 15 main_tray_icons_are "$first" 1 || { echo "the first copy shows no tray icon" >&2; exit 1; }

main_start_copy
second=$PID
xsession_wait_window "$second" 30 > /dev/null || { echo "the second copy showed no message" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/second-instance-message.png"
[ "$(main_visible_windows "$second" | wc -l)" = 1 ] || { echo "the second copy shows more than its message" >&2; exit 1; }
[ "$(main_tray_icons "$second")" = 0 ] || { echo "the second copy added a tray icon" >&2; exit 1; }
main_answer_box "$second"
xsession_wait 15 main_process_gone "$second" || { echo "the second copy did not end after its message" >&2; exit 1; }

[ "$(main_visible_windows "$first" | wc -l)" = 1 ] || { echo "the first copy lost or gained windows" >&2; exit 1; }
[ "$(main_tray_icons "$first")" = 1 ] || { echo "the first copy does not show exactly one tray icon" >&2; exit 1; }
echo "second start refused once; one window and one tray icon remain"
