# Sourced by the bench scripts (bench/bench_idle.sh, bench/desktop_cost.sh, scripts/bench.sh): the
# end-to-end tests' library (tests/support/e2e_lib.sh: display, program directories, tear-down),
# the scripts' common start, a clock, a process's processor time and memory, waiting for a
# program's window, and medians. Needs xdotool and a DISPLAY for the waits.

source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/e2e_lib.sh"

# bench_setup DEFAULT_RUNS [BUILD_DIR]: sets here (the source tree), build (default: build, taken
# from the source tree when relative), runs (RUNS or DEFAULT_RUNS), idle_seconds (IDLE_SECONDS,
# default 30), settle_seconds (SETTLE_SECONDS, default 2), gadget and baseline (the programs
# measured); stops the script when either is not built.
bench_setup() {
  here=$E2E_ROOT
  build=${2:-build}
  case "$build" in /*) ;; *) build="$here/$build" ;; esac
  runs=${RUNS:-$1}
  idle_seconds=${IDLE_SECONDS:-30}
  settle_seconds=${SETTLE_SECONDS:-2}
  gadget="$build/bin/tessaly"
  baseline="$build/bench-bin/baseline_minimal"
  local exe
  for exe in "$gadget" "$baseline"; do
    [ -x "$exe" ] || { echo "missing $exe: build the targets tessaly and baseline_minimal first" >&2; exit 1; }
  done
}

# Wall clock in nanoseconds.
bench_now_ns() { date +%s%N; }

# Processor time of process PID so far, in nanoseconds: the scheduler's exact run time summed over
# the process's threads, or utime + stime in clock ticks where the scheduler's figures are missing.
bench_cpu_ns() {
  local pid=$1 sum=0 found=0 f v _rest stat
  for f in /proc/"$pid"/task/*/schedstat; do
    [ -r "$f" ] || continue
    read -r v _rest < "$f" 2>/dev/null || continue
    sum=$((sum + v))
    found=1
  done
  if [ "$found" = 1 ]; then
    echo "$sum"
    return 0
  fi
  stat=$(cat "/proc/$pid/stat") || return 1
  stat=${stat##*) }
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($12 + $13) * 1e9 / hz }' <<<"$stat"
}

# The times process PID went to sleep and woke up again so far: the voluntary context switches
# of all its threads. Over an idle window, their rate is the program's wake-ups a second.
bench_wakeups() {
  local pid=$1 sum=0 f v
  for f in /proc/"$pid"/task/*/status; do
    v=$(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "$f" 2>/dev/null) || continue
    sum=$((sum + ${v:-0}))
  done
  echo "$sum"
}

# A field of /proc/PID/status in kB (VmHWM: peak resident memory, VmRSS: resident memory now).
bench_status_kb() {
  awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"
}

# bench_wait_mapped PID SECONDS SEARCH...: waits until a visible window of at least 40 x 40 pixels
# matches the xdotool search SEARCH (e.g. --pid PID, or --class NAME for programs that do not name
# their process on their windows) and prints its id. The size limit skips a notification-area icon
# that the same program may map first. Fails when PID ends or the time runs out.
bench_wait_mapped() {
  local pid=$1 seconds=$2 deadline id w
  shift 2
  deadline=$(( $(date +%s) + seconds ))
  while :; do
    id=
    for w in $(xdotool search --onlyvisible "$@" 2>/dev/null); do
      if xdotool getwindowgeometry --shell "$w" 2>/dev/null |
          awk -F= '$1 == "WIDTH" { wd = $2 } $1 == "HEIGHT" { ht = $2 } END { exit !(wd >= 40 && ht >= 40) }'; then
        id=$w
        break
      fi
    done
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}

# Median of column COL of the whitespace-separated FILE; empty when the file has no values.
bench_median() {
  [ -s "$1" ] || return 0
  awk -v col="$2" '$col != "" { print $col }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) exit; if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
