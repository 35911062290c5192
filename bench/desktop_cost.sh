#!/usr/bin/env bash
# What a program costs the whole desktop while it idles: its own processor time and the X
# server's (and the window manager's and, where one runs, the compositor's) that it causes. Each
# configuration runs on a private display of its own (Xvfb + openbox, no tray host), so the X
# server's time belongs to that program alone; all configurations of a round run side by side at
# the same time, started one after another in an order that turns from round to round, so that
# the machine's noise falls on all of them alike. Times come from the scheduler's exact run time
# (schedstat) over the idle window.
#
# Configurations: the minimal Qt program (bench/baseline_minimal) at scales 1 and 2, conky with
# bench/conky_idle.conf, the gadget opaque and with DISP/BACKTRPRCY=1 (colour key) at scales 1
# and 2, the same keyed gadget over a desktop background picture (wall-1, wall-2: the picture
# shows in the keyed pixels, only the input shape follows them), the gadget with the settings file
# it ships with (res/tessaly.ini), and when xcompmgr is installed the gadget opaque and keyed under that compositor (beside
# openbox), and when xfwm4 is installed the same under xfwm4 with its own compositor (instead of
# openbox). On request (CONFIGS) also opaque-xfwmoff, keyed-xfwmoff and wall-xfwmoff: xfwm4 with
# its compositor off, keyed without and with the desktop's picture. Under a compositor the keyed gadget shows its key colour transparent in a 32-bit window.
#
#   bash bench/desktop_cost.sh [BUILD_DIR]          (default: build)
# Environment: RUNS (default 5), IDLE_SECONDS (default 30), SETTLE_SECONDS (default 2),
# CONFIGS (names to run, default all). Prints one table of medians and ratios against baselines
# of the same run; it reports and never fails on a figure.
set -euo pipefail
source "$(dirname "$0")/bench_lib.sh"
bench_setup 5 "${1:-}"

configs=(minimal-1 minimal-2 opaque-1 keyed-1 wall-1 opaque-2 keyed-2 wall-2 shipped-1)
picture="$build/tests-bin/tessaly_xrootpicture"
command -v conky > /dev/null 2>&1 && configs+=(conky)
command -v xcompmgr > /dev/null 2>&1 && configs+=(opaque-cm keyed-cm)
command -v xfwm4 > /dev/null 2>&1 && configs+=(opaque-xfwm keyed-xfwm)
if [ -n "${CONFIGS:-}" ]; then
  read -r -a configs <<< "$CONFIGS"
fi
# Every program the configurations start is asked for before the first round.
need=(Xvfb openbox xprop xwininfo xdotool)
for c in "${configs[@]}"; do
  case "$c" in
    conky) need+=(conky) ;;
    *-cm) need+=(xcompmgr) ;;
    *-xfwm | *-xfwmoff) need+=(dbus-run-session xfwm4 pkill) ;;
  esac
