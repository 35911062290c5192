#!/usr/bin/env bash
# The performance suite: one table of medians, each beside a baseline measured in the same run,
# with the ratio and the target it is held to.
#
# On a private virtual X display, the gadget (with default settings, and with background
# transparency on), the minimal Qt 6 Widgets program bench/baseline_minimal and, when installed,
# conky with bench/conky_idle.conf (a clock with seconds and a processor bar every 0.2 s) are
# started one after another and then left idle side by side in every round: start-up to the main
# window mapped, processor use over the idle window, peak (VmHWM) and steady (VmRSS at the end of
# the idle window) memory. The start order turns from round to round.
# Then bench/desktop_cost.sh runs the minimal program, conky and the gadget (opaque and with the
# colour key, at scales 1 and 2, and under a compositor when xcompmgr is installed) each on a
# display of its own, side by side, and prints what each costs the whole desktop: its own, the X
# server's and the window manager's processor time, with ratios against the same run.
# The Google Benchmark programs bench_navigation, bench_settings and bench_suite measure month
# navigation, the settings save, the note save, the marquee step, the processor tick and the
# redraw of the whole main window, each with its own baseline, as medians of 9 repetitions;
# bench_big_data the start and a month step with a holiday list of 1,000,000 lines and the open
# and save of a 10 MB note, each beside a plain read or write of the same file, as medians of 5.
#
#   bash scripts/bench.sh
# Environment: QUICK=1 for a short run (5 s idle windows, short repetitions); RUNS (rounds,
# default 5); IDLE_SECONDS (default 30, QUICK 5); SETTLE_SECONDS (after the last start, default 2);
# BENCH_BUILD_DIR (default build-bench, RelWithDebInfo).
# Nothing here is a test: it reports figures and targets and exits 0 whatever they are.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

quick=${QUICK:-0}
runs=${RUNS:-5}
if [ "$quick" = 1 ]; then
  idle_default=5 min_time=0.05
else
  idle_default=30 min_time=0.5
