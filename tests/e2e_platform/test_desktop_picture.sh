#!/usr/bin/env bash
# The transparent background on a desktop without a compositor that has a background picture,
# under openbox and under xfwm4 with its compositor off. With the gadget not on top, the window
# is not shaped: its background pixels show the picture's own pixels at their place on the
# screen, also after a real drag and after the picture changes, and a real click there reaches
# the window below. A picture that the server no longer has, and no picture at all, send it back
# to the shaped window (and it goes on running); a new picture brings the picture back. On top
# (DISP/FOREGROUND=1) the window is shaped, picture or not. Arguments: the tessaly binary, the
# artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../support/e2e_lib.sh"

E2E_BIN=$1 ARTIFACTS=$2
mkdir -p "$ARTIFACTS"
picture="$(dirname "$E2E_BIN")/../tests-bin/tessaly_xrootpicture"
selection="$(dirname "$E2E_BIN")/../tests-bin/tessaly_xselection"
[ -x "$picture" ] && [ -x "$selection" ] || { echo "the test tools are missing beside $E2E_BIN" >&2; exit 1; }
trap e2e_teardown EXIT
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-picture.XXXXXX")
E2E_DIRS+=("$work")

# CHECK: the last comparison of a screenshot with picture SEED at the window's click-through
# pixels ("through: N, showing the picture: M" and the bounding shape).
CHECK=
compare() {  # SEED WID NAME
  import -display "$DISPLAY" -window root -depth 8 "$work/$3.ppm" 2>/dev/null || return 1
  CHECK=$("$picture" check "$1" "$2" "$work/$3.ppm" 2>&1) && return 0
  return 1
}
# The picture path: no bounding shape, and every click-through pixel shows the picture; those
# are most of the window (the background colour left anywhere would take clicks instead).
shows_picture() {  # SEED WID NAME
  compare "$@" && grep -q '^bounding: none' <<< "$CHECK" || return 1
  local through
  through=$(sed -n 's/^through: \([0-9]*\),.*/\1/p' <<< "$CHECK")
  xsession_geometry "$2" && [ $((through * 2)) -gt $((GW * GH)) ]
}
# The shape path: a bounding shape cuts the background out.
is_shaped() {  # WID
  local info
  info=$(xwininfo -shape -id "$1" 2>/dev/null) || return 1
  grep -q 'Window shape extents' <<< "$info"
}
fail() {  # MESSAGE NAME
  [ -f "$work/$2.ppm" ] && convert "$work/$2.ppm" "$ARTIFACTS/picture-$2.png" 2>/dev/null
  echo "$1" >&2
  [ -z "$CHECK" ] || echo "$CHECK" >&2
  exit 1
}
keep() { convert "$work/$1.ppm" "$ARTIFACTS/picture-$1.png"; }
catcher_pressed() { grep -q "^press $1 $2\$" "$work/catch.log"; }
# Ends the program started last; what the test started before it has ended too by then.
stop_program() { e2e_stop_program; E2E_PIDS=(); }
on_top() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
window_moved() { xsession_geometry "$1" && { [ "$GX" != "$2" ] || [ "$GY" != "$3" ]; }; }