done
programs_need "${need[@]}"
for c in "${configs[@]}"; do
  [ "${c%%-*}" != wall ] || [ -x "$picture" ] || { echo "$picture is missing: build the tests' tools" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-desktop-cost.XXXXXX")
# Every process this script starts, by configuration and role (x, wm, bus, cm, app).
declare -A proc=()
stop_config() {
  local c=$1 role p
  for role in app cm wm bus x; do
    p=${proc[$c.$role]:-}
    [ -n "$p" ] || continue
    if [ "$role" = bus ]; then
      xsession_end_dbus_session "$p" 5
    else
      xsession_end "$c's $role" "$p"
    fi
    unset "proc[$c.$role]"
  done
}
cleanup() {
  local c
  for c in "${configs[@]}"; do stop_config "$c"; done
  rm -rf "$work"
}
trap cleanup EXIT

cat > "$work/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc"></openbox_config>
XML

# start_display CONFIG: Xvfb, openbox and (for *-cm) xcompmgr; sets display[CONFIG].
declare -A display=()
start_display() {
  local c=$1 n= i dir="$work/$1"
  # Each round starts its processes afresh in the same folder: what an earlier round wrote there
  # (the display number, xfwm4's process id) must not be taken for this round's.
  mkdir -p "$dir" && : > "$dir/displayfd" && rm -f "$dir/xfwm4.pid"
  # -noreset: a server that resets when its last client leaves drops the clients that connect
  # at that moment (the polls below and the window manager's start).
  Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3> "$dir/displayfd" > "$dir/xvfb.log" 2>&1 &
  proc[$c.x]=$!
  n=$(xsession_display_number "$dir/displayfd" "${proc[$c.x]}") ||
    { echo "Xvfb did not start for $c" >&2; cat "$dir/xvfb.log" >&2; exit 1; }
  display[$c]=":$n"
  local wm=${c#*-} compositor=on
  [ "$wm" != xfwmoff ] || { wm=xfwm; compositor=off; }
  if [ "$wm" = xfwm ]; then
    # xfwm4 is window manager and compositor in one process: its time is counted once, as the
    # window manager's. It reads its settings through xfconf, which needs a D-Bus session: one
    # of its own, with xfwm4's own process id written down for its time.
    # NO_AT_BRIDGE: no accessibility bus, which would outlive the session.
    DISPLAY=":$n" NO_AT_BRIDGE=1 env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER \
      dbus-run-session -- sh -c 'echo $$ > "$1"; exec xfwm4 --compositor="$2"' sh "$dir/xfwm4.pid" "$compositor" \
      > "$dir/xfwm4.log" 2>&1 &
    proc[$c.bus]=$!
    xsession_wait_up "${proc[$c.bus]}" 20 test -s "$dir/xfwm4.pid" ||
      { echo "the D-Bus session for xfwm4 did not start for $c" >&2; cat "$dir/xfwm4.log" >&2; exit 1; }
    proc[$c.wm]=$(cat "$dir/xfwm4.pid")
  else
    DISPLAY=":$n" openbox --config-file "$work/openbox.xml" > "$dir/openbox.log" 2>&1 &
    proc[$c.wm]=$!
  fi
  local last=_OB_THEME  # openbox names its theme last of all its start-up properties
  [ "$wm" != xfwm ] || last=
  DISPLAY=":$n" xsession_wait_up "${proc[$c.wm]}" 20 xsession_has_wm $last ||
    { echo "the window manager did not start for $c" >&2; cat "$dir"/{openbox,xfwm4}.log >&2 2>/dev/null; exit 1; }
  # The window with which xfwm4 or xcompmgr owns _NET_WM_CM_S0 is named after it; the gadget asks
  # at start-up.
  if [ "${c#*-}" = xfwm ]; then
    DISPLAY=":$n" xsession_wait_up "${proc[$c.wm]}" 20 xsession_has_compositor ||
      { echo "the compositor of xfwm4 did not start for $c" >&2; cat "$dir/xfwm4.log" >&2; exit 1; }
  fi
  # The desktop's background picture, set as a desktop sets it, before the gadget starts.
  if [ "${c%%-*}" = wall ]; then
    DISPLAY=":$n" "$picture" set 1 || { echo "the background picture could not be set for $c" >&2; exit 1; }
  fi
  if [ "${c#*-}" = cm ]; then
    DISPLAY=":$n" xcompmgr > "$dir/xcompmgr.log" 2>&1 &
    proc[$c.cm]=$!
    DISPLAY=":$n" xsession_wait_up "${proc[$c.cm]}" 20 xsession_has_compositor ||
      { echo "xcompmgr did not start for $c" >&2; cat "$dir/xcompmgr.log" >&2; exit 1; }
  fi
}

# launch CONFIG: starts the program on its display and appends start-up to mapped in ms.
launch() {
  local c=$1 dir="$work/$1" start scale search
  scale=${c##*-}
  [ "$scale" = 2 ] || scale=1
  mkdir -p "$dir/prog" "$dir/run" && chmod 700 "$dir/run"
  # The program directory is laid out before the clock starts.
  case "${c%%-*}" in
    keyed | wall) e2e_fill_prog_dir "$dir/prog" "$gadget" $'[DISP]\r\nX=0\r\nY=0\r\nBACKTRPRCY=1\r\n' ;;
    opaque) e2e_fill_prog_dir "$dir/prog" "$gadget" $'[DISP]\r\nX=0\r\nY=0\r\n' ;;
    shipped) e2e_fill_prog_dir "$dir/prog" "$gadget" "$(cat "$here/res/tessaly.ini")" ;;
  esac
  start=$(bench_now_ns)
  case "$c" in
    minimal-*)
      (cd "$dir/prog" && DISPLAY=${display[$c]} QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$baseline") >> "$dir/app.log" 2>&1 & ;;
    conky)
      (cd "$dir/prog" && DISPLAY=${display[$c]} exec conky -c "$here/bench/conky_idle.conf") >> "$dir/app.log" 2>&1 & ;;
    opaque-* | keyed-* | wall-* | shipped-*)
      # A single-instance lock of its own: the gadgets of a round run side by side.
      (cd "$dir/prog" && DISPLAY=${display[$c]} XDG_RUNTIME_DIR="$dir/run" TESSALY_INSTANCE_DIR="$dir/run" QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR=$scale exec ./tessaly) >> "$dir/app.log" 2>&1 & ;;
  esac
  proc[$c.app]=$!
  if [ "$c" = conky ]; then search=(--class TessalyBenchConky); else search=(--pid "${proc[$c.app]}"); fi
  if ! DISPLAY=${display[$c]} bench_wait_mapped "${proc[$c.app]}" 30 "${search[@]}" > /dev/null; then
    echo "$c mapped no window:" >&2
    tail -n 20 "$dir/app.log" >&2
    return 1
  fi
  awk -v s="$start" -v m="$(bench_now_ns)" 'BEGIN { printf "%.1f\n", (m - s) / 1e6 }' >> "$work/$c.startup"
}

