#!/usr/bin/env bash
# "×" hides the main window; a left click on the tray icon brings it back where it was and with
# the settings it had, including those changed since the start and never saved (a larger scale).
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/tray_lib.sh"
tray_setup "$1" "$2"

tray_prog_dir $'[DISP]\nX=300\nY=200\n'
tray_launch
xsession_wait 10 tray_window_at "$MAIN_WID" 300 200 || { echo "the window did not open at (300, 200) but at ($GX, $GY)" >&2; exit 1; }
xsession_geometry "$MAIN_WID"
base_w=$GW

# "▲" covers (61, 186)-(73, 197) in dialog units of the 177 x 211 main window.
xsession_click_du "$MAIN_WID" 177 211 0 67 191
grown() { xsession_geometry "$MAIN_WID" && [ "$GW" -gt "$base_w" ]; }
xsession_wait 10 grown || { echo "the window did not grow" >&2; exit 1; }
xsession_geometry "$MAIN_WID"
before="$GX $GY $GW $GH"
# A point of the background at scale 1.2, right of the upper zoom button.
bx=$((GX + 234)) by=$((GY + 84))
xsession_screenshot "$ARTIFACTS/tray-before-hide.png"
back=$(tray_pixel "$ARTIFACTS/tray-before-hide.png" "$bx" "$by")
[ "$back" = "20 10 64" ] || { echo "unexpected background $back before hiding" >&2; exit 1; }

# "×" covers (73, 57)-(83, 69).
xsession_click_du "$MAIN_WID" 177 211 0 78 63
xsession_wait 10 tray_windows_are "$PROG_PID" 0 || { echo "the window did not hide" >&2; exit 1; }
tray_process_gone "$PROG_PID" && { echo "the program ended instead of hiding" >&2; exit 1; }
tray_icon_centre "$PROG_PID" || { echo "the tray icon went with the window" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/tray-hidden.png"

xdotool mousemove "$TX" "$TY" click 1
xsession_wait 10 tray_windows_are "$PROG_PID" 1 || { echo "the tray icon did not bring the window back" >&2; exit 1; }
same_place() { xsession_geometry "$MAIN_WID" && [ "$GX $GY $GW $GH" = "$before" ]; }
xsession_wait 10 same_place || { echo "back as $GX $GY $GW $GH, was $before" >&2; exit 1; }
xsession_wait 10 tray_screen_pixel_is "$ARTIFACTS/tray-shown-again.png" "$bx" "$by" "$back" ||
  { echo "the background changed: $(tray_pixel "$ARTIFACTS/tray-shown-again.png" "$bx" "$by")" >&2; exit 1; }
cmp -s "$PROG_DIR/tessaly.ini" <(printf '[DISP]\nX=300\nY=200\n') ||
  { echo "the settings file changed" >&2; exit 1; }
echo "hidden with the cross and shown again from the tray, unchanged"
