# Sourced by the main-window tests: the common end-to-end library (tests/support/e2e_lib.sh:
# display, program directories, launch, tear-down) under this folder's names, and helpers that
# find the program's windows, its tray icon and pixels of screenshots.
#   main_setup BINARY ARTIFACTS           starts the display; sets MAIN_BIN, ARTIFACTS
#   main_prog_dir [INI_TEXT] [no-holidays] a fresh program directory; sets PROG_DIR
#   main_launch                           starts the program in PROG_DIR; sets PROG_PID, MAIN_WID
#   main_stop_program                     ends the program started last, if it still runs
#   main_teardown                         everything above, then the display
#   main_begin BINARY ARTIFACTS INI [VAR] main_setup, main_prog_dir INI and main_launch in one;
#                                         VAR names a private runtime directory for the program
#   main_window_under X Y                 prints the top-level window under the pointer moved there
#   main_is_root_under X Y                true when that is the root window
#   xsession_wait SECONDS COMMAND...          waits until COMMAND succeeds
#   main_search ARGS...                   xdotool search that repeats on X errors and tells them
#   main_visible_windows PID              ids of the visible windows of PID, one a line
#   main_tray_icons PID                   how many icons of PID sit in the notification area
#   main_host_icons                       how many icons of any program sit there
#   main_tray_icons_are PID N, main_host_icons_are N, main_windows_are PID N,
#   main_window_at WID X Y                conditions for xsession_wait
#   main_wait_end PID SECONDS             waits for PID to end; sets MAIN_STATUS
#   main_answer_box PID                   presses Return in PID's message box
#   main_tray_icon_centre PID             sets TX TY: the centre of PID's tray icon
#   xsession_geometry WID                     sets GX GY GW GH
#   main_du_point UX UY                   sets PX PY: a point of the main window in dialog units
#   main_pixel PNG X Y                    prints "R G B"

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_lib.sh"
main_here=$E2E_ROOT

main_setup() { e2e_setup "$@"; }
main_prog_dir() { e2e_prog_dir "$@"; }
# Starts the program without waiting for anything; sets PID.
main_start_copy() { e2e_start; }
main_launch() { e2e_launch; }
main_stop_program() { e2e_stop_program; }
main_teardown() { e2e_teardown; }

# The display, a program directory with INI and the program launched; with VARIABLE, the program
# gets a private runtime directory inside its directory under that variable's name.
main_begin() {
  main_setup "$1" "$2" || return 1
  main_prog_dir "$3" || return 1
  if [ -n "${4:-}" ]; then
    mkdir -m 700 "$PROG_DIR/runtime" || return 1
    export "$4=$PROG_DIR/runtime"
  fi
  main_launch
}

# The top-level window under the pointer at (X, Y), as the X server routes a click there: one
# connection for both, so the query sees the pointer where the move put it.
main_window_under() {
  eval "$(xdotool mousemove "$1" "$2" getmouselocation --shell)"
  printf '%d\n' "$WINDOW"
}

# True when the pointer at (X, Y) is over the root window (a click there reaches no window).
main_is_root_under() {
  [ "$(main_window_under "$1" "$2")" -eq "$(($(xwininfo -root | awk '/Window id:/ {print $4}')))" ]
}

# xdotool search with its X errors told: a window that goes away while xdotool looks at it makes
# xdotool stop with BadWindow and print a partial list. Such a search is repeated; when five in a
# row fail, the error goes to standard error and the status is 2 (a condition built on it is then
# false, and a wait on it goes on). An empty result is no error.
main_search() {
  local try out
  for try in 1 2 3 4 5; do
    out=$(xdotool search "$@" 2>"$XSESSION_DIR/search.err") || true
    if ! grep -q 'X Error\|BadWindow\|BadMatch' "$XSESSION_DIR/search.err"; then
      [ -n "$out" ] && printf '%s\n' "$out"
      return 0
    fi
  done
  echo "xdotool search $*: $(head -n 3 "$XSESSION_DIR/search.err" | tr '\n' ' ')" >&2
  return 2
}

main_visible_windows() {
  local ids id host tree=
  ids=$(main_search --onlyvisible --pid "$1") || return 2
  host=$(main_tray_host)
  [ -n "$host" ] && tree=$(xwininfo -tree -id "$host" 2>/dev/null)
  for id in $ids; do
    # Tray icons are windows of the program too; they live inside the tray host.
    grep -q "$(printf '0x%x ' "$id")" <<<"$tree" || echo "$id"
  done
}

main_tray_host() {
  xdotool search --classname '^panel$' 2>/dev/null | head -n 1
}

# True when window id is docked in the tray host.
main_is_tray_window() {
  local host
  host=$(main_tray_host)
  [ -n "$host" ] || return 1
  xwininfo -tree -id "$host" 2>/dev/null | grep -q "$(printf '0x%x ' "$1")"
}

main_tray_icons() {
  local n=0 id ids
  ids=$(main_search --onlyvisible --pid "$1") || return 2
  for id in $ids; do
    main_is_tray_window "$id" && n=$((n + 1))
  done
  echo "$n"
}

# True when PID has exactly N icons in the notification area (for xsession_wait).
main_tray_icons_are() {
  local n
  n=$(main_tray_icons "$1") && [ "$n" = "$2" ]
}

# How many icons, of any program, the notification area holds: the windows docked in the tray
# host's slots. Unlike main_tray_icons it does not need the program to be alive.
main_host_icons() {
  local host
  host=$(main_tray_host)
  [ -n "$host" ] || { echo 0; return 0; }
  xwininfo -tree -id "$host" 2>/dev/null | grep -c '^        0x' || true
}

# True when the notification area holds exactly N icons (for xsession_wait).
main_host_icons_are() {
  [ "$(main_host_icons)" = "$1" ]
}

# True when PID shows exactly N windows outside the notification area (for xsession_wait).
main_windows_are() {
  local ids
  ids=$(main_visible_windows "$1") || return 1
  [ "$(grep -c . <<<"$ids")" = "$2" ]
}

# Waits up to SECONDS for PID to end and sets MAIN_STATUS to its exit status (a signal that
# ended it counts as 128 + its number). False when it still runs.
main_wait_end() {
  local pid=$1 seconds=$2
  xsession_wait "$seconds" main_process_gone "$pid" || return 1
  MAIN_STATUS=0
  wait "$pid" 2>/dev/null || MAIN_STATUS=$?
}

main_window_at() { e2e_window_at "$@"; }

# Presses Return in the first visible window of PID (a message box); false when it has none.
main_answer_box() {
  local id
  id=$(main_visible_windows "$1" | head -n 1) || return 1
  [ -n "$id" ] || return 1
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  xdotool key --clearmodifiers Return 2>/dev/null || true
}

main_tray_icon_centre() {
  local id ids
  ids=$(main_search --onlyvisible --pid "$1") || return 1
  for id in $ids; do
    if main_is_tray_window "$id"; then
      xsession_geometry "$id"
      TX=$((GX + GW / 2)) TY=$((GY + GH / 2))
      return 0
    fi
  done
  return 1
}

# The main window is 177 x 211 dialog units at scale 1.0, without a frame.
main_du_point() {
  xsession_geometry "$MAIN_WID" || return 1
  read -r PX PY < <(awk -v x="$GX" -v y="$GY" -v w="$GW" -v h="$GH" -v ux="$1" -v uy="$2" \
    'BEGIN { printf "%d %d\n", x + ux * w / 177, y + uy * h / 211 }')
}

main_pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)] %[fx:int(255*p{'"$2"','"$3"'}.g)] %[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

main_process_gone() { e2e_process_gone "$@"; }
