#!/usr/bin/env bash
# A notification-area host that took the icon in but left it hidden (its socket unmapped, as
# trayer now and then does on a busy desktop): the program docks the icon again within seconds,
# and a right click on the new icon opens the menu.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/tray_lib.sh"
tray_setup "$1" "$2"

tray_prog_dir $'[DISP]\nX=300\nY=200\n'
tray_launch
old_icon=$ICON_WID
socket=$(xwininfo -children -id "$old_icon" | awk '/Parent window id:/ { print $4 }')
[ -n "$socket" ] || { echo "the icon has no parent window in the host" >&2; exit 1; }
xdotool windowunmap "$socket"
hidden() { xwininfo -id "$old_icon" 2>/dev/null | grep -q 'IsUnviewable'; }
xsession_wait 5 hidden || { echo "unmapping the host's socket did not hide the icon" >&2; exit 1; }

shown_again() { tray_icon_centre "$PROG_PID" && xwininfo -id "$ICON_WID" | grep -q 'IsViewable'; }
xsession_wait 30 shown_again || { echo "the hidden icon was not docked again" >&2; exit 1; }
tray_open_menu
xsession_screenshot "$ARTIFACTS/tray-icon-redocked.png"
echo "the hidden icon was docked again and opens its menu"
