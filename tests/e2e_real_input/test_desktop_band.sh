#!/usr/bin/env bash
# The gadget on the desktop (DISP/BELOW=1) under the window manager TESSALY_WM names, with real
# clicks: it has the below state, no taskbar or pager entry and is on every workspace; a normal
# window raised over it and clicked stays above it, a click on the gadget does not raise it over
# that window, the note editor opened by a day click comes above that window and stays there;
# "show desktop" leaves the gadget shown; after the window manager is replaced it is still below.
# The stay-on-top box 1016 takes it off the desktop and back into the top-most band.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"
e2e_pin_today
programs_need xclock
[ -x "${TESSALY_XSHOWDESKTOP:-}" ] || { echo "TESSALY_XSHOWDESKTOP names no program" >&2; exit 1; }

real_start "$1" "$2" $'[DISP]\nX=300\nY=200\nALPHA=255\nBELOW=1\n'
WM=$REAL_WM
xsession_wait 10 tray_window_at "$MAIN_WID" 300 200 || { echo "the window did not open at (300, 200)" >&2; exit 1; }
shot() { echo "$ARTIFACTS/desktop-band-$WM-$1.png"; }
OTHER_PID=
cleanup_other() { [ -z "$OTHER_PID" ] || xsession_end "xclock" "$OTHER_PID"; }
trap 'cleanup_other; e2e_teardown' EXIT
fail() {
  xsession_screenshot "$(shot failed)" || true
  echo "$*" >&2
  echo "main window $MAIN_WID, other window ${OTHER_WID:-none}, input window ${INPUT_WID:-none}" >&2
  xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW _NET_SHOWING_DESKTOP >&2 || true
  local w
  for w in "$MAIN_WID" ${OTHER_WID:-} ${INPUT_WID:-}; do xprop -id "$w" WM_TRANSIENT_FOR _NET_WM_STATE _NET_WM_WINDOW_TYPE WM_STATE >&2 || true; done
  exit 1
}

# The topmost window at a screen point is WID or the frame around it.
on_top_at() {  # WID X Y
  local top
  xdotool mousemove "$2" "$3"
  top=$(xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p')
  [ -n "$top" ] || return 1
  [ "$top" = "$(($1))" ] || xwininfo -tree -id "$top" 2>/dev/null | grep -qi "^ *$(printf '0x%x' "$1") "
}
all_desktops() { xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | grep -q '= 4294967295$'; }
desktop_states() {
  real_has_state "$MAIN_WID" _NET_WM_STATE_BELOW && real_has_state "$MAIN_WID" _NET_WM_STATE_SKIP_TASKBAR &&
    real_has_state "$MAIN_WID" _NET_WM_STATE_SKIP_PAGER &&
    ! real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE && all_desktops "$MAIN_WID"
}
xsession_wait 15 desktop_states || fail "the gadget lacks the desktop states"
echo "pass: below, no taskbar or pager entry, on every workspace"

# A normal window over the gadget's top-left part (the clock and the first month), away from the
# second month, where the clicks on the gadget land.
xclock -geometry 220x220+250+150 >/dev/null 2>&1 &
OTHER_PID=$!
# xclock names no process id on its window; it is the one xclock window of this display. (Not
# xlogo: an xfwm4 started while an xlogo window is on the display dies of an X error, BadGC.)
other_window() { xdotool search --onlyvisible --classname '^xclock$' 2>/dev/null | head -n 1; }
other_window_up() { [ -n "$(other_window)" ]; }
xsession_wait 20 other_window_up || fail "xclock mapped no window"
OTHER_WID=$(other_window)
xsession_wait 15 real_viewable "$OTHER_WID" || fail "xclock is not viewable"
# A point where both lie: the other window must be seen there.
OVER_X=380 OVER_Y=300
other_over() { real_above "$OTHER_WID" "$MAIN_WID" && on_top_at "$OTHER_WID" "$OVER_X" "$OVER_Y"; }
xdotool mousemove 360 280 click 1
xsession_wait 15 other_over || fail "the window clicked over the gadget is not above it"

read -r year month _ <<< "$E2E_TODAY"
real_rects "$year" "$month"
# Clicks on the gadget: the second month's title (its surface), which the other window leaves free.
real_click 102 1029 "$MAIN_WID"
xsession_wait 15 other_over || fail "a click on the gadget raised it over the other window"
real_has_state "$MAIN_WID" _NET_WM_STATE_BELOW || fail "a click on the gadget took its below state"
xsession_screenshot "$(shot other-over)"
echo "pass: the other window stays above the gadget, also after a click on the gadget"

# A day of the second month that the other window leaves free (its cell right of and below the
# other window) opens the note editor, left of the gadget and over the other window.
day=$(awk '$1 == "day" && $2 == 1 && $6 > 180 && $7 > 180 { print $5; exit }' <<<"$REAL_RECTS")
[ -n "$day" ] || fail "no day of the second page beside the other window"
known=$(known_windows)
real_click 102 "day1.$day" "$MAIN_WID"
tray_wait_new_window "$PROG_PID" 20 $known || fail "the note editor did not open"
INPUT_WID=$NEW_WID
xsession_wait 15 real_viewable "$INPUT_WID" || fail "the note editor is not viewable"
# A point of the note editor's edit field that lies over the other window.
real_rect 103 1031 "$INPUT_WID"
xsession_geometry "$OTHER_WID"
EX=$(( (RL > GX ? RL : GX) + 5 )) EY=$(( (RT > GY ? RT : GY) + 5 ))
[ "$EX" -lt "$RR" ] && [ "$EX" -lt $((GX + GW)) ] && [ "$EY" -lt "$RB" ] && [ "$EY" -lt $((GY + GH)) ] ||
  fail "the note editor's edit field does not overlap the other window"
input_over() {
  real_above "$INPUT_WID" "$OTHER_WID" && real_above "$INPUT_WID" "$MAIN_WID" && on_top_at "$INPUT_WID" "$EX" "$EY"
}
xsession_wait 15 input_over || fail "the note editor opened below the other window"
# The other window clicked again (where the editor leaves it free): the editor stays above it.
xdotool mousemove 460 360 click 1
xsession_wait 15 other_over || fail "the other window is not above the gadget after its click"
xsession_wait 15 input_over || fail "a click on the other window buried the note editor"
xsession_screenshot "$(shot editor-over)"
real_click 103 2 "$INPUT_WID"
xsession_wait 15 gone "$INPUT_WID" || fail "× did not hide the note editor"
echo "pass: the note editor opens and stays above the other window"

# Show the desktop: the other window goes, the gadget stays.
"$TESSALY_XSHOWDESKTOP" 1
showing() { xprop -root _NET_SHOWING_DESKTOP 2>/dev/null | grep -q '= 1$'; }
xsession_wait 15 showing || fail "the window manager does not show the desktop"
# openbox and xfwm4 unmap the other windows; mutter minimizes them and kwin raises the desktop's
# windows over them, both keeping them mapped.
other_put_away() {
  case $WM in
    mutter|wayland) real_has_state "$OTHER_WID" _NET_WM_STATE_HIDDEN ;;
    kwin) real_above "$MAIN_WID" "$OTHER_WID" ;;
    *) gone "$OTHER_WID" ;;
  esac
}
xsession_wait 15 other_put_away || fail "showing the desktop left the other window"
real_viewable "$MAIN_WID" || fail "showing the desktop hid the gadget"
xsession_geometry "$MAIN_WID"
main_on_top() { on_top_at "$MAIN_WID" "$OVER_X" "$OVER_Y"; }
xsession_wait 15 main_on_top || fail "the gadget is not seen on the shown desktop"
xsession_screenshot "$(shot show-desktop)"
"$TESSALY_XSHOWDESKTOP" 0
not_showing() { ! showing; }
xsession_wait 15 not_showing || fail "the desktop is still shown"
xsession_wait 15 real_viewable "$OTHER_WID" || fail "the other window did not come back"
real_activate "$OTHER_WID"
xsession_wait 15 other_over || fail "after the shown desktop the gadget is above the other window"
echo "pass: show desktop leaves the gadget"

