#!/usr/bin/env bash
# The gadget under one of the desktops people run (TESSALY_WM: mutter or kwin on X11, wayland for
# a Wayland session whose X clients run on XWayland), with one program and one other window
# (xev, which logs the clicks it gets) on one display and real pointer input throughout: the
# gadget opens where its settings file placed it, keep-below leaves the other window over it
# after clicks on both, it is on every workspace, stay-on-top takes it over the other window and
# holds after a click there, its transparent background shows the other window through a pixel
# of the background colour and a click on that pixel reaches the other window, the note editor
# and the settings window (opened from the tray icon's menu) stay above it, and a click on the tray
# icon brings the gadget back after "×" hid it. The screen is kept as
# desktop-<desktop>.png. In the Wayland session xdotool's input reaches XWayland's clients (the
# gadget, xev, the tray icon) but not the compositor, so a click the window manager is to act on
# (raise, focus) is followed there by a request to activate the window clicked.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../e2e_real_input/real_lib.sh"
e2e_pin_today

WM=${TESSALY_WM:?TESSALY_WM names the desktop}
# The gadget's client area is 266 x 317 at (300, 200); the other window covers its top-left part
# (the clock line's free corner and the first month's title), away from the second month.
GADGET_X=300 GADGET_Y=200
real_start "$1" "$2" "[DISP]"$'\n'"X=$GADGET_X"$'\n'"Y=$GADGET_Y"$'\n'"ALPHA=255"$'\n'"BELOW=1"$'\n'"BACKTRPRCY=1"$'\n'
shot() { echo "$ARTIFACTS/desktop-$WM-$1.png"; }
OTHER_PID=
trap '[ -z "$OTHER_PID" ] || xsession_end xev "$OTHER_PID"; e2e_teardown' EXIT
fail() {
  xsession_screenshot "$(shot failed)" || true
  echo "$WM: $*" >&2
  echo "main window $MAIN_WID, other window ${OTHER_WID:-none}, owned window ${OWNED_WID:-none}" >&2
  xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW _NET_CURRENT_DESKTOP >&2 || true
  local w
  for w in "$MAIN_WID" ${OTHER_WID:-} ${OWNED_WID:-}; do xprop -id "$w" WM_TRANSIENT_FOR _NET_WM_STATE _NET_WM_DESKTOP >&2 || true; done
  exit 1
}

# The topmost window that takes input at a screen point, as the X server finds it: WID itself or
# the frame a reparenting window manager put around it.
window_at() {
  xdotool mousemove "$1" "$2"
  xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p'
}
on_top_at() {  # WID X Y
  local top
  top=$(window_at "$2" "$3")
  [ -n "$top" ] || return 1
  [ "$top" = "$(($1))" ] || xwininfo -tree -id "$top" 2>/dev/null | grep -qi "^ *$(printf '0x%x' "$1") "
}
# A real click at (X, Y) on window WID. In a Wayland session the compositor takes no input that
# xdotool makes (only XWayland's clients get it), so it does not raise or focus on that click:
# WID is then also asked to be the active window, as a taskbar asks for it.
wm_click() {  # X Y WID
  xdotool mousemove "$1" "$2" click 1
  [ "$WM" != wayland ] || xdotool windowactivate "$3" 2>/dev/null || true
}
gadget_click() {  # TARGET
  real_click 102 "$1" "$MAIN_WID"
  [ "$WM" != wayland ] || xdotool windowactivate "$MAIN_WID" 2>/dev/null || true
}
all_desktops() { xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | grep -q '= 4294967295$'; }
current_desktop_is() { [ "$(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | sed 's/.* = //')" = "$1" ]; }

# Placed where the settings file says.
xsession_wait 15 tray_window_at "$MAIN_WID" "$GADGET_X" "$GADGET_Y" ||
  fail "the gadget did not open at ($GADGET_X, $GADGET_Y)"
echo "pass: opens where it was placed"

# The other window: xev, line-buffered so that each event it gets is in its log at once.
stdbuf -oL xev -geometry 220x220+200+150 -name tessaly-below >"$ARTIFACTS/desktop-$WM-xev.log" 2>&1 &
OTHER_PID=$!
other_window() { xdotool search --onlyvisible --name '^tessaly-below$' 2>/dev/null | head -n 1; }
other_up() { [ -n "$(other_window)" ]; }
xsession_wait 20 other_up || fail "xev mapped no window"
OTHER_WID=$(other_window)
inside_other() { [ "$1" -gt "$OX" ] && [ "$1" -lt $((OX + OW)) ] && [ "$2" -gt "$OY" ] && [ "$2" -lt $((OY + OH)) ]; }
# A point of the other window's own background beside the gadget (below xev's inner window in
# its top-left corner), the first month's title and the clock line's free top-left corner of the
# gadget (its background colour), which both lie over the other window.
real_point 102 1006 "$MAIN_WID"
OVER_X=$PX OVER_Y=$PY
KEY_X=$((GADGET_X + 1)) KEY_Y=$((GADGET_Y + 1))
# A window manager places a new window where it likes (mutter does not keep xev's asked
# position): it is moved there, as a user would drag it, and waited for.
# (xdotool's window geometry counts a frame's offset twice: xwininfo's absolute place is read.)
other_in_place() {
  local info
  info=$(xwininfo -id "$OTHER_WID" 2>/dev/null) || return 1
  read -r OX OY OW OH < <(awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }' <<<"$info")
  FREE_X=$((OX + 40)) FREE_Y=$((OY + OH - 20))
  [ "$FREE_X" -lt "$GADGET_X" ] && inside_other "$FREE_X" "$FREE_Y" && inside_other "$OVER_X" "$OVER_Y" &&
    inside_other "$KEY_X" "$KEY_Y"
}
other_in_place || xdotool windowmove "$OTHER_WID" 200 150
xsession_wait 15 other_in_place && echo "other window: $OW x $OH at $OX, $OY" || fail "the other window ($OW x $OH at $OX, $OY) does not lie as planned under the gadget"

