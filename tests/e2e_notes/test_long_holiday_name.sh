#!/usr/bin/env bash
# A holiday whose name is megabytes long (a hand-edited holiday list) stays a holiday, and
# hovering its day shows a tooltip cut to a screen's width about as fast as the tooltip of a day
# with a short name: the time from the pointer's arrival to the tooltip is compared as a ratio.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
e2e_pin_today
trap 'notes_stop; rm -rf "${work:-}"' EXIT

read -r year month day <<< "$E2E_TODAY"
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-holidays.XXXXXX")
# 8 MiB of "長" (0x92 0xB7) for the name of the 15th; the 8th is "中秋" (0x92 0x86 0x8F 0x48).
printf '\x92\xb7' > "$work/name"
for i in $(seq 1 22); do cat "$work/name" "$work/name" > "$work/double"; mv "$work/double" "$work/name"; done
{
  printf '\x92\x86\x8f\x48,D,%d,8\r\n' "$month"
  cat "$work/name"
  printf ',D,%d,15\r\n' "$month"
} > "$work/holiday.csv"

notes_start "$1" "$2" $'[DISP]\nX=400\nY=100\n' "$work/holiday.csv"
notes_wait_geometry "$MAIN_WID" 400 100 15

no_tooltip() { ! notes_tooltip > /dev/null; }

# Milliseconds from the pointer's arrival on the day's cell until its tooltip is shown.
tooltip_ms() {
  local day=$1 t0 t1
  xdotool mousemove 5 5
  xsession_wait 30 no_tooltip || { echo "a tooltip stays shown" >&2; return 1; }
  # Right after a tooltip was shown the toolkit shows the next one at once; both days are
  # measured from the same rest, after that spell has lapsed.
  sleep 2.5
  notes_day_cell_centre "$year" "$month" "$day"
  t0=$(date +%s%N)
  xdotool mousemove "$CX" "$CY"
  xsession_wait 120 notes_tooltip > /dev/null || { echo "no tooltip on day $day" >&2; return 1; }
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}

short_ms=$(tooltip_ms 8)
long_ms=$(tooltip_ms 15)
tip=$(notes_tooltip)
xsession_geometry "$tip"
xsession_screenshot "$NOTES_ARTIFACTS/long-holiday-tooltip.png"
echo "tooltip of the short name after $short_ms ms, of the long one after $long_ms ms, ${GW} px wide"
[ "$GW" -le 1280 ] || { echo "the tooltip is wider than the screen: $GW px" >&2; exit 1; }
awk -v s="$short_ms" -v l="$long_ms" 'BEGIN { exit !(l <= 2 * s) }' ||
  { echo "the long name's tooltip took more than twice as long as the short one's" >&2; exit 1; }
echo "long holiday name shown cut, in about the time of a short one"
