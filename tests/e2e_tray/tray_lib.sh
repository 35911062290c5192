# Sourced by the tray and settings tests: the common end-to-end library (tests/support/e2e_lib.sh:
# display with a tray host, program directories, tear-down) under this folder's names, a launch
# that waits for the tray icon, and helpers that find the program's windows, its icon in the
# notification area and pixels of screenshots.
#   tray_setup BINARY ARTIFACTS          starts the display; sets ARTIFACTS
#   tray_prog_dir [INI_TEXT]             a fresh program directory; sets PROG_DIR
#   tray_launch                          starts the program in PROG_DIR; sets PROG_PID, MAIN_WID
#   tray_teardown                        ends what was started, removes the directories, the display
#   xsession_wait SECONDS COMMAND...         waits until COMMAND succeeds
#   tray_windows PID                     visible windows of PID outside the notification area
#   tray_icon_centre PID                 sets ICON_WID and TX TY, the centre of PID's icon; false
#                                        when it has none
#   tray_wait_new_window PID SECONDS KNOWN...   sets NEW_WID: a visible window not among KNOWN
#   tray_open_menu                       right click on the icon; sets MENU_WID
#   tray_pixel PNG X Y                   prints "R G B"

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_lib.sh"

tray_setup() { e2e_setup "$@"; }
tray_prog_dir() { e2e_prog_dir "${1:-}"; }

tray_launch() {
  e2e_start
  PROG_PID=$PID
  # The icon is a window of the program too: once it is docked, the other visible window is the
  # main window.
  xsession_wait 30 tray_icon_centre "$PROG_PID" || { echo "the program shows no tray icon" >&2; xsession_dump; return 1; }
  xsession_wait 15 tray_find_new_window "$PROG_PID" || { echo "the program mapped no window" >&2; xsession_dump; return 1; }
  MAIN_WID=$NEW_WID
}

tray_teardown() { e2e_teardown; }

# The icon windows docked in the tray host, one a line.
tray_docked() {
  local host
  host=$(xdotool search --classname '^panel$' 2>/dev/null | head -n 1)
  [ -n "$host" ] || return 0
  xwininfo -tree -id "$host" 2>/dev/null | awk '$1 ~ /^0x/ { print $1 }'
}

tray_is_docked() {
  tray_docked | grep -qx "$(printf '0x%x' "$1")"
}

tray_windows() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    tray_is_docked "$id" || echo "$id"
  done
}

tray_icon_centre() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    if tray_is_docked "$id"; then
      xsession_geometry "$id" || continue
      ICON_WID=$id TX=$((GX + GW / 2)) TY=$((GY + GH / 2))
      return 0
    fi
  done
  return 1
}

# True when PID shows exactly N windows outside the notification area (for xsession_wait).
tray_windows_are() {
  [ "$(tray_windows "$1" | wc -l)" = "$2" ]
}

tray_find_new_window() {
  local pid=$1 id known
  shift
  for id in $(tray_windows "$pid"); do
    for known in "$@"; do
      [ "$id" = "$known" ] && continue 2
    done
    NEW_WID=$id
    return 0
  done
  return 1
}

tray_wait_new_window() {
  local pid=$1 seconds=$2
  shift 2
  NEW_WID=
  xsession_wait "$seconds" tray_find_new_window "$pid" "$@"
}

tray_open_menu() {
  local known
  # Waited for, not looked up once: under load one look at the notification area has found no
  # icon two minutes after the icon was docked, in a run beside a full machine.
  xsession_wait 10 tray_icon_centre "$PROG_PID" || { echo "no tray icon" >&2; xsession_dump; return 1; }
  known=$(tray_windows "$PROG_PID")
  xdotool mousemove "$TX" "$TY" click 3
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 10 $known || { echo "the tray menu did not open" >&2; return 1; }
  MENU_WID=$NEW_WID
}

tray_window_at() { e2e_window_at "$@"; }
tray_pixel() { e2e_pixel "$@"; }

# True when the screen shows colour "R G B" at (X, Y); the screenshot is kept as PNG.
tray_screen_pixel_is() {
  local png=$1 x=$2 y=$3 rgb=$4
  xsession_screenshot "$png" && [ "$(tray_pixel "$png" "$x" "$y")" = "$rgb" ]
}

tray_process_gone() { e2e_process_gone "$@"; }
# A press on the window's background at (X, Y), moved by (DX, DY) in small steps, released.
tray_drag() { e2e_drag "$@" 8; }
