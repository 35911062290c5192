#!/usr/bin/env bash
# A right click on the tray icon shows the menu at the cursor. "固定(&F)" fixes the main window:
# its navigation buttons go, clicks and drags are ignored; the same item unfixes it. "終了(&C)"
# ends the program, takes the icon away and writes no settings file.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/tray_lib.sh"
tray_setup "$1" "$2"

tray_prog_dir $'[DISP]\nX=400\nY=150\n'
tray_launch
xsession_wait 10 tray_window_at "$MAIN_WID" 400 150 || { echo "the window did not open at (400, 150)" >&2; exit 1; }

# The menu opens at the cursor: an edge of it on the cursor's line and the cursor within its
# width (near the screen's corner it turns up and is kept inside the screen).
tray_open_menu
xsession_geometry "$MENU_WID"
xsession_screenshot "$ARTIFACTS/tray-menu.png"
near() { [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ]; }
{ near "$GY" "$TY" || near $((GY + GH)) "$TY"; } && [ "$GX" -le "$TX" ] && [ "$TX" -le $((GX + GW)) ] ||
  { echo "menu at ${GW}x${GH}+$GX+$GY, cursor at ($TX, $TY)" >&2; exit 1; }

# "today" covers (10, 72)-(35, 84) in dialog units: drawn over the background while not fixed.
today_x=$((400 + 22 * 266 / 177)) today_y=$((150 + 78 * 317 / 211))
back_x=$((400 + 195)) back_y=$((150 + 70))
xsession_screenshot "$ARTIFACTS/tray-unfixed.png"
back=$(tray_pixel "$ARTIFACTS/tray-unfixed.png" "$back_x" "$back_y")
[ "$(tray_pixel "$ARTIFACTS/tray-unfixed.png" "$today_x" "$today_y")" != "$back" ] ||
  { echo "no today button before fixing" >&2; exit 1; }

xdotool key f
xsession_wait 10 tray_windows_are "$PROG_PID" 1 || { echo "the menu did not close" >&2; exit 1; }
xsession_wait 10 tray_screen_pixel_is "$ARTIFACTS/tray-fixed.png" "$today_x" "$today_y" "$back" ||
  { echo "the navigation buttons stay while fixed" >&2; exit 1; }

# Fixed: a drag from the background and a click on a day cell (third week, Wednesday) do nothing.
tray_drag "$back_x" "$back_y" -80 40
xsession_click_du "$MAIN_WID" 177 211 0 44 130
# The menu opening proves the program has handled both before it.
tray_open_menu
tray_window_at "$MAIN_WID" 400 150 || { echo "the fixed window moved to ($GX, $GY)" >&2; exit 1; }
[ "$(tray_windows "$PROG_PID" | grep -vx "$MENU_WID" | wc -l)" = 1 ] ||
  { echo "a click on the fixed window opened a window" >&2; exit 1; }

xdotool key f
xsession_wait 10 tray_windows_are "$PROG_PID" 1 || { echo "the menu did not close" >&2; exit 1; }
not_background() { xsession_screenshot "$ARTIFACTS/tray-unfixed-again.png" &&
  [ "$(tray_pixel "$ARTIFACTS/tray-unfixed-again.png" "$today_x" "$today_y")" != "$back" ]; }
xsession_wait 10 not_background || { echo "the navigation buttons did not come back" >&2; exit 1; }
tray_drag "$back_x" "$back_y" -80 40
xsession_wait 10 tray_window_at "$MAIN_WID" 320 190 || { echo "the unfixed window was not dragged: ($GX, $GY)" >&2; exit 1; }

tray_open_menu
xdotool key c
xsession_wait 15 tray_process_gone "$PROG_PID" || { echo "the program still runs after 終了" >&2; exit 1; }
icon=$ICON_WID
gone_from_tray() { ! tray_is_docked "$icon"; }
xsession_wait 10 gone_from_tray || { echo "the tray icon stayed" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/tray-after-exit.png"
cmp -s "$PROG_DIR/tessaly.ini" <(printf '[DISP]\nX=400\nY=150\n') || { echo "exit wrote the settings file" >&2; exit 1; }
echo "menu at the cursor; fixed, unfixed and ended from the tray"