# cpu_of CONFIG.ROLE: the process's run time so far in ns (0 for a role the configuration has
# not). A process that has ended cannot be measured: it is written down, and the round is not used.
cpu_of() {
  local p=${proc[$1]:-}
  [ -n "$p" ] || { echo 0; return; }
  bench_cpu_ns "$p" 2> /dev/null || { echo "$1 (process $p) is gone" >> "$work/lost"; echo 0; }
}

echo "Desktop cost: ${#configs[@]} configurations side by side, $runs rounds of ${idle_seconds} s idle after ${settle_seconds} s" >&2
for round in $(seq 1 "$runs"); do
  count=${#configs[@]}
  order=()
  for i in $(seq 0 $((count - 1))); do order+=("${configs[$(((i + round) % count))]}"); done
  for c in "${order[@]}"; do start_display "$c"; done
  for c in "${order[@]}"; do launch "$c"; done
  sleep "$settle_seconds"
  declare -A a0=() x0=() w0=() m0=() t0=() k0=()
  for c in "${order[@]}"; do
    a0[$c]=$(cpu_of "$c.app") x0[$c]=$(cpu_of "$c.x") w0[$c]=$(cpu_of "$c.wm") m0[$c]=$(cpu_of "$c.cm") t0[$c]=$(bench_now_ns)
    k0[$c]=$(bench_wakeups "${proc[$c.app]}")
  done
  sleep "$idle_seconds"
  for c in "${order[@]}"; do
    awk -v a0="${a0[$c]}" -v a1="$(cpu_of "$c.app")" -v x0="${x0[$c]}" -v x1="$(cpu_of "$c.x")" \
        -v w0="${w0[$c]}" -v w1="$(cpu_of "$c.wm")" -v m0="${m0[$c]}" -v m1="$(cpu_of "$c.cm")" \
        -v t0="${t0[$c]}" -v t1="$(bench_now_ns)" \
        -v k0="${k0[$c]}" -v k1="$(bench_wakeups "${proc[$c.app]}")" \
        -v hwm="$(bench_status_kb "${proc[$c.app]}" VmHWM 2> /dev/null)" \
      'BEGIN { d = (t1 - t0) / 100; printf "%.4f %.4f %.4f %.4f %.4f %.4f %.2f %d\n", (a1 - a0) / d, (x1 - x0) / d, (a1 - a0 + x1 - x0) / d, (w1 - w0) / d, (m1 - m0) / d, (a1 - a0 + x1 - x0 + w1 - w0 + m1 - m0) / d, (k1 - k0) / (d / 1e7), hwm }' \
      >> "$work/$c.cpu"
  done
  for c in "${order[@]}"; do stop_config "$c"; done
  if [ -s "$work/lost" ]; then
    echo "round $round: a measured process ended before the round did, so its time is unknown:" >&2
    cat "$work/lost" >&2
    exit 1
  fi
  echo "  round $round of $runs done" >&2
done

# ---- The table: medians over the rounds, with the spread (lowest and highest round) of each.
med() { bench_median "$work/$1.$2" "$3"; }
spread() {  # spread CONFIG FILE COLUMN: "lo-hi" over the rounds
  [ -s "$work/$1.$2" ] || { echo -; return; }
  awk -v col="$3" 'NR == 1 || $col < lo { lo = $col } NR == 1 || $col > hi { hi = $col } END { printf "%.3f-%.3f", lo, hi }' "$work/$1.$2"
}
pct() { local v; v=$(med "$1" cpu "$2"); [ -n "$v" ] && awk -v v="$v" 'BEGIN { printf "%.3f %%", v }' || echo -; }
ms() { local v; v=$(med "$1" startup 1); [ -n "$v" ] && printf '%s ms' "$v" || echo -; }
label() {
  case "$1" in
    minimal-1) echo "bare Qt window, same two timers" ;;
    minimal-2) echo "bare Qt window, scale 2" ;;
    conky) echo "conky at 0.2 s (clock, processor text, bar)" ;;
    opaque-1) echo "the gadget, opaque" ;;
    keyed-1) echo "the gadget, DISP/BACKTRPRCY=1" ;;
    opaque-2) echo "the gadget, opaque, scale 2" ;;
    shipped-1) echo "the gadget, shipped res/tessaly.ini" ;;
    keyed-2) echo "the gadget, DISP/BACKTRPRCY=1, scale 2" ;;
    wall-1) echo "the gadget, BACKTRPRCY=1, desktop picture" ;;
    wall-2) echo "the gadget, BACKTRPRCY=1, picture, scale 2" ;;
    opaque-cm) echo "the gadget, opaque, xcompmgr" ;;
    keyed-cm) echo "the gadget, DISP/BACKTRPRCY=1, xcompmgr" ;;
    opaque-xfwm) echo "the gadget, opaque, xfwm4 compositor" ;;
    keyed-xfwm) echo "the gadget, DISP/BACKTRPRCY=1, xfwm4 comp." ;;
    opaque-xfwmoff) echo "the gadget, opaque, xfwm4 without comp." ;;
    keyed-xfwmoff) echo "the gadget, BACKTRPRCY=1, xfwm4 w/o comp." ;;
    wall-xfwmoff) echo "the gadget, picture, xfwm4 w/o comp." ;;
  esac
}
has() { [ -s "$work/$1.cpu" ]; }

