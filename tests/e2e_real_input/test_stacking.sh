#!/usr/bin/env bash
# Owned windows stay above their owner under the window manager TESSALY_WM names: the input window,
# the icon picker, the settings window and the choosers carry WM_TRANSIENT_FOR (their owner)
# while mapped, stay above it after real clicks on the owner, with and without the owner top-most
# (then they are above all normal windows too), and a modal window stays above every window it
# blocks. The main window and its owned windows are on every workspace.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"
e2e_pin_today

# At the screen's left edge the input window opens at x = 0, over the main window's left part.
real_start_at "$1" "$2" 0 100
shot() { echo "$ARTIFACTS/stacking-$WM-$1.png"; }
# A failure leaves the screen, the window manager's stacking list and the window tree behind.
fail() {
  xsession_screenshot "$(shot failed)"
  echo "$*" >&2
  echo "main window $MAIN_WID, input window ${INPUT_WID:-none}" >&2
  xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW >&2 || true
  xwininfo -root -tree >&2 || true
  local w
  for w in "$MAIN_WID" ${INPUT_WID:-}; do xprop -id "$w" WM_TRANSIENT_FOR _NET_WM_STATE WM_STATE >&2 || true; done
  exit 1
}

# The topmost window at a screen point, as the X server stacks them.
window_at() {
  xdotool mousemove "$1" "$2"
  xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p'
}
# True when WID is the topmost window at (X, Y): the window there is WID itself or the frame a
# reparenting window manager put around it.
on_top_at() {
  local top
  top=$(window_at "$2" "$3")
  [ -n "$top" ] || return 1
  [ "$top" = "$(($1))" ] || xwininfo -tree -id "$top" 2>/dev/null | grep -qi "^ *$(printf '0x%x' "$1") "
}

# OWNED is transient for OWNER, stacked above it, and the topmost window at (X, Y).
owned_above() {  # OWNED OWNER X Y
  real_is_transient_for "$1" "$2" && real_above "$1" "$2" && on_top_at "$1" "$3" "$4"
}

read -r year month _ <<< "$E2E_TODAY"
real_rects "$year" "$month"
# Day cells of the second page right of where the input window reaches: clicks on the owner.
input_w=$(awk '$1 == "window" && $2 == 103 { print $4 + 2 * $3 }' <<<"$REAL_RECTS")
free_days=$(awk -v w="$input_w" '$1 == "day" && $2 == 1 && $6 > w + 4 { print $5 }' <<<"$REAL_RECTS" | head -n 3 | tr '\n' ' ')
read -r day_a day_b day_c <<<"$free_days"
[ -n "$day_c" ] || fail "no day cells beside the input window"

known=$(known_windows)
real_click 102 "day1.$day_a" "$MAIN_WID"
tray_wait_new_window "$PROG_PID" 20 $known || fail "the input window did not open"
INPUT_WID=$NEW_WID
xsession_wait 15 real_viewable "$INPUT_WID"
# A point of the input window's note edit (white) over the main window.
real_point 103 1031 "$INPUT_WID"
EDIT_X=$PX EDIT_Y=$PY
input_on_top() {
  owned_above "$INPUT_WID" "$MAIN_WID" "$EDIT_X" "$EDIT_Y" &&
    real_pixel_is "$(shot input)" "$EDIT_X" "$EDIT_Y" "255 255 255"
}
xsession_wait 15 input_on_top || fail "the input window is not above the main window (not top-most)"

# Clicks on the owner: another day, then the main window's month title (its surface).
real_click 102 "day1.$day_b" "$MAIN_WID"
xsession_wait 15 input_on_top || fail "a click on the main window buried the input window"
real_click 102 1029 "$MAIN_WID"
xsession_wait 15 input_on_top || fail "a click on the month title buried the input window"
echo "pass: input window above the main window, not top-most"

# Top-most: the check box 1016; the input window takes the above state and stays above.
real_click 102 1016 "$MAIN_WID"
both_above() { real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE && real_has_state "$INPUT_WID" _NET_WM_STATE_ABOVE; }
xsession_wait 15 both_above || fail "the main window and its input window are not both above"
xsession_wait 15 input_on_top || fail "the input window is not above the top-most main window"
real_click 102 "day1.$day_c" "$MAIN_WID"
xsession_wait 15 input_on_top || fail "a click on the top-most main window buried the input window"
# Hidden and shown again while the owner is top-most: it comes back above it.
real_click 103 2 "$INPUT_WID"
xsession_wait 15 gone "$INPUT_WID" || fail "× did not hide the input window"
real_click 102 "day1.$day_a" "$MAIN_WID"
xsession_wait 15 real_viewable "$INPUT_WID" || fail "the input window did not open again"
xsession_wait 15 input_on_top || fail "the input window opened again below the top-most main window"
xsession_wait 15 both_above || fail "the input window opened again without the above state"
echo "pass: input window above the top-most main window"

