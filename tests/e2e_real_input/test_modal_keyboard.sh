#!/usr/bin/env bash
# The keyboard stays with the window the user works in, under the window manager TESSALY_WM
# names. With a modal window open (the input window's icon picker and colour chooser, the settings
# window's colour chooser), a real click on a window it blocks, which ignores the click, leaves the
# keyboard with the modal window: it has the focus again, stays above the clicked window, and Esc
# closes it. "適用" in the settings window leaves the keyboard there, also when it takes the main
# window out of the top-most band; after a check box, "適用", "設定を保存" and the font chooser
# closed with Esc, the colour chooser opened from a swatch has the keyboard, keeps it after a
# click on the settings window and closes with Esc, and Esc then hides the settings window.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"
e2e_pin_today

real_start_at "$1" "$2" 600 200
shot() { echo "$ARTIFACTS/modal-keyboard-$WM-$1.png"; }
fail() { xsession_screenshot "$(shot failed)"; echo "$*" >&2; exit 1; }

# One line for every change of the active window the window manager makes from now on: a click on
# a window is answered by activating it, and the test waits for that answer before it looks at
# where the keyboard is.
ACTIVE_LOG="$XSESSION_DIR/active-window.log"
xprop -root -spy _NET_ACTIVE_WINDOW >"$ACTIVE_LOG" 2>/dev/null &
E2E_PIDS+=("$!")
active_changes() { wc -l <"$ACTIVE_LOG"; }
changed_since() { [ "$(active_changes)" -gt "$1" ]; }
xsession_wait 10 changed_since 0 || fail "no record of the active window"

# The window with the X focus and the window manager's active window, as two numbers.
keyboard_windows() {
  local focus active
  focus=$(xdotool getwindowfocus -f 2>/dev/null) || focus=0
  active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  echo "$((focus)) $((${active:-0}))"
}
# WID has the X focus and is the active window.
has_keyboard() { [ "$(keyboard_windows)" = "$(($1)) $(($1))" ]; }
# Fails the test unless WID has the keyboard within a while, telling where the keyboard is.
expect_keyboard() {  # WID WHY
  xsession_wait 15 has_keyboard "$1" && return 0
  fail "$2 (window $(($1)); focus and active window: $(keyboard_windows); the last active windows: $(tail -n 4 "$ACTIVE_LOG" | sed 's/.*# //' | tr '\n' ' '))"
}

