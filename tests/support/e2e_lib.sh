# Sourced by every end-to-end test (directly or through the small library of its folder) and by
# the bench scripts: the display session of scripts/xsession.sh, fresh program directories with
# a copy of the program and a holiday list, the program started and its main window waited for,
# and a tear-down that stops and removes only what these functions started.
#   e2e_setup BINARY ARTIFACTS [WxH]    starts the display (1280x800) and, unless the script has
#                                       an exit trap of its own, runs e2e_teardown at its exit;
#                                       sets E2E_BIN, ARTIFACTS
#   e2e_fill_prog_dir DIR BINARY [INI] [HOLIDAYS]
#                                       a copy of the program in DIR, the holiday list beside it
#                                       (HOLIDAYS: empty for the program's own list, no-holidays
#                                       for none, or a file to copy) and INI as tessaly.ini
#   e2e_prog_dir [INI] [HOLIDAYS]       a fresh program directory like that; sets PROG_DIR
#   e2e_pin_today                       for a test about today: reads the date once (sets E2E_TODAY
#                                       to "YEAR MONTH DAY") and makes every program directory
#                                       filled after it hold the test build whose clock starts at
#                                       noon of that day, so that a midnight during the test never
#                                       parts the test's day from the program's
#   e2e_start [DIR]                     starts DIR/tessaly (PROG_DIR) without waiting; sets PID
#   e2e_launch                          e2e_start, then waits for the main window; sets PROG_PID,
#                                       MAIN_WID
#   e2e_stop_program                    ends the program started last, if it still runs
#   e2e_teardown                        all of the above, then the display
#   e2e_process_gone PID                true once PID has ended
#   e2e_window_at WID X Y               true when the window's top-left corner is at (X, Y)
#   e2e_pixel PNG X Y                   prints "R G B"
#   e2e_drag X Y DX DY [STEPS]          a press at (X, Y), moved by (DX, DY) in steps, released
#   e2e_other_user                      a second local user for plants of another user: made
#                                       with useradd when missing; sets OTHER_USER; false (with
#                                       the reason in WHY) unless root may make and act as one
# The conditions are for xsession_wait SECONDS COMMAND..., which polls until a deadline.

[ -n "${E2E_ROOT:-}" ] && return 0  # sourced once, however many libraries source it
E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$E2E_ROOT/scripts/xsession.sh"

E2E_PIDS=()
E2E_DIRS=()

# Under set -e a command that fails at a test's top level ends the test without a word: name it.
# (Not inherited by functions or subshells, so a failure that a caller handles says nothing; a
# shell without set -e, such as a polled condition that sources this file, is left alone.)
if [[ $- == *e* ]]; then
  trap 'e2e_status=$?; echo "$(basename "$0"): line $LINENO: \"$BASH_COMMAND\" failed (status $e2e_status)" >&2' ERR
fi

e2e_setup() {
  E2E_BIN=$1
  ARTIFACTS=$2
  mkdir -p "$ARTIFACTS" || return 1
  # A script that set its own exit trap (which ends in e2e_teardown) keeps it.
  [ -n "$(trap -p EXIT)" ] || trap e2e_teardown EXIT
  xsession_start "${3:-1280x800}"
}

e2e_fill_prog_dir() {
  local dir=$1 bin=$2 ini=${3:-} holidays=${4:-} program=$2
  [ -z "${E2E_TODAY:-}" ] || program=$(dirname "$bin")/../tests-bin/tessaly_clocked
  mkdir -p "$dir" && cp "$program" "$dir/tessaly" || return 1
  # Without a holiday list beside it the program would ask about it first.
  if [ "$holidays" = no-holidays ]; then
    :
  elif [ -n "$holidays" ]; then
    cp "$holidays" "$dir/holiday.csv" || return 1
  elif [ -f "$(dirname "$bin")/holiday.csv" ]; then
    cp "$(dirname "$bin")/holiday.csv" "$dir/holiday.csv" || return 1
  else
    cp "$E2E_ROOT/res/holiday.csv" "$dir/holiday.csv" || return 1
  fi
  if [ -n "$ini" ]; then
    printf '%s' "$ini" > "$dir/tessaly.ini" || return 1
  fi
}

e2e_pin_today() {
  E2E_TODAY=$(date '+%Y %-m %-d')
  local year month day
  read -r year month day <<< "$E2E_TODAY"
  TESSALY_CLOCK_START=$(printf '%04d-%02d-%02d 12:00:00' "$year" "$month" "$day")
  export TESSALY_CLOCK_START
}

