#!/usr/bin/env bash
# A background colour chosen in the settings window reaches the main window with "適用", the
# settings file with "設定を保存", and the main window again after a restart.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/tray_lib.sh"
tray_setup "$1" "$2"

tray_prog_dir $'[DISP]\nX=600\nY=200\n'
tray_launch
xsession_wait 10 tray_window_at "$MAIN_WID" 600 200 || { echo "the window did not open at (600, 200)" >&2; exit 1; }
back_x=$((600 + 195)) back_y=$((200 + 70))  # background right of the upper zoom button
xsession_wait 10 tray_screen_pixel_is "$ARTIFACTS/settings-start.png" "$back_x" "$back_y" "20 10 64" ||
  { echo "the default background is not shown" >&2; exit 1; }

# "設定...(&S)" opens the settings window left of the main window, level with its top.
tray_open_menu
xdotool key s
tray_wait_new_window "$PROG_PID" 10 "$MAIN_WID" || { echo "the settings window did not open" >&2; exit 1; }
settings=$NEW_WID
placed() { xsession_geometry "$settings" && [ $((GX + GW)) = 600 ] && [ "$GY" = 200 ]; }
xsession_wait 10 placed || { echo "the settings window is at ${GW}x${GH}+$GX+$GY" >&2; exit 1; }

# The settings window is 222 x 310 dialog units in a 3-pixel frame; "背景色" covers (14, 18)-(102, 30).
xsession_click_du "$settings" 222 321 3 58 24
tray_wait_new_window "$PROG_PID" 10 "$MAIN_WID" "$settings" || { echo "the colour chooser did not open" >&2; exit 1; }
chooser=$NEW_WID
xsession_screenshot "$ARTIFACTS/settings-colour-chooser.png"
xdotool windowactivate --sync "$chooser" 2>/dev/null || true
xdotool key --clearmodifiers alt+h ctrl+a
xdotool type --delay 30 '#c82800'
xdotool key --clearmodifiers Return
xsession_wait 10 tray_windows_are "$PROG_PID" 2 || { echo "the colour chooser did not close" >&2; exit 1; }

xsession_geometry "$settings"
swatch_x=$((GX + 3 + 20 * (GW - 6) / 222)) swatch_y=$((GY + 3 + 24 * (GH - 6) / 321))
xsession_wait 10 tray_screen_pixel_is "$ARTIFACTS/settings-colour-chosen.png" "$swatch_x" "$swatch_y" "200 40 0" ||
  { echo "the swatch does not show the chosen colour" >&2; exit 1; }
# Not applied yet.
[ "$(tray_pixel "$ARTIFACTS/settings-colour-chosen.png" "$back_x" "$back_y")" = "20 10 64" ] ||
  { echo "the main window changed before 適用" >&2; exit 1; }

# "適用" covers (157, 287)-(193, 303), "設定を保存" (104, 287)-(153, 303).
xsession_click_du "$settings" 222 321 3 175 295
xsession_wait 10 tray_screen_pixel_is "$ARTIFACTS/settings-colour-applied.png" "$back_x" "$back_y" "200 40 0" ||
  { echo "適用 did not colour the main window" >&2; exit 1; }
xsession_click_du "$settings" 222 321 3 128 295
saved() { grep -q '^BACK=10440' "$PROG_DIR/tessaly.ini" && grep -q '^X=600' "$PROG_DIR/tessaly.ini" &&
  grep -q '^Y=200' "$PROG_DIR/tessaly.ini"; }
xsession_wait 10 saved || { echo "設定を保存 did not store the colour:" >&2; cat "$PROG_DIR/tessaly.ini" >&2; exit 1; }

tray_open_menu
xdotool key c
xsession_wait 15 tray_process_gone "$PROG_PID" || { echo "the program still runs after 終了" >&2; exit 1; }

tray_launch
xsession_wait 10 tray_window_at "$MAIN_WID" 600 200 || { echo "the restarted window is not at (600, 200)" >&2; exit 1; }
xsession_wait 10 tray_screen_pixel_is "$ARTIFACTS/settings-colour-restarted.png" "$back_x" "$back_y" "200 40 0" ||
  { echo "the restarted window lost the colour" >&2; exit 1; }
echo "colour chosen, applied, saved and shown again after a restart"
