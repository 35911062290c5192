#!/usr/bin/env bash
# A note for today runs through the today-information line: screenshots taken a moment apart
# differ in that line (label 1003) and nowhere else but the processor text and bar, which follow
# the machine's load. The clock line is switched off so that it stays still.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
programs_need compare
e2e_pin_today
main_setup "$1" "$2"

main_prog_dir $'[DISP_TIME]\nYEAR=0\nMONTH=0\nDAY=0\nYOUBI=0\nHH=0\nMM=0\nSS=0\n'
mkdir -p "$PROG_DIR/data"
printf 'Tessaly marquee test,16777215,1,140' > "$PROG_DIR/data/$(printf '%04d%02d%02d' $E2E_TODAY).dat"
main_launch
xsession_wait 10 main_window_at "$MAIN_WID" 0 0 || { echo "the window did not open at (0, 0)" >&2; exit 1; }
xsession_geometry "$MAIN_WID"

# Pixel rectangles (x0 y0 x1 y1) from dialog units, with a pixel of margin.
du_rect() {
  awk -v w="$GW" -v h="$GH" -v l="$1" -v t="$2" -v r="$3" -v b="$4" \
    'BEGIN { printf "%d,%d %d,%d\n", l * w / 177 - 1, t * h / 211 - 1, r * w / 177 + 1, b * h / 211 + 1 }'
}
marquee=$(du_rect 2 38 87 46)
processor=$(du_rect 26 13 85 24)

# Everything of the window but the masked rectangles, and the marquee alone.
rest_of() { convert "$1" -crop "${GW}x${GH}+0+0" +repage -fill black -draw "rectangle $marquee" -draw "rectangle $processor" "$2"; }
marquee_of() {
  local x0 y0 x1 y1
  IFS=', ' read -r x0 y0 x1 y1 <<<"$marquee"
  convert "$1" -crop "$((x1 - x0))x$((y1 - y0))+${x0}+${y0}" +repage "$2"
}
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" != 0 ]; }

sleep 1
first="$ARTIFACTS/marquee-1.png"
xsession_screenshot "$first"
marquee_of "$first" "$PROG_DIR/m1.png"
moved=
for i in $(seq 1 50); do
  second="$ARTIFACTS/marquee-2.png"
  xsession_screenshot "$second"
  marquee_of "$second" "$PROG_DIR/m2.png"
  if differ "$PROG_DIR/m1.png" "$PROG_DIR/m2.png"; then
    moved=1
    break
  fi
  sleep 0.1
done
[ -n "$moved" ] || { echo "the today-information line did not move (see $first)" >&2; exit 1; }
rest_of "$first" "$PROG_DIR/r1.png"
rest_of "$second" "$PROG_DIR/r2.png"
if differ "$PROG_DIR/r1.png" "$PROG_DIR/r2.png"; then
  compare "$PROG_DIR/r1.png" "$PROG_DIR/r2.png" "$ARTIFACTS/marquee-diff.png" 2>/dev/null || true
  echo "the window changed outside the today-information line (see $ARTIFACTS/marquee-diff.png)" >&2
  exit 1
fi
echo "today's note runs through its line and nothing else moves"
