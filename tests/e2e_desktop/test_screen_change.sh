#!/usr/bin/env bash
# The screen shrinks under the running program (a monitor unplugged, a resolution change): the
# main window and the shown settings window come back wholly inside the new screen, and a drag
# snaps to the new edges. Under openbox, under xfwm4 with its compositor, and without a window
# manager (one that ended and left its old work area behind, and none at all); on Xvfb, whose
# screen shrinks with xrandr --fb (its one output then goes dark), and on Xephyr, which changes
# its screen's mode like a monitor does. Saves a screenshot of each shrunk screen into the
# artifacts directory.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/screen_lib.sh"
programs_need xrandr
bin=$1 artifacts=$2
trap screen_teardown EXIT

root_is() { xwininfo -root 2>/dev/null | grep -q "geometry $1+0+0"; }

for wm in openbox none gone xfwm4 xephyr; do
  if [ "$wm" = xephyr ]; then
    screen_setup_nested "$bin" "$artifacts" 1280x800
  else
    desktop_setup "$bin" "$artifacts"
    screen_wm "$wm"
  fi
  desktop_prog_dir "$WORK/prog"
  printf '[DISP]\r\nX=1000\r\nY=300\r\n' > "$WORK/prog/tessaly.ini"
  desktop_launch "$WORK/prog"
  xsession_wait 10 tray_window_at "$MAIN_WID" 1000 300 || { echo "$wm: the window did not open at (1000, 300)" >&2; exit 1; }
  xsession_geometry "$MAIN_WID"
  main_size="$GW $GH"
  xsession_wait 30 tray_icon_centre "$PROG_PID" || { echo "$wm: the program shows no tray icon" >&2; exit 1; }
  tray_open_menu
  xdotool key s
  tray_wait_new_window "$PROG_PID" 10 "$MAIN_WID" || { echo "$wm: the settings window did not open" >&2; exit 1; }
  settings=$NEW_WID
  xsession_geometry "$settings"
  echo "$wm: main window at 1000, 300; settings window ${GW}x$GH at $GX, $GY"
  [ $((GY + GH)) -gt 600 ] || { echo "$wm: the settings window would already fit the smaller screen" >&2; exit 1; }

  # Xvfb answers the change of the screen's size with an error about its one output, but makes it.
  if [ "$wm" = xephyr ]; then
    xrandr -s 800x600 >/dev/null 2>&1
  else
    xrandr --fb 800x600 >/dev/null 2>&1 || true
  fi
  xsession_wait 10 root_is 800x600 || { echo "$wm: the screen did not shrink" >&2; exit 1; }
  xsession_wait 10 screen_inside "$MAIN_WID" 0 0 800 600 ||
    { echo "$wm: the main window stays at $GX, $GY (${GW}x$GH) outside the 800x600 screen" >&2; exit 1; }
  xsession_wait 10 screen_inside "$settings" 0 0 800 600 ||
    { echo "$wm: the settings window stays at $GX, $GY (${GW}x$GH) outside the 800x600 screen" >&2; exit 1; }
  xsession_geometry "$MAIN_WID"
  [ "$GW $GH" = "$main_size" ] || { echo "$wm: the main window changed its size to ${GW}x$GH" >&2; exit 1; }
  # Pulled back as little as possible: onto the new right and bottom edges.
  xsession_wait 10 screen_edges_are "$MAIN_WID" 800 600 ||
    { echo "$wm: the main window is at $GX, $GY, not in the corner of the new screen" >&2; exit 1; }
  xsession_screenshot "$artifacts/screen-change-$wm.png"

  # The settings window now covers the main window; its "×" at (197, 287)-(215, 303) of the
  # 222 x 310 template closes it.
  xsession_click_du "$settings" 222 321 3 206 295
  xsession_wait 10 tray_windows_are "$PROG_PID" 1 || { echo "$wm: the settings window did not close" >&2; exit 1; }

  # Dragged 60 pixels away from the new right edge it stays there; dragged back to 3 pixels
  # short of the edge it snaps onto it, which only the new edge can explain.
  xsession_geometry "$MAIN_WID"
  left=$GX top=$GY
  screen_drag $((left + 195)) $((top + 70)) -60 0
  xsession_wait 10 screen_left_is "$MAIN_WID" $((left - 60)) ||
    { echo "$wm: the window was not dragged 60 pixels left of $left: at $GX" >&2; exit 1; }
  screen_drag $((left - 60 + 195)) $((top + 70)) 57 0
  xsession_wait 10 screen_left_is "$MAIN_WID" "$left" ||
    { echo "$wm: 3 pixels from the new right edge the window did not snap onto it: at $GX, not $left" >&2; exit 1; }
  echo "$wm: both windows came back inside the shrunk screen and the window snaps to its edges"
  screen_teardown
done