# Prints the topmost window at (X, Y) once the pointer moved there is there.
window_under_pointer_at() {
  local loc
  loc=$(xdotool getmouselocation 2>/dev/null) && [[ $loc == "x:$1 y:$2 "* ]] && echo "${loc##*window:}"
}
ROOT_WID=$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')))
# True when TOP is WID or one of the windows WID lies in (the frame a window manager put round it).
frames() {  # TOP WID
  local id=$(($2)) parent
  while [ "$id" != "$ROOT_WID" ]; do
    [ "$id" = "$(($1))" ] && return 0
    parent=$(xwininfo -tree -id "$id" 2>/dev/null | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$parent" ] || return 1
    id=$((parent))
  done
  return 1
}
# True when WID is the topmost window at (X, Y); TOP_AT keeps the window found there.
on_top_at() {
  TOP_AT=
  xdotool mousemove "$2" "$3"
  TOP_AT=$(xsession_wait 5 window_under_pointer_at "$2" "$3") || return 1
  frames "$TOP_AT" "$1"
}

# A real click on the first of the targets of WID (template TPL) that no other window covers;
# the modal window MODAL, which blocks WID, has the keyboard before and after it, stays above
# WID and stays open.
click_blocked() {  # MODAL WID TPL TARGET...
  local modal=$1 wid=$2 tpl=$3 target before
  shift 3
  expect_keyboard "$modal" "the modal window does not have the keyboard to begin with"
  local seen=
  for target in "$@"; do
    real_point "$tpl" "$target" "$wid" && on_top_at "$wid" "$PX" "$PY" && break
    seen="$seen $target:${TOP_AT:-?}"
    PX=
  done
  [ -n "$PX" ] || fail "every target of window $wid is covered (target:window there$seen)"
  before=$(active_changes)
  xdotool mousemove "$PX" "$PY" click 1
  xsession_wait 15 changed_since "$before" || fail "the window manager did not answer the click on $wid"
  expect_keyboard "$modal" "a click on the blocked window $wid kept the keyboard from the modal window"
  real_above "$modal" "$wid" || fail "a click on the blocked window $wid buried the modal window"
  real_viewable "$modal" || fail "a click on the blocked window $wid closed the modal window"
}

esc_closes() {  # WID WHAT
  xdotool key --clearmodifiers Escape
  xsession_wait 15 gone "$1" || fail "Esc did not close the $2"
}

# Sets OWNED to a window of the program, not among KNOWN, that OWNER owns.
find_owned() {  # OWNER KNOWN...
  local owner=$1 id
  shift
  for id in $(tray_windows "$PROG_PID"); do
    [[ " $* " == *" $id "* ]] && continue
    real_is_transient_for "$id" "$owner" && { OWNED=$id; return 0; }
  done
  return 1
}

# Opens a modal window with a click on TPL/TARGET of WID; sets MODAL.
open_modal() {  # TPL TARGET WID WHAT
  local known
  known=$(known_windows)
  real_click "$1" "$2" "$3"
  # shellcheck disable=SC2086
  xsession_wait 20 find_owned "$3" $known || fail "the $4 did not open"
  MODAL=$OWNED
  xsession_wait 15 real_viewable "$MODAL" || fail "the $4 is not mapped"
}

read -r year month _ <<< "$E2E_TODAY"
real_rects "$year" "$month"
# Day cells of the main window, those of the second page (farther from the windows it owns) first.
main_days=$(for page in 1 0; do for day in 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22; do echo "day$page.$day"; done; done)

known=$(known_windows)
real_click 102 day0.15 "$MAIN_WID"
# shellcheck disable=SC2086
xsession_wait 20 find_owned "$MAIN_WID" $known || fail "the input window did not open"
INPUT_WID=$OWNED
xsession_wait 15 real_viewable "$INPUT_WID" || fail "the input window is not mapped"

# The icon picker: a click on the main window, then one on the input window (it blocks both).
open_modal 103 1022 "$INPUT_WID" "icon picker"
# shellcheck disable=SC2086
click_blocked "$MODAL" "$MAIN_WID" 102 $main_days
xsession_screenshot "$(shot picker)"
click_blocked "$MODAL" "$INPUT_WID" 103 1032 1033 1031 1034
esc_closes "$MODAL" "icon picker"
echo "pass: the icon picker keeps the keyboard after clicks on the windows it blocks"

open_modal 103 1039 "$INPUT_WID" "input window's colour chooser"
# shellcheck disable=SC2086
click_blocked "$MODAL" "$MAIN_WID" 102 $main_days
xsession_screenshot "$(shot input-chooser)"
esc_closes "$MODAL" "input window's colour chooser"
echo "pass: the input window's colour chooser keeps the keyboard after a click on the main window"

# The settings window, from the tray menu, with the input window hidden.
real_click 103 2 "$INPUT_WID"
xsession_wait 15 gone "$INPUT_WID" || fail "× did not hide the input window"
known=$(known_windows)
tray_open_menu || fail "no tray menu"
xdotool key s
# shellcheck disable=SC2086
xsession_wait 20 find_owned "$MAIN_WID" $known || fail "the settings window did not open"
SETTINGS_WID=$OWNED
xsession_wait 15 real_viewable "$SETTINGS_WID" || fail "the settings window is not shown"
expect_keyboard "$SETTINGS_WID" "the settings window opened without the keyboard"

# "適用" applies the settings window's copy, whose top-most switch is off: the main window, made
# top-most meanwhile, leaves the band, and the keyboard stays in the settings window.
real_click 102 1016 "$MAIN_WID"
xsession_wait 15 real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE || fail "the main window did not become top-most"
year_before=$(real_ini DISP_TIME YEAR)
real_click 105 1041 "$SETTINGS_WID"
expect_keyboard "$SETTINGS_WID" "a click on the settings window did not give it the keyboard"
real_click 105 1 "$SETTINGS_WID"
not_above() { ! real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE; }
xsession_wait 15 not_above || fail "適用 did not take the main window out of the top-most band"
expect_keyboard "$SETTINGS_WID" "適用 took the keyboard from the settings window"
echo "pass: the settings window keeps the keyboard after 適用"

# "設定を保存" writes the check box's field; the font chooser comes and goes with Esc; the colour
# chooser opened next from a swatch has the keyboard, keeps it after a click on the settings
# window, and closes with Esc.
real_click 105 3 "$SETTINGS_WID"
year_saved() { [ -n "$(real_ini DISP_TIME YEAR)" ] && [ "$(real_ini DISP_TIME YEAR)" != "$year_before" ]; }
xsession_wait 15 year_saved || fail "設定を保存 did not write the check box's field"
open_modal 105 1049 "$SETTINGS_WID" "font chooser"
expect_keyboard "$MODAL" "the font chooser opened without the keyboard"
esc_closes "$MODAL" "font chooser"
expect_keyboard "$SETTINGS_WID" "the keyboard did not come back to the settings window"
open_modal 105 1068 "$SETTINGS_WID" "settings colour chooser"
expect_keyboard "$MODAL" "the colour chooser opened without the keyboard"
click_blocked "$MODAL" "$SETTINGS_WID" 105 n42 1065 1064 1063 1053 1052 1051
xsession_screenshot "$(shot settings-chooser)"
esc_closes "$MODAL" "settings colour chooser"
expect_keyboard "$SETTINGS_WID" "the keyboard did not come back to the settings window"
esc_closes "$SETTINGS_WID" "settings window"
echo "pass: the settings window's choosers take Esc after 適用 and 設定を保存"
echo "the keyboard stays with the modal window under $WM"
