#!/usr/bin/env bash
# The long memory run of the colour-keyed background: the gadget with its background transparent
# on a virtual display without a compositor (so the key is the window's shape, which follows
# every repaint), today's note running through its line, for ten minutes (or the minutes given)
# at its own timer ticks. Its anonymous memory (RssAnon) is read every ten seconds; the run fails
# when it grows by more than a page over the last five minutes (the last half of a shorter run),
# when the program ends, or when the window is not shaped or its note does not run.
#   bash scripts/soak-color-key.sh [MINUTES]    default 10
# TESSALY_WM picks the window manager (openbox when unset); TESSALY_BUILD_DIR names the build
# directory (default build), which is configured and the program built there first. The samples,
# the program's output and screenshots from the start and the end stay in
# BUILD_DIR/soak-artifacts/. TESSALY_SOAK_PROGRAM_DIR runs the programs of another build instead
# (a directory with bin/tessaly and tests-bin/tessaly_clocked, such as an older build directory),
# with nothing built; its artifacts then go to that directory's soak-artifacts/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

minutes=${1:-10}
[[ "$minutes" =~ ^[0-9]+$ ]] && [ "$minutes" -ge 2 ] || { echo "usage: $0 [MINUTES] (at least 2)" >&2; exit 2; }
build=${TESSALY_BUILD_DIR:-build}
[ -z "${XSESSION_COMPOSITOR:-}" ] || { echo "the run needs a desktop without a compositor" >&2; exit 2; }

if [ -n "${TESSALY_SOAK_PROGRAM_DIR:-}" ]; then
  programs=$(cd "$TESSALY_SOAK_PROGRAM_DIR" && pwd)
  [ -x "$programs/bin/tessaly" ] && [ -x "$programs/tests-bin/tessaly_clocked" ] ||
    { echo "$programs holds no bin/tessaly and tests-bin/tessaly_clocked" >&2; exit 2; }
else
  bash scripts/deps.sh
  mkdir -p "$build"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/soak-configure.log" 2>&1 ||
    { cat "$build/soak-configure.log"; exit 1; }
  cmake --build "$build" -j "$(nproc)" --target tessaly tessaly_clocked
  programs=$here/$build
fi

source "$here/tests/support/e2e_lib.sh"
programs_need compare
artifacts=$programs/soak-artifacts
rm -f "$artifacts"/soak-*.png "$artifacts/rss-anon.txt" "$artifacts/program.log"
e2e_pin_today  # the note stays today's even when a midnight passes during the run
e2e_setup "$programs/bin/tessaly" "$artifacts"
e2e_prog_dir $'[DISP]\r\nX=40\r\nY=40\r\nBACKTRPRCY=1\r\n'
mkdir -p "$PROG_DIR/data"
printf 'Tessaly soak note,16777215,1,140' > "$PROG_DIR/data/$(printf '%04d%02d%02d' $E2E_TODAY).dat"
e2e_launch
xsession_wait 10 e2e_window_at "$MAIN_WID" 40 40 || { echo "the window did not open at (40, 40)" >&2; exit 1; }

# The conditions of the run: no compositor, the window cut to its shape, and the note running:
# its line (label 1003, dialog units (2, 38)-(87, 46) of the 177 x 211 window) changes from the
# template's text at the first tick, and then again as the note moves on.
xsession_has_compositor && { echo "a compositor runs: the colour key would not be a shape" >&2; exit 1; }
xwininfo -shape -id "$MAIN_WID" | grep -q 'Window shape extents' ||
  { echo "the window has no shape: the colour key is not on" >&2; exit 1; }
xsession_geometry "$MAIN_WID"
line_of() {
  local x0=$((GX + 2 * GW / 177)) y0=$((GY + 38 * GH / 211)) x1=$((GX + 87 * GW / 177)) y1=$((GY + 46 * GH / 211))
  convert "$1" -crop "$((x1 - x0 + 1))x$((y1 - y0 + 1))+${x0}+${y0}" +repage "$2"
}
xsession_screenshot "$artifacts/soak-start.png"
line_of "$artifacts/soak-start.png" "$PROG_DIR/line-before.png"
line_moved() {  # the line now differs from line-before.png; it is kept as line-now.png
  xsession_screenshot "$PROG_DIR/now.png" && line_of "$PROG_DIR/now.png" "$PROG_DIR/line-now.png" &&
    [ "$(compare -metric AE "$PROG_DIR/line-before.png" "$PROG_DIR/line-now.png" null: 2>&1 || true)" != 0 ]
}
xsession_wait 20 line_moved || { echo "the today-information line never changed (see soak-start.png)" >&2; exit 1; }
mv "$PROG_DIR/line-now.png" "$PROG_DIR/line-before.png"
xsession_wait 20 line_moved ||
  { cp "$PROG_DIR/now.png" "$artifacts/soak-still.png"; echo "today's note does not run (see soak-still.png)" >&2; exit 1; }

samples=$artifacts/rss-anon.txt
page_kb=$(( $(getconf PAGESIZE) / 1024 ))
total=$((minutes * 6))                              # samples, one every ten seconds
window=$(( minutes >= 10 ? 30 : total / 2 ))        # the samples of the last five minutes
echo "running for $minutes minutes; RssAnon (kB) every 10 s in $samples"
: > "$samples"
for i in $(seq 0 "$total"); do
  [ "$i" -eq 0 ] || sleep 10
  kb=$(awk '/^RssAnon:/ { print $2 }' "/proc/$PROG_PID/status" 2>/dev/null || true)
  [ -n "$kb" ] || { echo "the program ended during the run (see $PROG_DIR/stdout.log)" >&2; exit 1; }
  echo "$((i * 10)) $kb" >> "$samples"
done
xsession_screenshot "$artifacts/soak-end.png"
cp "$PROG_DIR/stdout.log" "$artifacts/program.log" 2>/dev/null || true

first=$(awk 'NR == 1 { print $2 }' "$samples")
from=$(awk -v n=$((total - window + 1)) 'NR == n { print $2 }' "$samples")
last=$(awk 'END { print $2 }' "$samples")
echo "RssAnon: $first kB at the start, $from kB $((window * 10)) s before the end, $last kB at the end"
if [ $((last - from)) -gt "$page_kb" ]; then
  echo "the anonymous memory grew by $((last - from)) kB in the last $((window * 10)) s" >&2
  exit 1
fi
echo "no growth beyond a page in the last $((window * 10)) s"
