#!/usr/bin/env bash
# The tray menu while each chooser is open (the input window's colour chooser and icon picker, the
# settings window's colour and font choosers), under the window manager TESSALY_WM names: a right
# click on the icon opens the menu, "終了(&C)" is greyed (its key does nothing, the program and the
# chooser stay), "固定(&F)" fixes and unfixes the main window, "設定...(&S)" is chosen (it opens the
# settings window when that is hidden). Once the choosers are closed, "終了(&C)" ends the program.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"
e2e_pin_today

real_start_at "$1" "$2" 600 200
shot() { echo "$ARTIFACTS/tray-choosers-$WM-$1.png"; }

# "today" is drawn over the background while the window is not fixed.
real_point 102 1007 "$MAIN_WID"
TODAY_X=$PX TODAY_Y=$PY
xsession_geometry "$MAIN_WID"
BACK_X=$((GX + 195)) BACK_Y=$((GY + 70))
unfixed() { xsession_screenshot "$(shot state)" && [ "$(tray_pixel "$(shot state)" "$TODAY_X" "$TODAY_Y")" != "20 10 64" ]; }
fixed() { xsession_screenshot "$(shot state)" && [ "$(tray_pixel "$(shot state)" "$TODAY_X" "$TODAY_Y")" = "20 10 64" ]; }
xsession_wait 10 unfixed || { echo "no today button to start with" >&2; exit 1; }

read -r year month _ <<< "$E2E_TODAY"
real_rects "$year" "$month"
known=$(known_windows)
real_click 102 day0.15 "$MAIN_WID"
tray_wait_new_window "$PROG_PID" 20 $known || { echo "the input window did not open" >&2; exit 1; }
INPUT_WID=$NEW_WID
SETTINGS_WID=

menu_open() {
  local chooser=$1 name=$2
  tray_open_menu || return 1
  xsession_screenshot "$(shot "menu-$name")"
}

# The menu during one chooser; the chooser is open and stays open throughout.
check_menu() {  # CHOOSER NAME
  local chooser=$1 name=$2 known
  menu_open "$chooser" "$name" || return 1
  # A greyed item cannot be chosen: its key leaves the menu open and the program running.
  xdotool key c
  real_viewable "$MENU_WID" || { echo "終了 was chosen during the $name" >&2; return 1; }
  xdotool key Escape
  xsession_wait 10 gone "$MENU_WID" || { echo "the menu did not close" >&2; return 1; }
  tray_process_gone "$PROG_PID" && { echo "the program ended during the $name" >&2; return 1; }
  real_viewable "$chooser" || { echo "the $name closed" >&2; return 1; }

  menu_open "$chooser" "$name" || return 1
  xdotool key f
  xsession_wait 10 fixed || { echo "固定 did not fix the window during the $name" >&2; return 1; }
  menu_open "$chooser" "$name" || return 1
  xdotool key f
  xsession_wait 10 unfixed || { echo "固定 did not unfix the window during the $name" >&2; return 1; }

  known=$(known_windows)
  menu_open "$chooser" "$name" || return 1
  xdotool key s
  xsession_wait 10 gone "$MENU_WID" || { echo "設定 could not be chosen during the $name" >&2; return 1; }
  if [ -z "$SETTINGS_WID" ]; then
    # shellcheck disable=SC2086
    tray_wait_new_window "$PROG_PID" 20 $known "$MENU_WID" || { echo "設定 opened no settings window during the $name" >&2; return 1; }
    SETTINGS_WID=$NEW_WID
  fi
  real_viewable "$SETTINGS_WID" || { echo "no settings window after 設定 during the $name" >&2; return 1; }
  real_viewable "$chooser" || { echo "the $name closed" >&2; return 1; }
}

close_chooser() {  # CHOOSER
  # The chooser still has the keyboard after "設定...(&S)" showed the settings window during it.
  real_activate "$1"
  xdotool key --clearmodifiers Escape
  xsession_wait 10 gone "$1" || { echo "Esc did not close the chooser" >&2; return 1; }
}

open_chooser() {  # TEMPLATE CONTROL WINDOW
  local known
  known=$(known_windows)
  real_click "$1" "$2" "$3"
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 20 $known || { echo "no chooser opened for $1/$2" >&2; return 1; }
  CHOOSER=$NEW_WID
  xsession_wait 10 real_viewable "$CHOOSER" || return 1
  # Window managers place a dialog where they like; in the bottom-left corner it leaves the main
  # window's navigation buttons in sight.
  xsession_geometry "$CHOOSER"
  xdotool windowmove "$CHOOSER" 0 $((800 - GH - 30))
  low_left() { xsession_geometry "$CHOOSER" && [ "$GX" -le 10 ] && [ $((GY + GH)) -ge 700 ]; }
  xsession_wait 10 low_left || { echo "the chooser could not be moved aside" >&2; return 1; }
}

# The settings window shown (from the tray menu) or hidden (its ×), as the next chooser needs:
# shown, it covers the input window.
settings_shown() {  # yes|no
  if [ "$1" = no ]; then
    [ -n "$SETTINGS_WID" ] && real_viewable "$SETTINGS_WID" || return 0
    real_click 105 2 "$SETTINGS_WID"
    xsession_wait 15 gone "$SETTINGS_WID"
  else
    real_viewable "$SETTINGS_WID" && return 0
    tray_open_menu || return 1
    xdotool key s
    xsession_wait 15 real_viewable "$SETTINGS_WID"
  fi
}

failed=0
run() {  # NAME TEMPLATE CONTROL WINDOW-VARIABLE
  local name=$1
  if settings_shown "$([ "$2" = 105 ] && echo yes || echo no)" && open_chooser "$2" "$3" "${!4}" &&
     check_menu "$CHOOSER" "$name" && close_chooser "$CHOOSER"; then
    echo "pass: the tray menu during the $name"
  else
    failed=$((failed + 1))
    xsession_screenshot "$(shot "failed-$name")"
    echo "FAIL: the tray menu during the $name" >&2
  fi
}

# The input window's choosers come first, each with the settings window hidden, so that
# "設定...(&S)" shows it; the settings window's choosers then open from it.
run "input-window colour chooser" 103 1039 INPUT_WID
run "icon picker" 103 1022 INPUT_WID
run "settings colour chooser" 105 1068 SETTINGS_WID
run "settings font chooser" 105 1049 SETTINGS_WID
[ "$failed" = 0 ] || { echo "$failed of 4 choosers failed" >&2; exit 1; }

# No chooser open: "終了(&C)" ends the program.
tray_open_menu
xdotool key c
xsession_wait 15 tray_process_gone "$PROG_PID" || { echo "終了 did not end the program" >&2; exit 1; }
echo "the tray menu works during every chooser under $WM"
