#!/usr/bin/env bash
# The program maps its main window without a taskbar entry. With no settings file it opens at
# (0, 0) in the default colours; a stored DISP/X of -500 is pulled back to x = 0; a stored
# COLOR/BACK of 255 paints the background red.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"

# A point of the background that no control covers, right of the today-information line.
background_point() { main_du_point 120 42; }

expect_pixel() {  # SHOT X Y "R G B" WHAT
  local got
  got=$(main_pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "$5: pixel ($2, $3) is $got, expected $4 (see $1)" >&2; exit 1; }
}

main_prog_dir
main_launch
state=$(xprop -id "$MAIN_WID" _NET_WM_STATE)
grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" || { echo "no skip-taskbar state: $state" >&2; exit 1; }
xsession_wait 10 main_window_at "$MAIN_WID" 0 0 || { echo "window at ($GX, $GY), expected (0, 0)" >&2; exit 1; }
# Let the first ticks draw the clock and the processor bar.
sleep 1
shot="$ARTIFACTS/start-defaults.png"
xsession_screenshot "$shot"
background_point
expect_pixel "$shot" "$PX" "$PY" "20 10 64" "default background"
# The right end of the processor bar shows its background or its fill colour.
main_du_point 84 22
bar=$(main_pixel "$shot" "$PX" "$PY")
case "$bar" in
  "50 64 50" | "200 255 200") ;;
  *) echo "processor bar pixel is $bar (see $shot)" >&2; exit 1 ;;
esac
[ ! -e "$PROG_DIR/tessaly.ini" ] || { echo "a settings file was written at start" >&2; exit 1; }
main_stop_program

main_prog_dir $'[DISP]\nX=-500\nY=40\n[COLOR]\nBACK=255\n'
main_launch
xsession_wait 10 main_window_at "$MAIN_WID" 0 40 ||
  { echo "window not pulled to x = 0: $(xdotool getwindowgeometry "$MAIN_WID")" >&2; exit 1; }
sleep 1
shot="$ARTIFACTS/start-red-background.png"
xsession_screenshot "$shot"
background_point
expect_pixel "$shot" "$PX" "$PY" "255 0 0" "stored background"
echo "main window mapped without taskbar entry, defaults, snapped position and stored colour"