# Keep-below: the other window, clicked, is over the gadget, and a click on the gadget (the
# second month's title) leaves it there.
other_over() { real_above "$OTHER_WID" "$MAIN_WID" && on_top_at "$OTHER_WID" "$OVER_X" "$OVER_Y"; }
below_states() { real_has_state "$MAIN_WID" _NET_WM_STATE_BELOW && ! real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE; }
xsession_wait 15 below_states || fail "the gadget lacks the below state"
wm_click "$FREE_X" "$FREE_Y" "$OTHER_WID"
xsession_wait 15 other_over || fail "the other window clicked is not over the kept-below gadget"
gadget_click 1029
xsession_wait 15 other_over || fail "a click on the kept-below gadget raised it over the other window"
xsession_screenshot "$(shot below)"
echo "pass: keep-below holds under another window"

# On every workspace, also after a switch to another one.
xsession_wait 10 all_desktops "$MAIN_WID" || fail "the gadget is not on every workspace"
xdotool set_desktop 1
xsession_wait 10 current_desktop_is 1 || fail "the workspace did not change"
xsession_wait 10 real_viewable "$MAIN_WID" || fail "the gadget is gone on the second workspace"
all_desktops "$MAIN_WID" || fail "the gadget left every workspace after the switch"
xdotool set_desktop 0
xsession_wait 10 current_desktop_is 0 || fail "the workspace did not change back"
xsession_wait 10 real_viewable "$OTHER_WID" || fail "the other window did not come back"
echo "pass: on every workspace"

# Stay-on-top (the check box on the gadget): over the other window, also after a click on it.
real_click 102 1016 "$MAIN_WID"
main_over() {
  real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE && ! real_has_state "$MAIN_WID" _NET_WM_STATE_BELOW &&
    on_top_at "$MAIN_WID" "$OVER_X" "$OVER_Y"
}
xsession_wait 15 main_over || fail "stay-on-top did not take the gadget over the other window"
wm_click "$FREE_X" "$FREE_Y" "$OTHER_WID"
xsession_wait 15 main_over || fail "a click on the other window took it over the stay-on-top gadget"
echo "pass: stay-on-top holds over another window"

# The transparent background: the screen shows the other window's own colour there, and a real click
# there is the other window's: xev logs a press at that point of its window.
# xev's background is white, which neither the desktop's own background nor the gadget's
# background colour is. The screen is read until it shows that (a desktop may still be sliding
# its workspaces back into place).
shows_below() {
  xsession_screenshot "$(shot transparent)" || return 1
  SEEN_BELOW=$(tray_pixel "$(shot transparent)" "$FREE_X" "$FREE_Y")
  SEEN_KEY=$(tray_pixel "$(shot transparent)" "$KEY_X" "$KEY_Y")
  [ "$SEEN_BELOW" = "255 255 255" ] && [ "$SEEN_KEY" = "$SEEN_BELOW" ]
}
xsession_wait 15 shows_below ||
  fail "the transparent background does not show the other window ($SEEN_KEY there, $SEEN_BELOW beside the gadget)"
on_top_at "$OTHER_WID" "$KEY_X" "$KEY_Y" || fail "the pointer over the gadget's background is not over the other window"
presses() { grep -c '^ButtonPress event' "$ARTIFACTS/desktop-$WM-xev.log" || true; }
before=$(presses)
xdotool mousemove "$KEY_X" "$KEY_Y" click 1
rel_x=$((KEY_X - OX)) rel_y=$((KEY_Y - OY))
pressed_there() {
  [ "$(presses)" -gt "$before" ] &&
    grep -A 2 '^ButtonPress event' "$ARTIFACTS/desktop-$WM-xev.log" | tail -n 2 | grep -q "($rel_x,$rel_y), root:($KEY_X,$KEY_Y)"
}
xsession_wait 10 pressed_there || fail "the click on the transparent background did not reach the other window"
xsession_wait 15 main_over || fail "the click through the gadget took the other window over it"
echo "pass: the transparent background shows the other window and lets the click through"