fi
idle_seconds=${IDLE_SECONDS:-$idle_default}
settle_seconds=${SETTLE_SECONDS:-2}
build=${BENCH_BUILD_DIR:-build-bench}
case "$build" in /*) ;; *) build="$here/$build" ;; esac
began=$(date +%s)

# conky and xcompmgr are only baselines: when they cannot be installed the suite runs without them.
if ! bash scripts/deps.sh --bench; then
  echo "conky or xcompmgr could not be installed; their figures will say so" >&2
  bash scripts/deps.sh
fi

mkdir -p "$build"
echo "Building in $build ..."
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_TESTS=OFF -DTESSALY_BENCH=ON \
  > "$build/bench-configure.log" 2>&1 || { cat "$build/bench-configure.log" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)" --target tessaly tessaly_holidays baseline_minimal tessaly_xrootpicture \
  bench_navigation bench_settings bench_suite bench_big_data > "$build/bench-build.log" 2>&1 ||
  { tail -n 60 "$build/bench-build.log" >&2; exit 1; }

source "$here/bench/bench_lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-bench.XXXXXX")
declare -A pid=()
cleanup() {
  local p
  for p in "${pid[@]}"; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  xsession_stop
  rm -rf "$work"
}
trap cleanup EXIT

# ---- Google Benchmark programs, on the offscreen platform so that no display traffic interferes.
# bench_json_medians FILE: "NAME MEDIAN_IN_MICROSECONDS" for every median of a JSON report.
bench_json_medians() {
  awk '
    function value(line) { sub(/^[^:]*: *"?/, "", line); sub(/"?,? *$/, "", line); return line }
    /^ *"name":/           { name = value($0); agg = ""; real = "" }
    /^ *"aggregate_name":/ { agg = value($0) }
    /^ *"real_time":/      { real = value($0) }
    /^ *"time_unit":/ {
      unit = value($0)
      if (agg == "median" && real != "") {
        f = unit == "ns" ? 1e-3 : unit == "ms" ? 1e3 : unit == "s" ? 1e6 : 1
        sub(/\/repeats:[0-9]+.*$/, "", name)
        printf "%s %.6g\n", name, real * f
      }
    }' "$1"
}

echo "Running the benchmark programs ..."
: > "$work/micro"
for b in bench_navigation bench_settings bench_suite bench_big_data; do
  if QT_QPA_PLATFORM=offscreen "$build/bench-bin/$b" --benchmark_min_time="$min_time" \
      --benchmark_out="$work/$b.json" --benchmark_out_format=json > "$work/$b.log" 2>&1; then
    bench_json_medians "$work/$b.json" >> "$work/micro"
  else
    echo "$b failed; its rows stay empty:" >&2
    tail -n 20 "$work/$b.log" >&2
  fi
done
micro() { awk -v n="$1" '$1 == n { print $2; exit }' "$work/micro"; }

# ---- Programs side by side on one private display.
xsession_start 1600x900
programs=(minimal gadget transparent)
have_conky=0
if command -v conky > /dev/null 2>&1; then
  have_conky=1
  programs+=(conky)
fi
# The gadget runs from program directories of its own (its settings file lies beside it), each
# with its own runtime directory so that the single-instance lock lets both copies run.
for name in gadget transparent; do
  mkdir -p "$work/$name" && mkdir -m 700 "$work/$name.run"
  cp "$build/bin/tessaly" "$work/$name/"
  [ -f "$build/bin/holiday.csv" ] && cp "$build/bin/holiday.csv" "$work/$name/"
done
# Default settings but for the place on the screen, so that the windows lie side by side.
printf '[DISP]\r\nX=300\r\nY=0\r\n' > "$work/gadget/tessaly.ini"
printf '[DISP]\r\nX=600\r\nY=0\r\nBACKTRPRCY=1\r\n' > "$work/transparent/tessaly.ini"

# launch NAME: starts the program, waits for its window and appends the start-up time in ms to
# $work/NAME.startup. Fails when it maps no window.
launch() {
  local name=$1 start search
  start=$(bench_now_ns)
  case "$name" in
    minimal) (cd "$work" && exec "$build/bench-bin/baseline_minimal") >> "$work/$name.log" 2>&1 & ;;
    gadget | transparent)
      (cd "$work/$name" && TESSALY_INSTANCE_DIR="$work/$name.run" exec ./tessaly) >> "$work/$name.log" 2>&1 & ;;
    conky) (cd "$work" && exec conky -c "$here/bench/conky_idle.conf") >> "$work/$name.log" 2>&1 & ;;
  esac
  pid[$name]=$!
  # conky does not name its process on its window: it is found by the class its configuration sets.
  if [ "$name" = conky ]; then search=(--class TessalyBenchConky); else search=(--pid "${pid[$name]}"); fi
  if ! bench_wait_mapped "${pid[$name]}" 30 "${search[@]}" > /dev/null; then
    echo "$name mapped no window:" >&2
    tail -n 20 "$work/$name.log" >&2
    return 1
  fi
  awk -v s="$start" -v m="$(bench_now_ns)" 'BEGIN { printf "%.1f\n", (m - s) / 1e6 }' >> "$work/$name.startup"
}

stop() {
  kill "${pid[$1]}" 2>/dev/null || true
  wait "${pid[$1]}" 2>/dev/null || true
  unset "pid[$1]"
}

echo "Measuring side by side: $runs rounds, ${idle_seconds} s idle after ${settle_seconds} s of settling, display $DISPLAY ..."
for round in $(seq 1 "$runs"); do
  count=${#programs[@]}
  order=()
  for i in $(seq 0 $((count - 1))); do order+=("${programs[$(((i + round) % count))]}"); done
  running=()
  for name in "${order[@]}"; do
    if launch "$name"; then
      running+=("$name")
    elif [ "$name" = conky ]; then
      stop conky
      have_conky=0
      programs=(minimal gadget transparent)
    else
      exit 1
    fi
  done
  sleep "$settle_seconds"
  declare -A c0=() t0=() k0=()
  for name in "${running[@]}"; do
    c0[$name]=$(bench_cpu_ns "${pid[$name]}"); t0[$name]=$(bench_now_ns); k0[$name]=$(bench_wakeups "${pid[$name]}")
  done
  sleep "$idle_seconds"
  for name in "${running[@]}"; do
    c1=$(bench_cpu_ns "${pid[$name]}"); t1=$(bench_now_ns)
    awk -v c0="${c0[$name]}" -v c1="$c1" -v t0="${t0[$name]}" -v t1="$t1" \
        -v hwm="$(bench_status_kb "${pid[$name]}" VmHWM)" -v rss="$(bench_status_kb "${pid[$name]}" VmRSS)" \
        -v k0="${k0[$name]}" -v k1="$(bench_wakeups "${pid[$name]}")" \
      'BEGIN { printf "%.4f %d %d %.2f\n", (c1 - c0) / (t1 - t0) * 100, hwm, rss, (k1 - k0) / ((t1 - t0) / 1e9) }' >> "$work/$name.idle"
  done
  for name in "${running[@]}"; do stop "$name"; done
  echo "  round $round of $runs done"
done

# ---- Each program on a display of its own: the X server's share.
echo "Measuring what each program costs the desktop: $runs rounds, ${idle_seconds} s idle ..."
if ! RUNS=$runs IDLE_SECONDS=$idle_seconds SETTLE_SECONDS=$settle_seconds \
    bash "$here/bench/desktop_cost.sh" "$build" > "$work/desktop" 2> "$work/desktop.log"; then
  echo "the desktop cost run failed:" >&2
  tail -n 20 "$work/desktop.log" >&2
fi

# ---- The table.
med() { bench_median "$work/$1.$2" "$3"; }
startup() { med "$1" startup 1; }
idle() { local v; v=$(med "$1" idle 1); [ -n "$v" ] && awk -v v="$v" 'BEGIN { printf "%.3f", v }'; }
hwm() { local v; v=$(med "$1" idle 2); [ -n "$v" ] && awk -v v="$v" 'BEGIN { printf "%.1f", v / 1024 }'; }
rss() { local v; v=$(med "$1" idle 3); [ -n "$v" ] && awk -v v="$v" 'BEGIN { printf "%.1f", v / 1024 }'; }
conky_or() { if [ "$have_conky" = 1 ]; then "$1" conky; else echo "not available"; fi; }

ratio() {  # ratio VALUE BASELINE
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "") print "-"; else if (b + 0 == 0) print (a + 0 == 0 ? "x1.00" : "inf"); else printf "x%.2f", a / b }'
}
holds() { awk "BEGIN { exit !($1) }"; }  # holds AWK_CONDITION
# Time in microseconds shown in a readable unit.
shown_time() { awk -v t="$1" 'BEGIN { if (t == "") print "-"; else if (t >= 1000) printf "%.2f ms", t / 1000; else if (t >= 1) printf "%.2f us", t; else printf "%.0f ns", t * 1000 }'; }

format='%-44s %13s %13s %8s %14s %8s  %-30s %s\n'
line() { printf "$format" "$@"; }
rule() { printf '%.0s-' $(seq 1 150); echo; }

# verdict FAILURES...: "pass" when there are none, else "FAIL" and the targets missed.
verdict() { if [ $# -eq 0 ]; then echo pass; else echo "FAIL ($*)"; fi; }

echo
echo "Tessaly performance, $(date '+%Y-%m-%d %H:%M'), $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Medians over $runs rounds side by side (idle windows of ${idle_seconds} s) and over 9 repetitions of each benchmark."
rule
line "Side by side" "Tessaly" "minimal Qt" "Ratio" "conky" "x conky" "Target" "Result"
rule
min_start=$(startup minimal)
for name in gadget transparent; do
  value=$(startup "$name") r=$(ratio "$value" "$min_start") fails=()
  limit=1.0; [ "$name" = transparent ] && limit=1.5
  holds "$value <= $limit * $min_start" || fails+=("x$limit")
  label="start-up to window mapped, ms"; [ "$name" = transparent ] && label="start-up, transparent background, ms"
  line "$label" "$value" "$min_start" "$r" "$(conky_or startup)" \
    "$([ "$have_conky" = 1 ] && ratio "$value" "$(startup conky)" || echo -)" "<= ${limit}x minimal Qt" "$(verdict "${fails[@]}")"
done
min_idle=$(idle minimal)
conky_idle=$([ "$have_conky" = 1 ] && idle conky || true)
for name in gadget transparent; do
  value=$(idle "$name") fails=()
  limit=0.5 label="idle processor, % of one core" times=0.6
  [ "$name" = transparent ] && limit=1 label="idle processor, transparent bg, % core" times=2
  holds "$value <= $times * $min_idle" || fails+=("x$times")
  holds "$value < $limit" || fails+=("${limit} %")
  if [ -n "$conky_idle" ]; then holds "$value <= $conky_idle" || fails+=("conky"); fi
  line "$label" "$value" "$min_idle" "$(ratio "$value" "$min_idle")" "${conky_idle:-not available}" \
    "$([ -n "$conky_idle" ] && ratio "$value" "$conky_idle" || echo -)" "<= ${times}x minimal, < $limit %, <= conky" "$(verdict "${fails[@]}")"
done
min_hwm=$(hwm minimal) min_rss=$(rss minimal)
for name in gadget transparent; do
  value=$(hwm "$name") fails=()
  limit=1.1; [ "$name" = transparent ] && limit=1.3
  holds "$value <= $limit * $min_hwm" || fails+=("x$limit")
  label="peak memory (VmHWM), MiB"; [ "$name" = transparent ] && label="peak memory, transparent background, MiB"
  line "$label" "$value" "$min_hwm" "$(ratio "$value" "$min_hwm")" "$(conky_or hwm)" \
    "$([ "$have_conky" = 1 ] && ratio "$value" "$(hwm conky)" || echo -)" "<= ${limit}x minimal Qt" "$(verdict "${fails[@]}")"
done
wakes() { local v; v=$(med "$1" idle 4); [ -n "$v" ] && awk -v v="$v" 'BEGIN { printf "%.1f", v }'; }
for name in gadget transparent; do
  value=$(wakes "$name") fails=()
  holds "$value <= 6" || fails+=("6 a second")
  label="wake-ups a second, idle"; [ "$name" = transparent ] && label="wake-ups a second, transparent background"
  line "$label" "$value" "$(wakes minimal)" "$(ratio "$value" "$(wakes minimal)")" "$(conky_or wakes)" \
    "$([ "$have_conky" = 1 ] && ratio "$value" "$(wakes conky)" || echo -)" "<= 6 a second" "$(verdict "${fails[@]}")"
done
for name in gadget transparent; do
  value=$(rss "$name")
  label="steady memory (VmRSS), MiB"; [ "$name" = transparent ] && label="steady memory, transparent background, MiB"
  line "$label" "$value" "$min_rss" "$(ratio "$value" "$min_rss")" "$(conky_or rss)" \
    "$([ "$have_conky" = 1 ] && ratio "$value" "$(rss conky)" || echo -)" "-" "-"
done
rule
line "Benchmark (baseline of the same run)" "Tessaly" "Baseline" "Ratio" "" "" "Target" "Result"
rule
# bench_row LABEL NAME BASELINE LIMIT_MS: one benchmark row; no limit prints "-".
bench_row() {
  local label=$1 value base result=- target=-
  value=$(micro "$2") base=$(micro "$3")
  if [ -n "$4" ]; then
    target="median < $4 ms"
    if [ -z "$value" ]; then result="FAIL (no figure)"; elif holds "$value < $4 * 1000"; then result=pass; else result="FAIL (${4} ms)"; fi
  fi
  line "$label" "$(shown_time "$value")" "$(shown_time "$base")" "$(ratio "$value" "$base")" "" "" "$target" "$result"
}
bench_row "month navigation, scale 1.0 (file work)" "BM_Navigation/10" "BM_FileWorkBaseline" 5
bench_row "month navigation, scale 2.0 (file work)" "BM_Navigation/20" "BM_FileWorkBaseline" 5
bench_row "month navigation, scale 1.0 (day cells)" "BM_Navigation/10" "BM_CellsBaseline" ""
bench_row "settings save (atomic write, same size)" "BM_Save" "BM_AtomicWriteBaseline" 20
bench_row "note save (atomic write, same size)" "BM_NoteSave" "BM_NoteSaveBaseline" ""
bench_row "marquee step (label text set)" "BM_MarqueeStep" "BM_MarqueeStepBaseline" ""
bench_row "processor tick (empty timer tick)" "BM_CpuTick" "BM_CpuTickBaseline" ""
bench_row "processor tick (counter read alone)" "BM_CpuTick" "BM_CpuCounterRead" ""
bench_row "redraw whole window, scale 1.0 (one fill)" "BM_Redraw/10" "BM_RedrawBaseline/10" ""
bench_row "redraw whole window, scale 2.0 (one fill)" "BM_Redraw/20" "BM_RedrawBaseline/20" ""
bench_row "1,000,000-line holiday list: start (line scan)" "BM_Start/1000000" "BM_LineScan" 200
bench_row "1,000,000-line holiday list: start (20 lines)" "BM_Start/1000000" "BM_Start/20" ""
bench_row "1,000,000-line holiday list: month step (scan)" "BM_MonthStep" "BM_LineScan" 200
bench_row "10 MB note: open in the editor (file read)" "BM_NoteOpen" "BM_NoteFileRead" 500
bench_row "10 MB note: save unchanged (atomic write)" "BM_NoteSave" "BM_NoteFileWrite" 500
bench_row "10 MB note: save after an edit (atomic write)" "BM_NoteSaveEdited" "BM_NoteFileWrite" 500
rule
cat "$work/desktop"
echo "Baselines: minimal Qt = bench/baseline_minimal (frameless 266 x 316 window, 500 ms and 200 ms timers);"
echo "conky = bench/conky_idle.conf (clock with seconds, processor text and bar, every 0.2 s)."
echo "Full reports of the benchmark programs: run them from $build/bench-bin. Suite time: $(( $(date +%s) - began )) s."
