#!/usr/bin/env bash
# The gadget's own menu, opened by a real right click on its background beside a notification
# area, under the window manager TESSALY_WM names: it opens at the cursor and carries the about
# item and the tray commands. "バージョン情報 Tessaly(&A)..." opens the about box titled
# "バージョン情報 Tessaly"; "設定...(&S)" opens the settings window; "固定(&F)" fixes the window
# (the tray menu releases it, since a fixed window takes no clicks); "終了(&C)" ends the program.
# (While a chooser or a message box runs the main window takes no clicks at all, so the greyed
# "終了(&C)" of that moment is checked by the window tests.)
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"

real_start_at "$1" "$2" 600 200
shot() { echo "$ARTIFACTS/window-menu-$WM-$1.png"; }

xsession_geometry "$MAIN_WID"
BACK_X=$((GX + 195)) BACK_Y=$((GY + 70))
real_point 102 1007 "$MAIN_WID"
TODAY_X=$PX TODAY_Y=$PY
unfixed() { xsession_screenshot "$(shot state)" && [ "$(tray_pixel "$(shot state)" "$TODAY_X" "$TODAY_Y")" != "20 10 64" ]; }
fixed() { xsession_screenshot "$(shot state)" && [ "$(tray_pixel "$(shot state)" "$TODAY_X" "$TODAY_Y")" = "20 10 64" ]; }
xsession_wait 10 unfixed || { echo "no today button to start with" >&2; exit 1; }

# A right click on the background; sets MENU_WID, and checks the menu opened at the cursor.
open_window_menu() {  # NAME
  local known
  known=$(known_windows)
  xdotool mousemove "$BACK_X" "$BACK_Y" click 3
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 10 $known || { echo "$1: no menu opened on a right click" >&2; return 1; }
  MENU_WID=$NEW_WID
  xsession_geometry "$MENU_WID"
  [ "$GX" -le $((BACK_X + 1)) ] && [ "$GY" -le $((BACK_Y + 1)) ] && [ $((GX + GW)) -gt "$BACK_X" ] &&
    [ $((GY + GH)) -gt "$BACK_Y" ] || { echo "$1: menu at ${GW}x${GH}+$GX+$GY, cursor at ($BACK_X, $BACK_Y)" >&2; return 1; }
  xsession_screenshot "$(shot "$1")"
}
window_title() { xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

# The about item, then its box.
open_window_menu menu
known=$(known_windows)
xdotool key a
xsession_wait 10 gone "$MENU_WID" || { echo "the about item could not be chosen" >&2; exit 1; }
# shellcheck disable=SC2086
tray_wait_new_window "$PROG_PID" 10 $known || { echo "no about box" >&2; exit 1; }
ABOUT_WID=$NEW_WID
xsession_wait 10 real_viewable "$ABOUT_WID" || exit 1
title=$(window_title "$ABOUT_WID")
[ "$title" = "バージョン情報 Tessaly" ] || { echo "the about box is titled '$title'" >&2; exit 1; }
xsession_screenshot "$(shot about)"
real_activate "$ABOUT_WID"
xdotool key --clearmodifiers Return
xsession_wait 10 gone "$ABOUT_WID" || { echo "OK did not close the about box" >&2; exit 1; }

# 設定...
open_window_menu settings
known=$(known_windows)
xdotool key s
xsession_wait 10 gone "$MENU_WID" || { echo "設定 could not be chosen" >&2; exit 1; }
# shellcheck disable=SC2086
tray_wait_new_window "$PROG_PID" 15 $known || { echo "設定 opened no settings window" >&2; exit 1; }
SETTINGS_WID=$NEW_WID
xsession_wait 10 real_viewable "$SETTINGS_WID" || exit 1

real_click 105 2 "$SETTINGS_WID"
xsession_wait 15 gone "$SETTINGS_WID" || { echo "the settings window did not close" >&2; exit 1; }

# 固定: fixed, the window takes no clicks; the tray menu releases it.
open_window_menu fix
xdotool key f
xsession_wait 10 fixed || { echo "固定 did not fix the window" >&2; exit 1; }
tray_open_menu
xdotool key f
xsession_wait 10 unfixed || { echo "the tray menu did not release the window" >&2; exit 1; }

# 終了
open_window_menu exit
xdotool key c
xsession_wait 15 tray_process_gone "$PROG_PID" || { echo "終了 did not end the program" >&2; exit 1; }
echo "the window menu carries the about box and the tray commands under $WM"
