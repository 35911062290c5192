# Sourced by the desktop-integration tests: the common end-to-end library (tests/support/e2e_lib.sh:
# display, program directories, tear-down) under this folder's names, a scratch directory, the
# program started from a directory or as a command and waited for, screenshots of one window.
#   desktop_setup BINARY ARTIFACTS [WxH]  starts the display (1280x800); sets BIN, ARTIFACTS, WORK
#   desktop_prog_dir DIR                  a program directory: a copy of the program and holidays
#   desktop_launch DIR|COMMAND [ENV...]   starts the program; sets PROG_PID and MAIN_WID
#   desktop_stop_program                  ends the program started last
#   desktop_teardown                      all of the above, then the display
#   xsession_geometry WID                  sets GX GY GW GH
#   desktop_window_shot WID FILE          the window's pixels as they are on screen
#   xsession_wait SECONDS COMMAND...       waits until COMMAND succeeds

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_lib.sh"
desktop_here=$E2E_ROOT

desktop_setup() {
  e2e_setup "$1" "$2" "${3:-1280x800}"
  BIN=$E2E_BIN
  desktop_work
}

# The scratch directory, removed at the tear-down; the programs started here log into it.
desktop_work() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-desktop-e2e.XXXXXX")
  E2E_DIRS+=("$WORK")
}

desktop_prog_dir() { e2e_fill_prog_dir "$1" "$BIN"; }

# desktop_launch DIR starts DIR/tessaly from DIR; desktop_launch COMMAND starts a command found
# on the PATH (a launcher) from the scratch directory. Further arguments are NAME=VALUE settings
# of the environment for the program alone.
desktop_launch() {
  local what=$1
  shift
  if [ -d "$what" ]; then
    (cd "$what" && exec env "$@" ./tessaly) >> "$WORK/stdout.log" 2>&1 &
  else
    (cd "$WORK" && exec env "$@" "$what") >> "$WORK/stdout.log" 2>&1 &
  fi
  PROG_PID=$!
  E2E_PIDS+=("$PROG_PID")
  MAIN_WID=$(xsession_wait_window "$PROG_PID" 30) || { echo "the program mapped no window" >&2; return 1; }
}

desktop_stop_program() { e2e_stop_program; }
desktop_teardown() { e2e_teardown; }

desktop_window_shot() {
  xsession_geometry "$1" || return 1
  xsession_screenshot "$WORK/screen.png"
  convert "$WORK/screen.png" -crop "${GW}x${GH}+${GX}+${GY}" +repage "$2"
}