format='%-44s %10s %10s %10s %10s %10s %10s %9s %9s %9s\n'
rule() { printf '%.0s-' $(seq 1 141); echo; }
wakes() { local v; v=$(med "$1" cpu 7); [ -n "$v" ] && printf '%s/s' "$v" || echo -; }
peak() { local v; v=$(med "$1" cpu 8); [ -n "$v" ] && awk -v v="$v" 'BEGIN { printf "%.1f MiB", v / 1024 }' || echo -; }
echo
echo "Desktop cost while idle, each program on a display of its own (Xvfb + openbox or xfwm4), % of one core"
echo "together: program + X server; desktop: together + window manager + compositor (xfwm4 is both in one)"
echo "Medians of $runs interleaved rounds of ${idle_seconds} s, side by side; load average $(cut -d' ' -f1-3 /proc/loadavg)"
rule
printf "$format" "configuration" "program" "X server" "together" "window mgr" "compositor" "desktop" "start" "wake-ups" "peak RSS"
rule
for c in "${configs[@]}"; do
  has "$c" || continue
  cm=-; [ "${c#*-}" = cm ] && cm=$(pct "$c" 5)
  [ "${c#*-}" = xfwm ] && cm="(in wm)"
  printf "$format" "$(label "$c")" "$(pct "$c" 1)" "$(pct "$c" 2)" "$(pct "$c" 3)" "$(pct "$c" 4)" "$cm" "$(pct "$c" 6)" "$(ms "$c")" \
    "$(wakes "$c")" "$(peak "$c")"