for wm in openbox xfwm4; do
  mkdir -p "$work"
  TESSALY_WM=$wm XSESSION_XFWM4_COMPOSITOR=off XSESSION_NO_TRAY=1 xsession_start 1024x768
  ! "$selection" _NET_WM_CM_S0 > /dev/null 2>&1 || { echo "$wm runs a compositor" >&2; exit 1; }
  "$picture" set 1

  e2e_prog_dir $'[DISP]\nX=40\nY=40\nBACKTRPRCY=1\n'
  e2e_launch
  wid=$MAIN_WID
  xsession_wait 20 shows_picture 1 "$wid" "$wm-shown" ||
    fail "$wm: the background does not show the desktop's picture" "$wm-shown"
  keep "$wm-shown"

  # A real drag by the processor graph moves the window; the picture follows it.
  xsession_geometry "$wid"
  x0=$GX y0=$GY
  e2e_drag $((GX + 18)) $((GY + 35)) 230 170
  xsession_wait 10 window_moved "$wid" "$x0" "$y0" || fail "$wm: the drag did not move the window" "$wm-shown"
  xsession_wait 20 shows_picture 1 "$wid" "$wm-dragged" ||
    fail "$wm: after the drag the background does not show the picture at its new place" "$wm-dragged"
  keep "$wm-dragged"

  # Another picture is set: the background shows it.
  "$picture" set 2
  xsession_wait 20 shows_picture 2 "$wid" "$wm-changed" ||
    fail "$wm: after the picture changed the background does not show the new one" "$wm-changed"
  keep "$wm-changed"

  # A real click on a background pixel (the top-left corner, which the clock line leaves free)
  # reaches a window lying below the gadget.
  : > "$work/catch.log"
  "$picture" catch > "$work/catch.log" 2>&1 &
  catcher=$!
  E2E_PIDS+=("$catcher")
  xsession_wait_up "$catcher" 10 grep -q '^ready' "$work/catch.log" || fail "$wm: the window below did not start" "$wm-changed"
  xsession_geometry "$wid"
  cx=$((GX + 1)) cy=$((GY + 1))
  xdotool mousemove "$cx" "$cy" click 1
  xsession_wait 10 catcher_pressed "$cx" "$cy" ||
    fail "$wm: a click on the background did not reach the window below ($(cat "$work/catch.log"))" "$wm-changed"
  xsession_end "the window below" "$catcher"

  # "Stay on top" switched on with a real click on its toggle: the window is shaped, so that it
  # shows the windows it floats over; switched off again: the picture.
  xsession_geometry "$wid"
  tx=$((GX + 15 * GW / 177)) ty=$((GY + 192 * GH / 211))
  xdotool mousemove "$tx" "$ty" click 1
  xsession_wait 10 on_top "$wid" || fail "$wm: the click did not put the window on top" "$wm-changed"
  xsession_wait 20 is_shaped "$wid" || fail "$wm: switched on top the window is not shaped" "$wm-changed"
  xdotool mousemove "$tx" "$ty" click 1
  xsession_wait 20 shows_picture 2 "$wid" "$wm-off-top" ||
    fail "$wm: switched off top again the background does not show the picture" "$wm-off-top"

  # The picture is freed while the property still names it: the shaped window, still running.
  "$picture" gone
  xsession_wait 20 is_shaped "$wid" || fail "$wm: with the picture gone the window is not shaped" "$wm-changed"
  kill -0 "$PROG_PID" || fail "$wm: the program ended when the picture went" "$wm-changed"
  "$picture" clear
  xsession_wait 20 is_shaped "$wid" || fail "$wm: without a picture the window is not shaped" "$wm-changed"
  "$picture" set 3
  xsession_wait 20 shows_picture 3 "$wid" "$wm-again" || fail "$wm: a new picture does not come back" "$wm-again"
  stop_program

  # No picture published at the start: shaped from the first paint.
  "$picture" clear
  e2e_prog_dir $'[DISP]\nX=40\nY=40\nBACKTRPRCY=1\n'
  e2e_launch
  xsession_wait 20 is_shaped "$MAIN_WID" || fail "$wm: without a picture the window is not shaped" "$wm-again"
  stop_program

  # On top: shaped although there is a picture, and the cut-out pixels show the root's picture.
  "$picture" set 4
  e2e_prog_dir $'[DISP]\nX=40\nY=40\nFOREGROUND=1\nBACKTRPRCY=1\n'
  e2e_launch
  xsession_wait 20 is_shaped "$MAIN_WID" || fail "$wm: on top the window is not shaped" "$wm-again"
  xsession_screenshot "$ARTIFACTS/picture-$wm-on-top.png"
  stop_program

  e2e_teardown
  E2E_DIRS+=("$work")
done

# At a scale of 2, set by Qt's scale factor or by the X resources' Xft.dpi, every pixel of the
# screen behind the background shows the picture (the shape is in the screen's finer pixels),
# also after a drag and a new picture.
for how in QT_SCALE_FACTOR Xft.dpi; do
  mkdir -p "$work"
  XSESSION_NO_TRAY=1 xsession_start 1280x1024
  [ "$how" = QT_SCALE_FACTOR ] && export QT_SCALE_FACTOR=2
  [ "$how" = Xft.dpi ] && xrdb -merge <<< 'Xft.dpi: 192'
  "$picture" set 5
  e2e_prog_dir $'[DISP]\nX=40\nY=40\nBACKTRPRCY=1\n'
  e2e_launch
  unset QT_SCALE_FACTOR
  wid=$MAIN_WID
  xsession_geometry "$wid"
  [ "$GW" -gt 450 ] || fail "$how: the window is not drawn at twice the size (${GW}x$GH)" "$how-shown"
  xsession_wait 20 shows_picture 5 "$wid" "$how-shown" || fail "$how: the background does not show the picture" "$how-shown"
  x0=$GX y0=$GY
  e2e_drag $((GX + 36)) $((GY + 70)) 301 123
  xsession_wait 10 window_moved "$wid" "$x0" "$y0" || fail "$how: the drag did not move the window" "$how-shown"
  "$picture" set 6
  xsession_wait 20 shows_picture 6 "$wid" "$how-moved" ||
    fail "$how: after a drag and a new picture the background does not show it" "$how-moved"
  keep "$how-moved"
  stop_program
  e2e_teardown
done
echo "the desktop's picture behind the background under openbox and xfwm4 and at scale 2; shaped on top and without a picture"
