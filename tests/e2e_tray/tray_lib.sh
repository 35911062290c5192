# Sourced by the tray and settings tests: a private display with a tray host, fresh program
# directories with a copy of the program, and helpers that find the program's windows, its icon
# in the notification area and pixels of screenshots. Only what these functions start is stopped.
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

tray_here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$tray_here/scripts/xsession.sh"

tray_setup() {
  TRAY_BIN=$1
  ARTIFACTS=$2
  mkdir -p "$ARTIFACTS"
  TRAY_DIRS=()
  TRAY_PIDS=()
  xsession_start 1280x800
}

tray_prog_dir() {
  local ini=${1:-}
  PROG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-tray-e2e.XXXXXX")
  TRAY_DIRS+=("$PROG_DIR")
  cp "$TRAY_BIN" "$PROG_DIR/tessaly"
  # Without a holiday list beside it the program would ask about it first.
  if [ -f "$(dirname "$TRAY_BIN")/holiday.csv" ]; then
    cp "$(dirname "$TRAY_BIN")/holiday.csv" "$PROG_DIR/holiday.csv"
  else
    cp "$tray_here/res/holiday.csv" "$PROG_DIR/holiday.csv"
  fi
  [ -n "$ini" ] && printf '%s' "$ini" > "$PROG_DIR/tessaly.ini"
  return 0
}

tray_launch() {
  (cd "$PROG_DIR" && exec ./tessaly) >> "$PROG_DIR/stdout.log" 2>&1 &
  PROG_PID=$!
  TRAY_PIDS+=("$PROG_PID")
  # The icon is a window of the program too: once it is docked, the other visible window is the
  # main window.
  xsession_wait 30 tray_icon_centre "$PROG_PID" || { echo "the program shows no tray icon" >&2; return 1; }
  xsession_wait 15 tray_find_new_window "$PROG_PID" || { echo "the program mapped no window" >&2; return 1; }
  MAIN_WID=$NEW_WID
}

tray_teardown() {
  local dir
  xsession_end_processes "${TRAY_PIDS[@]:-}"
  for dir in "${TRAY_DIRS[@]:-}"; do
    [ -n "$dir" ] || continue
    if [ -s "$dir/stdout.log" ] && [ -n "${ARTIFACTS:-}" ]; then
      cat "$dir/stdout.log" >> "$ARTIFACTS/$(basename "$0" .sh).log" 2>/dev/null || true
    fi
    rm -rf "$dir"
  done
  xsession_stop
}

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
  known=$(tray_windows "$PROG_PID")
  tray_icon_centre "$PROG_PID" || { echo "no tray icon" >&2; return 1; }
  xdotool mousemove "$TX" "$TY" click 3
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 10 $known || { echo "the tray menu did not open" >&2; return 1; }
  MENU_WID=$NEW_WID
}

# True when window WID has its top-left corner at (X, Y) (for xsession_wait).
tray_window_at() {
  xsession_geometry "$1" && [ "$GX" = "$2" ] && [ "$GY" = "$3" ]
}

tray_pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r+0.5)] %[fx:int(255*p{'"$2"','"$3"'}.g+0.5)] %[fx:int(255*p{'"$2"','"$3"'}.b+0.5)]' info:
}

# True when the screen shows colour "R G B" at (X, Y); the screenshot is kept as PNG.
tray_screen_pixel_is() {
  local png=$1 x=$2 y=$3 rgb=$4
  xsession_screenshot "$png" && [ "$(tray_pixel "$png" "$x" "$y")" = "$rgb" ]
}

# True once PID has ended (a child that ended but was not waited for yet counts as ended).
tray_process_gone() {
  [ ! -e "/proc/$1" ] || awk '{ sub(/.*\) /, ""); exit !($1 == "Z") }' "/proc/$1/stat" 2>/dev/null
}

# A press on the window's background at (X, Y), moved by (DX, DY) in small steps, released.
tray_drag() {
  local x=$1 y=$2 dx=$3 dy=$4 i
  xdotool mousemove "$x" "$y" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((x + dx * i / 8)) $((y + dy * i / 8))
    sleep 0.03
  done
  xdotool mouseup 1
}