done
rule
echo "Spread over the rounds (lowest-highest, % of one core): program / X server / together / desktop"
for c in "${configs[@]}"; do
  has "$c" || continue
  printf '  %-44s %s / %s / %s / %s\n' "$(label "$c")" "$(spread "$c" cpu 1)" "$(spread "$c" cpu 2)" "$(spread "$c" cpu 3)" "$(spread "$c" cpu 6)"
done
rule

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "") print "-"; else if (b + 0 == 0) print "inf"; else printf "x%.2f", a / b }'; }
holds() { awk "BEGIN { exit !($1) }"; }
# Per-round ratios of one column, as "lo-hi", to show how far the noise moves a ratio.
round_ratios() {  # round_ratios A B COLUMN
  paste -d' ' <(awk -v c="$3" '{ print $c }' "$work/$1.cpu") <(awk -v c="$3" '{ print $c }' "$work/$2.cpu") |
    awk '$2 > 0 { r = $1 / $2; if (n == 0 || r < lo) lo = r; if (n == 0 || r > hi) hi = r; n++ } END { if (n) printf "x%.2f-x%.2f", lo, hi; else print "-" }'
}
rformat='%-52s %9s %17s  %-24s %s\n'
printf "$rformat" "Ratios (medians of the same run)" "ratio" "rounds lo-hi" "target" "result"
rule
for pair in "keyed-1 opaque-1" "keyed-2 opaque-2" "wall-1 opaque-1" "wall-2 opaque-2" "keyed-xfwmoff opaque-xfwmoff" "wall-xfwmoff opaque-xfwmoff" "keyed-cm opaque-cm" "keyed-xfwm opaque-xfwm"; do
  read -r k o <<< "$pair"
  has "$k" && has "$o" || continue
  if [ "${k%%-*}" = wall ]; then
    # Over the desktop's picture the shape path's cost is gone: the targets are the tight ones.
    tk=$(med "$k" cpu 3) to=$(med "$o" cpu 3) xk=$(med "$k" cpu 2) xo=$(med "$o" cpu 2)
    dk=$(med "$k" cpu 6) do=$(med "$o" cpu 6) pk=$(med "$k" cpu 1) po=$(med "$o" cpu 1)
    result=pass; holds "$dk <= 1.3 * $do" || result="FAIL (x1.3)"
    printf "$rformat" "$(label "$k"): desktop / opaque" "$(ratio "$dk" "$do")" "$(round_ratios "$k" "$o" 6)" "<= x1.3" "$result"
    result=pass; holds "$xk <= 2 * $xo" || result="FAIL (x2)"
    printf "$rformat" "  X server / opaque's X server" "$(ratio "$xk" "$xo")" "$(round_ratios "$k" "$o" 2)" "<= x2" "$result"
    printf "$rformat" "  together (program + X server) / opaque" "$(ratio "$tk" "$to")" "$(round_ratios "$k" "$o" 3)" "-" "-"
    printf "$rformat" "  program / opaque program" "$(ratio "$pk" "$po")" "$(round_ratios "$k" "$o" 1)" "-" "-"
    continue
  fi
  tk=$(med "$k" cpu 3) to=$(med "$o" cpu 3) xk=$(med "$k" cpu 2) xo=$(med "$o" cpu 2)
  pk=$(med "$k" cpu 1) po=$(med "$o" cpu 1)
  result=pass; holds "$tk <= 1.5 * $to" || result="FAIL (x1.5)"
  aim=""; holds "$tk <= 1.2 * $to" && aim=", aim x1.2 met"
  printf "$rformat" "$(label "$k"): together / opaque" "$(ratio "$tk" "$to")" "$(round_ratios "$k" "$o" 3)" "<= x1.5 (aim x1.2)" "$result$aim"
  result=pass; holds "$xk <= 3 * $xo" || result="FAIL (x3)"
  printf "$rformat" "  X server / opaque's X server" "$(ratio "$xk" "$xo")" "$(round_ratios "$k" "$o" 2)" "<= x3" "$result"
  printf "$rformat" "  program / opaque program" "$(ratio "$pk" "$po")" "$(round_ratios "$k" "$o" 1)" "-" "-"
  dk=$(med "$k" cpu 6) do=$(med "$o" cpu 6)
  result=pass; holds "$dk <= 1.5 * $do" || result="FAIL (x1.5)"
  printf "$rformat" "  desktop (with wm, compositor) / opaque" "$(ratio "$dk" "$do")" "$(round_ratios "$k" "$o" 6)" "<= x1.5" "$result"
