# Sourced by the tests of windows against the screen: the display of desktop_lib.sh with the
# window manager of a test's choice, the tray helpers, and checks of where windows lie. Only what
# these functions start is stopped again.
#   screen_wm openbox|xfwm4|gone|none   openbox as started; xfwm4 with its compositor instead;
#                                       openbox ended, leaving its properties behind (gone); or
#                                       no window manager and none of its properties (none)
#   screen_teardown                     what screen_wm started, then desktop_teardown
#   screen_inside WID L T R B           true when the window lies wholly inside that rectangle
#   screen_edges_are WID RIGHT BOTTOM   true when the window's right and bottom edges are there
#   screen_drag X Y DX DY               a press at (X, Y), moved by (DX, DY) in steps, released

screen_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$screen_here/desktop_lib.sh"
source "$screen_here/../e2e_tray/tray_lib.sh"

SCREEN_WM_RUN=

screen_wm_name() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')
  [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p'
}

screen_wm_is() { [ "$(screen_wm_name)" = "$1" ]; }

screen_wm() {
  case $1 in
    openbox) xsession_wait 10 screen_wm_is Openbox || { echo "openbox did not start" >&2; return 1; } ;;
    xfwm4 | gone | none)
      kill "$XSESSION_WM" 2>/dev/null || true
      wait "$XSESSION_WM" 2>/dev/null || true
      XSESSION_WM=
      if [ "$1" = none ]; then
        xprop -root -remove _NET_WORKAREA -remove _NET_SUPPORTING_WM_CHECK -remove _NET_CURRENT_DESKTOP
      fi
      if [ "$1" = xfwm4 ]; then
        # xfwm4 reads its settings through xfconf, which needs a session bus of its own.
        NO_AT_BRIDGE=1 dbus-run-session -- xfwm4 --compositor=on >"$WORK/xfwm4.log" 2>&1 &
        SCREEN_WM_RUN=$!
        xsession_wait 20 screen_wm_is Xfwm4 || { echo "xfwm4 did not start" >&2; cat "$WORK/xfwm4.log" >&2; return 1; }
      fi
      ;;
    *) echo "no such window manager choice: $1" >&2; return 1 ;;
  esac
}

screen_teardown() {
  local pid
  if [ -n "$SCREEN_WM_RUN" ]; then
    # Ending xfwm4 ends its bus session with it.
    for pid in $(ps -o pid= --ppid "$SCREEN_WM_RUN" -o comm= 2>/dev/null | awk '$2 == "xfwm4" { print $1 }'); do
      kill "$pid" 2>/dev/null || true
    done
    wait "$SCREEN_WM_RUN" 2>/dev/null || true
    SCREEN_WM_RUN=
  fi
  desktop_teardown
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
