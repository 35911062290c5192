#!/usr/bin/env bash
# DISP/KEEPLAYOUT with the settings the build puts beside the program: the gadget dragged with the
# real pointer and made top-most with a real click writes its new corner and FOREGROUND into the
# settings file as the drag and the click end; every other byte of the file stays as shipped, also
# after "終了"; restarted, the gadget opens where it was left, top-most. Moved by the window
# manager and ended with SIGTERM, it writes its corner at the end.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"

[ -x "${TESSALY_TEMPLATE_RECTS:-}" ] || { echo "TESSALY_TEMPLATE_RECTS names no program" >&2; exit 1; }
tray_setup "$1" "$2"
WM=${TESSALY_WM:-openbox}
if [ "$WM" = xfwm4 ]; then
  xsession_compositing || { echo "xfwm4 runs without its compositor" >&2; exit 1; }
fi
shot() { echo "$ARTIFACTS/keep-layout-$WM-$1.png"; }
fail() { xsession_screenshot "$(shot failed)"; echo "$*" >&2; exit 1; }
shipped="$E2E_ROOT/res/tessaly.ini"
tray_prog_dir
cp "$shipped" "$PROG_DIR/tessaly.ini"
ini="$PROG_DIR/tessaly.ini"
tray_launch
real_rects

read -r _ wt wr _ < <(real_work_area)
in_corner() { xsession_geometry "$MAIN_WID" && [ $((GX + GW)) = "$wr" ] && [ "$GY" = "$wt" ]; }
xsession_wait 10 in_corner || fail "the gadget is at ${GW}x$GH+$GX+$GY, not in the work area's top-right corner"
start_x=$GX start_y=$GY
cmp -s "$ini" "$shipped" || fail "starting changed the settings file"

# The file without the lines of the given keys (of any section: the keys are DISP's alone).
without() {  # FILE KEY...
  local file=$1 pattern
  shift
  pattern=$(printf '%s=|' "$@")
  grep -avE "^(${pattern%|})" "$file"
}

# A press on the background right of the upper zoom button, dragged 400 left and 200 down.
e2e_drag $((start_x + 195)) $((start_y + 70)) -400 200
want_x=$((start_x - 400)) want_y=$((start_y + 200))
kept_corner() {
  xsession_geometry "$MAIN_WID" && [ "$GX" = "$want_x" ] && [ "$GY" = "$want_y" ] &&
    [ "$(real_ini DISP X)" = "$want_x" ] && [ "$(real_ini DISP Y)" = "$want_y" ]
}
xsession_wait 10 kept_corner ||
  fail "after the drag the gadget is at $GX, $GY and the file says $(real_ini DISP X), $(real_ini DISP Y), not $want_x, $want_y"
cmp -s <(without "$ini" X Y) <(without "$shipped" X Y) || fail "the drag changed other lines of the file"
echo "dragged to $want_x, $want_y: the file holds the new corner and every other byte as shipped"

real_click 102 1016 "$MAIN_WID"
top_most_kept() { [ "$(real_ini DISP FOREGROUND)" = 1 ]; }
xsession_wait 10 top_most_kept ||
  fail "the stay-on-top click wrote FOREGROUND=$(real_ini DISP FOREGROUND)"
cmp -s <(without "$ini" X Y FOREGROUND) <(without "$shipped" X Y FOREGROUND) || fail "the click changed other lines of the file"
xsession_screenshot "$(shot left)"

tray_open_menu || fail "the tray menu did not open"
xdotool key c
xsession_wait 15 tray_process_gone "$PROG_PID" || fail "the program still runs after 終了"
[ "$(real_ini DISP X) $(real_ini DISP Y) $(real_ini DISP FOREGROUND)" = "$want_x $want_y 1" ] ||
  fail "after 終了 the file says X=$(real_ini DISP X) Y=$(real_ini DISP Y) FOREGROUND=$(real_ini DISP FOREGROUND)"
cmp -s <(without "$ini" X Y FOREGROUND) <(without "$shipped" X Y FOREGROUND) || fail "終了 changed other lines of the file"

echo "ended with 終了, the file as left; starting again"
tray_launch
xsession_wait 10 tray_window_at "$MAIN_WID" "$want_x" "$want_y" || fail "restarted, the gadget opened at $GX, $GY, not $want_x, $want_y"
xsession_wait 10 real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE || fail "restarted, the gadget is not top-most"
xsession_screenshot "$(shot restarted)"
echo "restarted under $WM where it was left, top-most, the file as shipped but for X, Y and FOREGROUND"

# Moved by the window manager (no drag of its own ends), the gadget writes its corner when it
# ends, here on SIGTERM as at the end of a session.
xdotool windowmove "$MAIN_WID" 300 150
xsession_wait 10 tray_window_at "$MAIN_WID" 300 150 || fail "the window manager did not move the gadget to 300, 150"
[ "$(real_ini DISP X)" = "$want_x" ] || fail "a move that was no drag of the gadget's own wrote X=$(real_ini DISP X)"
kill -TERM "$PROG_PID"
xsession_wait 15 tray_process_gone "$PROG_PID" || fail "the program still runs after SIGTERM"
[ "$(real_ini DISP X) $(real_ini DISP Y)" = "300 150" ] ||
  fail "after SIGTERM the file says X=$(real_ini DISP X) Y=$(real_ini DISP Y), not 300, 150"
cmp -s <(without "$ini" X Y FOREGROUND) <(without "$shipped" X Y FOREGROUND) || fail "the end changed other lines of the file"
echo "moved by $WM and ended with SIGTERM: the file holds 300, 150"