done
# floor_row LABEL CONFIG FLOOR COLUMN LIMIT: a figure of the gadget against the bare Qt window
# of the same run, held to LIMIT times it.
floor_row() {
  local v b result=-
  has "$2" && has "$3" || return 0
  v=$(med "$2" cpu "$4") b=$(med "$3" cpu "$4")
  result=pass; holds "$v <= $5 * $b" || result="FAIL (x$5)"
  printf "$rformat" "$1" "$(ratio "$v" "$b")" "$(round_ratios "$2" "$3" "$4")" "<= x$5 bare Qt" "$result"
}
floor_row "the gadget, opaque: own processor / bare Qt" opaque-1 minimal-1 1 0.6
floor_row "  shipped settings: own processor / bare Qt" shipped-1 minimal-1 1 0.6
floor_row "  scale 2: own processor / bare Qt at scale 2" opaque-2 minimal-2 1 0.6
floor_row "the gadget, opaque: X server / bare Qt's" opaque-1 minimal-1 2 1.0
floor_row "  shipped settings: X server / bare Qt's" shipped-1 minimal-1 2 1.0
floor_row "  scale 2: X server / bare Qt's at scale 2" opaque-2 minimal-2 2 1.0
floor_row "the gadget, opaque: peak RSS / bare Qt's" opaque-1 minimal-1 8 1.1
floor_row "  shipped settings: peak RSS / bare Qt's" shipped-1 minimal-1 8 1.1
for c in opaque-1 shipped-1 opaque-2; do
  has "$c" || continue
  v=$(med "$c" cpu 7) result=pass
  holds "$v <= 6" || result="FAIL (6/s)"
  printf "$rformat" "$(label "$c"): wake-ups a second" "$v/s" "bare Qt $(med minimal-1 cpu 7)/s" "<= 6 a second" "$result"
done
for pair in "keyed-1 minimal-1" "opaque-1 minimal-1" "shipped-1 minimal-1" "keyed-2 minimal-2" "opaque-2 minimal-2"; do
  read -r k b <<< "$pair"
  [ -s "$work/$k.startup" ] && [ -s "$work/$b.startup" ] || continue
  sk=$(med "$k" startup 1) sb=$(med "$b" startup 1)
  target=- result=-
  if [ "${k%%-*}" = keyed ]; then
    target="<= x1.3"; result=pass; holds "$sk <= 1.3 * $sb" || result="FAIL (x1.3)"
  else
    target="<= x1.0"; result=pass; holds "$sk <= $sb" || result="FAIL (x1.0)"
  fi
  printf "$rformat" "$(label "$k"): start-up / bare Qt" "$(ratio "$sk" "$sb")" "" "$target" "$result"
done
rule
