#!/usr/bin/env bash
# The today mark: with DISP/TODAYMARK 1 (as shipped) today's cell carries a frame on its edges,
# with 0 it carries none and looks like any other day; at the first tick after midnight the
# frame moves to the new day, here from 31 March on the first page to 1 April on the second
# (the program's clock is started at 23:59:45 for that).
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
trap notes_stop EXIT
bin=$1
artifacts=$2
clocked="$(dirname "$bin")/../tests-bin/tessaly_clocked"
[ -x "$clocked" ] || { echo "no $clocked" >&2; exit 1; }
shipped=$(cat "$notes_here/res/tessaly.ini")
with_mark=${shipped/TODAYMARK=0/TODAYMARK=1}
without_mark=${shipped/TODAYMARK=1/TODAYMARK=0}

# The cell of a day in the page whose area starts at UX dialog units (2: first page, 91:
# second) of the unscaled 177 x 211 window; sets BX BY BW BH.
cell_box() {
  local ux=$1 year=$2 month=$3 day=$4 first column
  xsession_geometry "$MAIN_WID" || return 1
  first=$(date -d "$(printf '%04d-%02d-01' "$year" "$month")" +%w)
  column=$(date -d "$(printf '%04d-%02d-%02d' "$year" "$month" "$day")" +%w)
  read -r BX BY BW BH < <(awk -v x="$GX" -v y="$GY" -v w="$GW" -v h="$GH" -v ux="$ux" -v first="$first" \
      -v column="$column" -v day="$day" 'BEGIN {
    sx = w / 177; sy = h / 211
    cw = int(int(84 * sx) / 7); ch = int(int(89 * sy) / 7)
    row = int((first + day - 1) / 7) + 1
    printf "%d %d %d %d\n", x + int(ux * sx) + column * cw, y + int(86 * sy) + row * ch, cw, ch
  }')
}

# How many pixels that differ from the page background lie along a cell's edges (in a band from
# one pixel outside to two inside, which allows for a pixel of rounding), in per cent of the
# cell's perimeter: about 100 for a framed cell, about 0 for a plain one.
edge_share() {  # PNG; uses BX BY BW BH
  convert "$1" -crop "$((BW + 2))x$((BH + 2))+$((BX - 1))+$((BY - 1))" +repage -depth 8 txt:- |
    awk -v w="$((BW + 2))" -v h="$((BH + 2))" -v perimeter="$((2 * (BW + BH)))" '
      /^#/ { next }
      {
        split($1, p, /[,:]/); x = p[1]; y = p[2]
        if (x >= 3 && x < w - 3 && y >= 3 && y < h - 3) next
        if (!match($0, /\(20,10,64[,)]/)) other++
      }
      END { printf "%d\n", 100 * other / perimeter }'
}

# Runs COMMAND until it succeeds or SECONDS of wall-clock time have passed (each try takes a
# screenshot, so counting tries would stretch the deadline on a slow machine).
poll() {
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# TODAYMARK 1 and 0 on today's date. The plain day compared with today lies two or three rows
# away and in another column, so that the band around its cell never reaches today's frame.
e2e_pin_today
read -r year month day <<< "$E2E_TODAY"
other=$((day <= 13 ? day + 15 : day - 13))
shares=()
for ini in "$with_mark" "$without_mark"; do
  notes_start "$bin" "$artifacts" "$ini"
  xdotool mousemove 1200 700
  shot="$artifacts/today-mark-$(( ${#shares[@]} / 2 )).png"
  sleep 0.3
  xsession_screenshot "$shot"
  cell_box 2 "$year" "$month" "$day"; shares+=("$(edge_share "$shot")")
  cell_box 2 "$year" "$month" "$other"; shares+=("$(edge_share "$shot")")
  notes_stop
done
echo "edge shares: today/other with the mark ${shares[0]}/${shares[1]}, without ${shares[2]}/${shares[3]}"
[ "${shares[0]}" -ge 60 ] || { echo "today's cell carries no frame with TODAYMARK=1" >&2; exit 1; }
for s in "${shares[1]}" "${shares[2]}" "${shares[3]}"; do
  [ "$s" -le 20 ] || { echo "a cell that should be plain has a frame: ${shares[*]}" >&2; exit 1; }
done

# Midnight with the clock of the test build.
export TESSALY_CLOCK_START="2026-03-31 23:59:45"
notes_start "$clocked" "$artifacts" "$with_mark"
xdotool mousemove 1200 700
shot="$artifacts/today-mark-before-midnight.png"
marks() {  # SHOT: sets OLD NEW, the edge shares of 31 March and 1 April
  xsession_screenshot "$1"
  cell_box 2 2026 3 31; OLD=$(edge_share "$1")
  cell_box 91 2026 4 1; NEW=$(edge_share "$1")
}
before_ok() { marks "$shot"; [ "$OLD" -ge 60 ] && [ "$NEW" -le 20 ]; }
poll 10 before_ok || { echo "before midnight: 31 March $OLD, 1 April $NEW (see $shot)" >&2; exit 1; }
shot="$artifacts/today-mark-after-midnight.png"
after_ok() { marks "$shot"; [ "$OLD" -le 20 ] && [ "$NEW" -ge 60 ]; }
poll 40 after_ok || { echo "after midnight: 31 March $OLD, 1 April $NEW (see $shot)" >&2; exit 1; }
echo "the today mark follows TODAYMARK and moved at midnight from 31 March to 1 April"
