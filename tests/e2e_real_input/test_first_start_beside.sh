#!/usr/bin/env bash
# The first start with the settings the build puts beside the program: the gadget stands in the
# top-right corner of the work area, and the settings window (from the tray menu) and the note
# editor (a click on a day) open beside it, on its left, without covering any of it.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"

real_start "$1" "$2" "$(cat "$E2E_ROOT/res/tessaly.ini")"
WM=$REAL_WM
shot() { echo "$ARTIFACTS/first-start-beside-$WM-$1.png"; }
fail() { xsession_screenshot "$(shot failed)"; echo "$*" >&2; exit 1; }

# The work area: "LEFT TOP RIGHT BOTTOM".
read -r wl wt wr wb < <(real_work_area)
in_corner() { xsession_geometry "$MAIN_WID" && [ $((GX + GW)) = "$wr" ] && [ "$GY" = "$wt" ]; }
xsession_wait 10 in_corner || fail "the gadget is at ${GW}x$GH+$GX+$GY, not in the corner $wr, $wt of the work area"
main_l=$GX main_t=$GY main_r=$((GX + GW)) main_b=$((GY + GH))

# WID lies inside the work area and left of the gadget, level with its top.
beside() {
  xsession_geometry "$1" || return 1
  [ $((GX + GW)) -le "$main_l" ] && [ "$GX" -ge "$wl" ] && [ "$GY" = "$main_t" ] && [ $((GY + GH)) -le "$wb" ]
}

tray_open_menu || fail "the tray menu did not open"
xdotool key s
tray_wait_new_window "$PROG_PID" 10 "$MAIN_WID" || fail "the settings window did not open"
settings=$NEW_WID
xsession_wait 10 beside "$settings" ||
  fail "the settings window is at ${GW}x$GH+$GX+$GY, over the gadget at $main_l,$main_t-$main_r,$main_b"
xsession_screenshot "$(shot settings)"
echo "settings window at ${GW}x$GH+$GX+$GY beside the gadget at $main_l,$main_t-$main_r,$main_b"
# "×" covers (197, 287)-(215, 303) of the 222 x 310 template in its 3-pixel frame.
xsession_click_du "$settings" 222 321 3 206 295
xsession_wait 10 gone "$settings" || fail "the settings window did not close"

# A day of the first month: the 15th always lies in its third or fourth week.
read -r year month < <(date '+%Y %-m')
real_rects "$year" "$month"
real_click 102 day1.15 "$MAIN_WID"
tray_wait_new_window "$PROG_PID" 10 "$MAIN_WID" || fail "the note editor did not open"
editor=$NEW_WID
xsession_wait 10 beside "$editor" ||
  fail "the note editor is at ${GW}x$GH+$GX+$GY, over the gadget at $main_l,$main_t-$main_r,$main_b"
xsession_screenshot "$(shot note-editor)"
echo "note editor at ${GW}x$GH+$GX+$GY beside the gadget: first start under $WM puts both beside it"
