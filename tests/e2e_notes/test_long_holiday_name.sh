#!/usr/bin/env bash
# A holiday whose name is megabytes long (a hand-edited holiday list) stays a holiday, and
# hovering its day shows a tooltip of the name cut short: one line, like the tooltip of a day with
# a short name, wider than that one and no wider than the screen. A name handed whole to the
# toolkit would be laid out in many lines, which also takes seconds.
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

# Hovers a day's cell from a rest elsewhere and waits for its tooltip; sets TIP and its geometry
# GX GY GW GH.
hover_tooltip() {
  local day=$1
  xdotool mousemove 5 5
  xsession_wait 30 no_tooltip || { echo "a tooltip stays shown" >&2; return 1; }
  notes_day_cell_centre "$year" "$month" "$day"
  xdotool mousemove "$CX" "$CY"
  xsession_wait 120 notes_tooltip > /dev/null || { echo "no tooltip on day $day" >&2; return 1; }
  TIP=$(notes_tooltip)
  xsession_geometry "$TIP"
}

hover_tooltip 8
short_w=$GW short_h=$GH
hover_tooltip 15
xsession_screenshot "$NOTES_ARTIFACTS/long-holiday-tooltip.png"
echo "tooltip of the short name ${short_w}x${short_h} px, of the long one ${GW}x${GH} px"
[ "$GH" = "$short_h" ] || { echo "the long name's tooltip is not one line like the short one's: $GH px high, not $short_h" >&2; exit 1; }
[ "$GW" -gt "$short_w" ] || { echo "the long name's tooltip is not wider than the short one's" >&2; exit 1; }
[ "$GW" -le 1280 ] || { echo "the tooltip is wider than the screen: $GW px" >&2; exit 1; }
echo "long holiday name shown cut, in one line like a short one"