e2e_prog_dir() {
  PROG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-e2e.XXXXXX")
  E2E_DIRS+=("$PROG_DIR")
  e2e_fill_prog_dir "$PROG_DIR" "$E2E_BIN" "$@"
}

e2e_start() {
  local dir=${1:-$PROG_DIR}
  (cd "$dir" && exec ./tessaly) >> "$dir/stdout.log" 2>&1 &
  PID=$!
  E2E_PIDS+=("$PID")
}

e2e_launch() {
  e2e_start
  PROG_PID=$PID
  MAIN_WID=$(xsession_wait_window "$PROG_PID" 30) || { e2e_report_no_window "$PROG_PID" "$PROG_DIR"; return 1; }
}

# Why a program mapped no window: whether it still runs (and in what state) or how it ended,
# what it printed, and the display's stacking list and window tree.
e2e_report_no_window() {
  local pid=$1 dir=$2 status=0
  echo "the program mapped no window" >&2
  if kill -0 "$pid" 2>/dev/null && ! e2e_process_gone "$pid"; then
    echo "it still runs: $(awk '{ sub(/.*\) /, ""); print "state " $1 }' "/proc/$pid/stat" 2>/dev/null)" >&2
  else
    wait "$pid" 2>/dev/null || status=$?
    echo "it ended with status $status" >&2
  fi
  [ -s "$dir/stdout.log" ] && { echo "it printed:" >&2; tail -n 20 "$dir/stdout.log" >&2; }
  xsession_dump
}

e2e_stop_program() {
  if [ -n "${PROG_PID:-}" ] && xsession_own "$PROG_PID"; then
    kill "$PROG_PID" 2>/dev/null || true
    wait "$PROG_PID" 2>/dev/null || true
  fi
  PROG_PID=
}

e2e_teardown() {
  local dir pid status
  # A program that ended before the test was over is named with its status (a signal shows as
  # 128 and more), so that a test which fails because the program went says so.
  for pid in "${E2E_PIDS[@]:-}"; do
    [ -n "$pid" ] && e2e_process_gone "$pid" || continue
    status=0
    wait "$pid" 2>/dev/null || status=$?
    [ "$status" = 127 ] || echo "process $pid of the test had ended before the teardown, status $status" >&2
  done
  xsession_end_processes "${E2E_PIDS[@]:-}"
  E2E_PIDS=()
  for dir in "${E2E_DIRS[@]:-}"; do
    [ -n "$dir" ] || continue
    if [ -s "$dir/stdout.log" ] && [ -n "${ARTIFACTS:-}" ]; then
      cat "$dir/stdout.log" >> "$ARTIFACTS/$(basename "$0" .sh).log" 2>/dev/null || true
    fi
    rm -rf "$dir"
  done
  E2E_DIRS=()
  xsession_stop
}

# A child that ended but was not waited for yet counts as ended.
e2e_process_gone() {
  [ ! -e "/proc/$1" ] || awk '{ sub(/.*\) /, ""); exit !($1 == "Z") }' "/proc/$1/stat" 2>/dev/null
}

e2e_window_at() {
  xsession_geometry "$1" && [ "$GX" = "$2" ] && [ "$GY" = "$3" ]
}

e2e_pixel() {
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r+0.5)] %[fx:int(255*p{'"$2"','"$3"'}.g+0.5)] %[fx:int(255*p{'"$2"','"$3"'}.b+0.5)]' info:
}

e2e_drag() {
  local x=$1 y=$2 dx=$3 dy=$4 steps=${5:-8} i
  xdotool mousemove "$x" "$y" mousedown 1
  for i in $(seq 1 "$steps"); do
    xdotool mousemove $((x + dx * i / steps)) $((y + dy * i / steps))
    sleep 0.03
  done
  xdotool mouseup 1
}

e2e_other_user() {
  OTHER_USER=tessaly-other
  WHY=
  [ "$(id -u)" = 0 ] || { WHY="only root can make a second user and act as it"; return 1; }
  command -v useradd >/dev/null && command -v runuser >/dev/null || { WHY="useradd or runuser is missing"; return 1; }
  # Tests running side by side may add the user at the same time: the losers find the password
  # file locked, or the user there, and look again.
  local i
  for i in $(seq 1 50); do
    id -u "$OTHER_USER" >/dev/null 2>&1 && return 0
    useradd --system --no-create-home --user-group --shell /usr/sbin/nologin "$OTHER_USER" 2>/dev/null && return 0
    sleep 0.1
  done
  WHY="useradd could not make $OTHER_USER"
  return 1
}
