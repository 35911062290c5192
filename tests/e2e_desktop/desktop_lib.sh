# Sourced by the desktop-integration tests: a private display, scratch directories, the program
# started and waited for, screenshots of one window. Only what these functions start is stopped
# and removed again.
#   desktop_setup BINARY ARTIFACTS [WxH]  starts the display (1280x800); sets BIN, ARTIFACTS, WORK
#   desktop_prog_dir DIR                  a program directory: a copy of the program and holidays
#   desktop_launch DIR|COMMAND [ENV...]   starts the program; sets PROG_PID and MAIN_WID
#   desktop_stop_program                  ends the program started last
#   desktop_teardown                      all of the above, then the display
#   xsession_geometry WID                  sets GX GY GW GH
#   desktop_window_shot WID FILE          the window's pixels as they are on screen
#   xsession_wait SECONDS COMMAND...       waits until COMMAND succeeds

desktop_here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$desktop_here/scripts/xsession.sh"

desktop_setup() {
  BIN=$1
  ARTIFACTS=$2
  mkdir -p "$ARTIFACTS"
  DESKTOP_PIDS=()
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-desktop-e2e.XXXXXX")
  xsession_start "${3:-1280x800}"
}

desktop_prog_dir() {
  mkdir -p "$1"
  cp "$BIN" "$1/tessaly"
  if [ -f "$(dirname "$BIN")/holiday.csv" ]; then
    cp "$(dirname "$BIN")/holiday.csv" "$1/holiday.csv"
  else
    cp "$desktop_here/res/holiday.csv" "$1/holiday.csv"
  fi
}

# desktop_launch DIR starts DIR/tessaly from DIR; desktop_launch COMMAND starts a command found
# on the PATH (a launcher) from the scratch directory. Further arguments are NAME=VALUE settings
# of the environment for the program alone.
desktop_launch() {
  local what=$1
  shift
  if [ -d "$what" ]; then
    (cd "$what" && exec env "$@" ./tessaly) >> "$WORK/program.log" 2>&1 &
  else
    (cd "$WORK" && exec env "$@" "$what") >> "$WORK/program.log" 2>&1 &
  fi
  PROG_PID=$!
  DESKTOP_PIDS+=("$PROG_PID")
  MAIN_WID=$(xsession_wait_window "$PROG_PID" 30) || { echo "the program mapped no window" >&2; return 1; }
}

desktop_stop_program() {
  if [ -n "${PROG_PID:-}" ]; then
    kill "$PROG_PID" 2>/dev/null || true
    wait "$PROG_PID" 2>/dev/null || true
  fi
  PROG_PID=
}

desktop_teardown() {
  xsession_end_processes "${DESKTOP_PIDS[@]:-}"
  if [ -n "${WORK:-}" ]; then
    if [ -s "$WORK/program.log" ] && [ -n "${ARTIFACTS:-}" ]; then
      cp "$WORK/program.log" "$ARTIFACTS/$(basename "$0" .sh).log" 2>/dev/null || true
    fi
    rm -rf "$WORK"
  fi
  xsession_stop
}

desktop_window_shot() {
  xsession_geometry "$1" || return 1
  xsession_screenshot "$WORK/screen.png"
  convert "$WORK/screen.png" -crop "${GW}x${GH}+${GX}+${GY}" +repage "$2"
}