# The note editor, opened by a day of the second month, stays above its owner after a click on
# the owner.
read -r year month _ <<< "$E2E_TODAY"
real_rects "$year" "$month"
day=$(awk '$1 == "day" && $2 == 1 { print $5; exit }' <<<"$REAL_RECTS")
# With the background transparent only the day number's strokes take the click: the first
# opaque pixel of its cell in the gadget's own image.
# The cell's place and the image are taken again until the cell shows its number: a repaint or
# a restack that the click through the gadget started may still be on its way.
opaque_day_pixel() {
  DX= DY=
  real_rect 102 "day1.$day" "$MAIN_WID" || return 1
  xsession_window_image "$MAIN_WID" "$(shot gadget)" || return 1
  read -r DX DY < <(convert "$(shot gadget)" -crop "$((RR - RL))x$((RB - RT))+$((RL - GX))+$((RT - GY))" +repage \
    -alpha extract txt:- | awk -F '[,: ]+' '/#FFFFFF|white|gray\(255\)/ { print $1, $2; exit }') || return 1
  [ -n "${DX:-}" ]
}
xsession_wait 15 opaque_day_pixel || fail "the day number $day shows no opaque pixel"
known=$(known_windows)
xdotool mousemove $((RL + DX)) $((RT + DY)) click 1
tray_wait_new_window "$PROG_PID" 20 $known || fail "the note editor did not open"
OWNED_WID=$NEW_WID
xsession_wait 15 real_viewable "$OWNED_WID" || fail "the note editor is not viewable"
real_point 103 1031 "$OWNED_WID"
EDIT_X=$PX EDIT_Y=$PY
owned_above() {
  real_is_transient_for "$OWNED_WID" "$MAIN_WID" && real_above "$OWNED_WID" "$MAIN_WID" &&
    on_top_at "$OWNED_WID" "$EDIT_X" "$EDIT_Y"
}
xsession_wait 15 owned_above || fail "the note editor is not above the gadget"
gadget_click 1029
xsession_wait 15 owned_above || fail "a click on the gadget buried the note editor"
xsession_screenshot "$ARTIFACTS/desktop-$WM.png"
# The editor opened over the gadget leaves both on every workspace (a window manager that moves
# a window with an owner to the current workspace may take the owner along).
both_everywhere() { all_desktops "$MAIN_WID" && all_desktops "$OWNED_WID"; }
xsession_wait 10 both_everywhere || fail "with the note editor open the gadget or the editor is not on every workspace"
xdotool set_desktop 1
xsession_wait 10 current_desktop_is 1 || fail "the workspace did not change"
both_shown() { real_viewable "$MAIN_WID" && real_viewable "$OWNED_WID"; }
xsession_wait 10 both_shown || fail "the gadget or its note editor is gone on the second workspace"
xdotool set_desktop 0
xsession_wait 10 current_desktop_is 0 || fail "the workspace did not change back"
real_click 103 2 "$OWNED_WID"
xsession_wait 15 gone "$OWNED_WID" || fail "× did not hide the note editor"
echo "pass: the note editor stays above the gadget"

# The tray icon's menu (a real right click on the icon) opens the settings window, which stays
# above the gadget after a click on the gadget.
known=$(known_windows)
tray_open_menu || fail "no tray menu"
xdotool key s
# shellcheck disable=SC2086
tray_wait_new_window "$PROG_PID" 20 $known "$MENU_WID" || fail "the tray menu's item did not open the settings window"
OWNED_WID=$NEW_WID
real_point 105 1052 "$OWNED_WID"
EDIT_X=$PX EDIT_Y=$PY
xsession_wait 15 owned_above || fail "the settings window is not above the gadget"
gadget_click 1029
xsession_wait 15 owned_above || fail "a click on the gadget buried the settings window"
real_click 105 2 "$OWNED_WID"
xsession_wait 15 gone "$OWNED_WID" || fail "the settings window did not close"
echo "pass: the tray icon's menu opens the settings window, which stays above the gadget"

# "×" hides the gadget; a left click on the tray icon brings it back where it was, on every
# workspace and over the other window as before.
real_click 102 1012 "$MAIN_WID"
xsession_wait 15 gone "$MAIN_WID" || fail "× did not hide the gadget"
xsession_wait 10 tray_icon_centre "$PROG_PID" || fail "the tray icon went with the gadget"
xdotool mousemove "$TX" "$TY" click 1
xsession_wait 15 real_viewable "$MAIN_WID" || fail "a click on the tray icon did not bring the gadget back"
xsession_wait 15 tray_window_at "$MAIN_WID" "$GADGET_X" "$GADGET_Y" || fail "the gadget came back at ($GX, $GY)"
xsession_wait 10 all_desktops "$MAIN_WID" || fail "the gadget came back off the other workspaces"
xsession_wait 15 main_over || fail "the gadget came back below the other window"
echo "pass: the tray icon brings the hidden gadget back"
echo "the gadget behaves under $WM"
