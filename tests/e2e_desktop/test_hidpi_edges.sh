#!/usr/bin/env bash
# At a display scale of 2 (QT_SCALE_FACTOR=2, or Xft.dpi 192 on a 2560 x 1600 screen) the main
# window keeps to the work area as it does at 1: dragged by a real pointer past the screen's
# bottom-right corner it clings to the corner, and the settings window opened beside it lies
# wholly on the screen. Under openbox and under xfwm4 with its compositor.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/screen_lib.sh"
programs_need xrdb
bin=$1 artifacts=$2
trap screen_teardown EXIT

# The right and bottom edges of the window manager's work area in screen pixels: "RIGHT BOTTOM".
work_edges() {
  xprop -root _NET_WORKAREA 2>/dev/null | awk -F'[=,]' 'NF >= 5 { printf "%d %d\n", $2 + $4, $3 + $5 }'
}

width1=
for wm in openbox xfwm4; do
  for mode in 1x scale2 xft192; do
    desktop_setup "$bin" "$artifacts" 2560x1600
    screen_wm "$wm"
    env=() scale=1
    case $mode in
      scale2) env=(QT_SCALE_FACTOR=2) scale=2 ;;
      xft192) echo 'Xft.dpi: 192' | xrdb -merge; scale=2 ;;
    esac
    desktop_prog_dir "$WORK/prog"
    printf '[DISP]\r\nX=600\r\nY=300\r\n' > "$WORK/prog/tessaly.ini"
    desktop_launch "$WORK/prog" "${env[@]}"
    xsession_wait 10 tray_window_at "$MAIN_WID" $((600 * scale)) $((300 * scale)) ||
      { echo "$wm $mode: the window did not open at 600, 300 times $scale" >&2; exit 1; }
    xsession_geometry "$MAIN_WID"
    [ -n "$width1" ] || width1=$GW
    [ "$GW" = $((width1 * scale)) ] || { echo "$wm $mode: the window is $GW pixels wide, not $scale times $width1" >&2; exit 1; }
    read -r right bottom < <(work_edges)
    [ -n "${right:-}" ] || { right=2560 bottom=1600; }

    # A press on the background right of the upper zoom button, dragged far past the corner.
    screen_drag $((GX + 195 * scale)) $((GY + 70 * scale)) $((2560 - GX + 200)) $((1600 - GY + 200))
    xsession_wait 10 screen_edges_are "$MAIN_WID" "$right" "$bottom" ||
      { echo "$wm $mode: dragged past the corner the window ends at $GX, $GY (${GW}x$GH), not on $right, $bottom" >&2; exit 1; }
    xsession_geometry "$MAIN_WID"
    main_left=$GX main_top=$GY

    xsession_wait 30 tray_icon_centre "$PROG_PID" || { echo "$wm $mode: the program shows no tray icon" >&2; exit 1; }
    tray_open_menu
    xdotool key s
    tray_wait_new_window "$PROG_PID" 10 "$MAIN_WID" || { echo "$wm $mode: the settings window did not open" >&2; exit 1; }
    settings=$NEW_WID
    xsession_wait 10 screen_inside "$settings" 0 0 "$right" "$bottom" ||
      { echo "$wm $mode: the settings window at $GX, $GY (${GW}x$GH) is not wholly on the screen" >&2; exit 1; }
    [ $((GX + GW)) = "$main_left" ] || { echo "$wm $mode: the settings window is not beside the main window" >&2; exit 1; }
    xsession_screenshot "$WORK/screen.png"
    convert "$WORK/screen.png" -resize 50% "$artifacts/hidpi-edges-$wm-$mode.png"
    echo "$wm $mode: main window in the corner at $main_left, $main_top; settings window ${GW}x$GH at $GX, $GY"
    screen_teardown
  done
done