# The stay-on-top box takes the gadget off the desktop: top-most, over the other window.
real_click 102 1016 "$MAIN_WID"
top_most() {
  real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE && ! real_has_state "$MAIN_WID" _NET_WM_STATE_BELOW &&
    on_top_at "$MAIN_WID" "$OVER_X" "$OVER_Y"
}
xsession_wait 15 top_most || fail "the stay-on-top box did not take the gadget over the other window"
xsession_screenshot "$(shot top-most)"
echo "pass: stay-on-top takes the gadget off the desktop"
# The settings window's desktop box and "適用" take it from the top-most band back to the desktop.
known=$(known_windows)
tray_open_menu || fail "no tray menu"
xdotool key s
# shellcheck disable=SC2086
tray_wait_new_window "$PROG_PID" 20 $known "$MENU_WID" || fail "the settings window did not open"
SETTINGS_WID=$NEW_WID
real_click 105 1074 "$SETTINGS_WID"
real_click 105 1 "$SETTINGS_WID"
xsession_wait 15 desktop_states || fail "the desktop box and 適用 did not put the gadget back on the desktop"
real_click 105 2 "$SETTINGS_WID"
xsession_wait 15 gone "$SETTINGS_WID" || fail "× did not hide the settings window"
real_activate "$OTHER_WID"
xsession_wait 15 other_over || fail "back on the desktop the gadget is above the other window"
echo "pass: the desktop box takes the gadget out of the top-most band"

# The window manager replaced by a new one of its kind: the gadget is still below. (A Wayland
# compositor is the session itself: its X clients end with it, so there it is not replaced.)
if [ "$WM" = wayland ]; then
  echo "pass: below after the window manager's restart (not asked: the compositor is the session)"
  exit 0
fi
xsession_end "the window manager" "$XSESSION_WM"
case $WM in
  xfwm4|mutter|kwin)
    xsession_end_dbus_session "$XSESSION_DBUS" 10 "$XSESSION_DIR/config"
    rm -f "$XSESSION_DIR/$WM.pid"  # the new session writes the new process id
    "xsession_start_$WM" ;;
  *) xsession_start_openbox ;;
esac
xsession_restart_tray
xsession_wait 15 desktop_states || fail "after the window manager's restart the gadget lacks the desktop states"
xdotool mousemove 360 280 click 1
xsession_wait 15 other_over || fail "after the window manager's restart the other window is not above the gadget"
real_click 102 1029 "$MAIN_WID"
xsession_wait 15 other_over || fail "after the window manager's restart a click raised the gadget"
xsession_screenshot "$(shot restarted)"
echo "pass: below after the window manager's restart"

echo "the gadget lives on the desktop under $WM"
