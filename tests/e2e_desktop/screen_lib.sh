# Sourced by the tests of windows against the screen: the display of desktop_lib.sh with the
# window manager of a test's choice, or a display that changes its size like a monitor; the tray
# helpers; checks of where windows lie. Only what these functions start is stopped again.
#   screen_wm openbox|xfwm4|gone|none   openbox as started; xfwm4 with its compositor instead;
#                                       openbox ended, leaving its properties behind (gone); or
#                                       no window manager and none of its properties (none)
#   screen_setup_nested BINARY ARTIFACTS WxH   like desktop_setup, but the display is a Xephyr
#                                       that changes its size on request (xrandr -s), shown on a
#                                       virtual display of its own, with the tray host and no
#                                       window manager
#   screen_teardown                     what screen_wm and screen_setup_nested started, then
#                                       desktop_teardown
#   screen_inside WID L T R B           true when the window lies wholly inside that rectangle
#   screen_edges_are WID RIGHT BOTTOM   true when the window's right and bottom edges are there
#   screen_left_is WID X                true when the window's left edge is there
#   screen_drag X Y DX DY               a press at (X, Y), moved by (DX, DY) in steps, released

screen_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$screen_here/desktop_lib.sh"
source "$screen_here/../e2e_tray/tray_lib.sh"

SCREEN_WM_RUN=
SCREEN_NESTED_PIDS=()
SCREEN_NESTED_NAMES=()

screen_wm_name() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')
  [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p'
}

screen_wm_is() { [ "$(screen_wm_name)" = "$1" ]; }

screen_wm() {
  case $1 in
    openbox) xsession_wait_up "$XSESSION_WM" 20 screen_wm_is Openbox || { echo "openbox did not start" >&2; exit 1; } ;;
    xfwm4 | gone | none)
      [ "$1" != xfwm4 ] || programs_need dbus-run-session xfwm4 pkill
      xsession_end "the window manager" "$XSESSION_WM"
      XSESSION_WM=
      if [ "$1" = none ]; then
        xprop -root -remove _NET_WORKAREA -remove _NET_SUPPORTING_WM_CHECK -remove _NET_CURRENT_DESKTOP
      fi
      if [ "$1" = xfwm4 ]; then
        # xfwm4 reads its settings through xfconf, which needs a session bus of its own.
        # The shell in between writes xfwm4's process id once the bus runs.
        NO_AT_BRIDGE=1 dbus-run-session -- sh -c 'echo $$ >"$1"; exec xfwm4 --compositor=on' sh "$WORK/xfwm4.pid" \
          >"$WORK/xfwm4.log" 2>&1 &
        SCREEN_WM_RUN=$!
        xsession_wait_up "$SCREEN_WM_RUN" 20 test -s "$WORK/xfwm4.pid" ||
          screen_fail "the D-Bus session for xfwm4 (dbus-run-session) did not start" "$WORK/xfwm4.log"
        xsession_wait_up "$(cat "$WORK/xfwm4.pid")" 20 screen_wm_is Xfwm4 ||
          screen_fail "xfwm4 did not start" "$WORK/xfwm4.log"
      fi
      xsession_restart_tray
      ;;
    *) echo "no such window manager choice: $1" >&2; return 1 ;;
  esac
}

# Says what did not come up, with its log, and ends the test (its exit trap stops the rest).
screen_fail() {  # MESSAGE LOG
  echo "$1" >&2
  echo "---- $(basename "$2"):" >&2
  cat "$2" >&2 2>/dev/null || echo "(no log)" >&2
  echo "----" >&2
  exit 1
}

screen_setup_nested() {
  local host nested
  programs_need Xvfb Xephyr trayer xrandr xprop xwininfo xdotool import convert
  BIN=$1 E2E_BIN=$1
  ARTIFACTS=$2
  mkdir -p "$ARTIFACTS"
  desktop_work
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$WORK/host" >"$WORK/host.log" 2>&1 &
  SCREEN_NESTED_PIDS+=($!) SCREEN_NESTED_NAMES+=("the host X server")
  host=$(xsession_display_number "$WORK/host" $!) || screen_fail "the host display (Xvfb) did not start" "$WORK/host.log"
  # -noreset: without it Xephyr resets when its last client leaves, and a SIGTERM that comes
  # during that reset may never end it.
  DISPLAY=":$host" Xephyr -displayfd 3 -screen "$3" -resizeable -nolisten tcp -noreset 3>"$WORK/nested" >"$WORK/nested.log" 2>&1 &
  SCREEN_NESTED_PIDS+=($!) SCREEN_NESTED_NAMES+=("Xephyr")
  nested=$(xsession_display_number "$WORK/nested" $!) || screen_fail "Xephyr did not start" "$WORK/nested.log"
  export DISPLAY=":$nested" QT_QPA_PLATFORM=xcb
  mkdir -m 700 "$WORK/runtime" "$WORK/instance"
  export XDG_RUNTIME_DIR="$WORK/runtime"
  # The single-instance lock is per user; this display's copy must not meet the copies of
  # tests running beside it.
  export TESSALY_INSTANCE_DIR="$WORK/instance"
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 \
    --transparent false --SetDockType true --expand false >"$WORK/trayer.log" 2>&1 &
  SCREEN_NESTED_PIDS+=($!) SCREEN_NESTED_NAMES+=("the tray host")
  xsession_wait_up "$!" 20 xsession_has_tray || screen_fail "the tray host (trayer) did not start" "$WORK/trayer.log"
}

screen_teardown() {
  local i
  if [ -n "$SCREEN_WM_RUN" ]; then
    # Ending xfwm4 ends its bus session with it; one that hangs in its exit is killed with its bus.
    [ ! -s "$WORK/xfwm4.pid" ] || kill "$(cat "$WORK/xfwm4.pid")" 2>/dev/null || true
    xsession_end_dbus_session "$SCREEN_WM_RUN" 10
    SCREEN_WM_RUN=
  fi
  desktop_teardown
  # The tray host first, the host display last.
  for ((i = ${#SCREEN_NESTED_PIDS[@]} - 1; i >= 0; i--)); do
    xsession_end "${SCREEN_NESTED_NAMES[i]}" "${SCREEN_NESTED_PIDS[i]}"
  done
  SCREEN_NESTED_PIDS=() SCREEN_NESTED_NAMES=()
}

screen_inside() {
  xsession_geometry "$1" || return 1
  [ "$GX" -ge "$2" ] && [ "$GY" -ge "$3" ] && [ $((GX + GW)) -le "$4" ] && [ $((GY + GH)) -le "$5" ]
}

screen_edges_are() {
  xsession_geometry "$1" && [ $((GX + GW)) = "$2" ] && [ $((GY + GH)) = "$3" ]
}

screen_left_is() {
  xsession_geometry "$1" && [ "$GX" = "$2" ]
}

screen_drag() {
  local x=$1 y=$2 dx=$3 dy=$4 i
  xdotool mousemove "$x" "$y" mousedown 1
  for i in $(seq 1 10); do
    xdotool mousemove $((x + dx * i / 10)) $((y + dy * i / 10))
    sleep 0.03
  done
  xdotool mouseup 1
}