# The modal picker over the input window, above both windows it blocks, also after clicks on them.
known=$(known_windows)
real_click 103 1022 "$INPUT_WID"
tray_wait_new_window "$PROG_PID" 20 $known || fail "the icon picker did not open"
PICKER_WID=$NEW_WID
real_point 104 icon7 "$PICKER_WID"
PICK_X=$PX PICK_Y=$PY
picker_on_top() {
  owned_above "$PICKER_WID" "$INPUT_WID" "$PICK_X" "$PICK_Y" && real_above "$PICKER_WID" "$MAIN_WID" &&
    real_has_state "$PICKER_WID" _NET_WM_STATE_MODAL && real_has_state "$PICKER_WID" _NET_WM_STATE_ABOVE
}
xsession_wait 15 picker_on_top || fail "the picker is not above the windows it blocks"
real_click 102 "day1.$day_b" "$MAIN_WID"
real_click 103 1032 "$INPUT_WID"
xsession_wait 15 picker_on_top || fail "clicks on the blocked windows buried the picker"
real_viewable "$PICKER_WID" || fail "a click on a blocked window closed the picker"
xsession_screenshot "$(shot picker)"
# After clicks on the windows it blocks, the picker has the keyboard again.
xsession_wait 15 real_has_focus "$PICKER_WID" || fail "clicks on the blocked windows took the keyboard from the picker"
xdotool key --clearmodifiers Escape
xsession_wait 15 gone "$PICKER_WID" || fail "Esc did not close the picker"
echo "pass: the modal picker above the input and main windows"

# On every workspace: the main window, the input window and a chooser stay on another one.
[ "$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed 's/.* = //')" -ge 2 ] || fail "the window manager offers one workspace"
all_desktops() { xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | grep -q '= 4294967295$'; }
xsession_wait 10 all_desktops "$MAIN_WID" || fail "the main window is not on every workspace"
xsession_wait 10 all_desktops "$INPUT_WID" || fail "the input window is not on every workspace"
xdotool set_desktop 1
on_desktop_1() { [ "$(xprop -root _NET_CURRENT_DESKTOP | sed 's/.* = //')" = 1 ]; }
xsession_wait 10 on_desktop_1 || fail "the workspace did not change"
both_viewable() { real_viewable "$MAIN_WID" && real_viewable "$INPUT_WID"; }
xsession_wait 10 both_viewable || fail "the main or input window is gone on the second workspace"
known=$(known_windows)
real_click 103 1039 "$INPUT_WID"
tray_wait_new_window "$PROG_PID" 20 $known || fail "no colour chooser on the second workspace"
CHOOSER=$NEW_WID
xsession_wait 10 all_desktops "$CHOOSER" || fail "the chooser is not on every workspace"
real_point 103 1032 "$INPUT_WID"
chooser_on_top() { real_is_transient_for "$CHOOSER" "$INPUT_WID" && real_above "$CHOOSER" "$INPUT_WID"; }
xsession_wait 15 chooser_on_top || fail "the chooser is not above the input window"
xsession_screenshot "$(shot desktop-1)"
xdotool set_desktop 0
on_desktop_0() { [ "$(xprop -root _NET_CURRENT_DESKTOP | sed 's/.* = //')" = 0 ]; }
xsession_wait 10 on_desktop_0 || fail "the workspace did not change back"
xsession_wait 10 real_viewable "$CHOOSER" || fail "the chooser is gone on the first workspace"
real_activate "$CHOOSER"
xdotool key --clearmodifiers Escape
xsession_wait 15 gone "$CHOOSER" || fail "Esc did not close the chooser"
echo "pass: on every workspace"

# The settings window (owned by the top-most main window) and its chooser above it.
real_click 103 2 "$INPUT_WID"
xsession_wait 15 gone "$INPUT_WID" || fail "× did not hide the input window"
known=$(known_windows)
tray_open_menu || fail "no tray menu"
xdotool key s
# shellcheck disable=SC2086
tray_wait_new_window "$PROG_PID" 20 $known "$MENU_WID" || fail "the settings window did not open"
SETTINGS_WID=$NEW_WID
real_point 105 1052 "$SETTINGS_WID"
settings_on_top() {
  owned_above "$SETTINGS_WID" "$MAIN_WID" "$PX" "$PY" && real_has_state "$SETTINGS_WID" _NET_WM_STATE_ABOVE
}
xsession_wait 15 settings_on_top || fail "the settings window is not above the top-most main window"
known=$(known_windows)
real_click 105 1068 "$SETTINGS_WID"
tray_wait_new_window "$PROG_PID" 20 $known || fail "no colour chooser from the settings window"
CHOOSER=$NEW_WID
chooser_over_settings() {
  real_is_transient_for "$CHOOSER" "$SETTINGS_WID" && real_above "$CHOOSER" "$SETTINGS_WID" &&
    real_above "$CHOOSER" "$MAIN_WID" && real_has_state "$CHOOSER" _NET_WM_STATE_MODAL
}
xsession_wait 15 chooser_over_settings || fail "the chooser is not above the settings window"
real_click 105 n42 "$SETTINGS_WID"
xsession_wait 15 chooser_over_settings || fail "a click on the blocked settings window buried the chooser"
xsession_screenshot "$(shot settings-chooser)"
xsession_wait 15 real_has_focus "$CHOOSER" || fail "a click on the blocked settings window took the keyboard from the chooser"
xdotool key --clearmodifiers Escape
xsession_wait 15 gone "$CHOOSER" || fail "Esc did not close the chooser"
echo "pass: the settings window and its chooser above their owners"
echo "owned windows stay above their owners under $WM"
