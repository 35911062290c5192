#!/usr/bin/env bash
# Start-up time, idle processor use and peak memory of the gadget, each as a ratio against a
# minimal Qt 6 Widgets program (bench/baseline_minimal.cpp: a frameless 266 x 316 window with a
# 500 ms and a 200 ms timer) measured in the same run on the same private X display. The gadget is
# measured twice: as it starts with no settings file, and with background transparency on.
# Every figure is the median over several runs.
#   bash bench/bench_idle.sh [BUILD_DIR]      (default: build)
# Environment: RUNS (default 3), IDLE_SECONDS (default 30), SETTLE_SECONDS (default 2).
set -euo pipefail
source "$(dirname "$0")/bench_lib.sh"
bench_setup 3 "${1:-}"
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-bench-idle.XXXXXX")
E2E_DIRS+=("$work")
pid=
# Only the run in progress is ended here: the program of a run that ended is not waited for again.
trap 'xsession_end_processes "$pid"; e2e_teardown' EXIT
xsession_start 1280x800

# measure NAME EXE [INI]: one run; appends "startup_ms idle_percent hwm_kb" to $work/NAME.
measure() {
  local name=$1 exe=$2 ini=${3:-} dir start mapped t0 c0 t1 c1 hwm
  dir=$(mktemp -d "$work/run.XXXXXX")
  if [ "$exe" = "$gadget" ]; then
    e2e_fill_prog_dir "$dir" "$exe" "$ini"
  else
    cp "$exe" "$dir/"
  fi
  start=$(bench_now_ns)
  (cd "$dir" && exec "./$(basename "$exe")") > "$dir/out.log" 2>&1 &
  pid=$!
  mapped=
  bench_wait_mapped "$pid" 30 --pid "$pid" > /dev/null && mapped=$(bench_now_ns)
  [ -n "$mapped" ] || { echo "$name mapped no window" >&2; cat "$dir/out.log" >&2; exit 1; }
  sleep "$settle_seconds"
  c0=$(bench_cpu_ns "$pid"); t0=$(bench_now_ns)
  sleep "$idle_seconds"
  c1=$(bench_cpu_ns "$pid"); t1=$(bench_now_ns)
  hwm=$(bench_status_kb "$pid" VmHWM)
  xsession_end_processes "$pid"
  pid=
  awk -v s="$start" -v m="$mapped" -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hwm="$hwm" \
    'BEGIN { printf "%.1f %.3f %d\n", (m - s) / 1e6, (c1 - c0) / (t1 - t0) * 100, hwm }' >> "$work/$name"
  rm -rf "$dir"
}

median() { bench_median "$@"; }

echo "runs: $runs, idle window: ${idle_seconds} s after ${settle_seconds} s of settling, display $DISPLAY"
for i in $(seq 1 "$runs"); do
  measure baseline "$baseline"
  measure gadget "$gadget"
  measure transparent "$gadget" $'[DISP]\nBACKTRPRCY=1\n'
  echo "run $i of $runs done"
done

printf '\n%-22s %12s %12s %12s\n' "" "start-up ms" "idle % core" "VmHWM kB"
for name in baseline gadget transparent; do
  printf '%-22s %12s %12s %12s\n' "$name (median)" "$(median "$work/$name" 1)" "$(median "$work/$name" 2)" "$(median "$work/$name" 3)"
done
echo
for name in gadget transparent; do
  awk -v n="$name" -v s="$(median "$work/$name" 1)" -v bs="$(median "$work/baseline" 1)" \
      -v c="$(median "$work/$name" 2)" -v bc="$(median "$work/baseline" 2)" \
      -v m="$(median "$work/$name" 3)" -v bm="$(median "$work/baseline" 3)" \
    'BEGIN {
       printf "%-12s start-up x%.2f of baseline, idle x%s of baseline (%.3f %% of one core), peak memory x%.2f of baseline\n",
         n, s / bs, (bc > 0 ? sprintf("%.2f", c / bc) : "inf"), c, m / bm
     }'
done
