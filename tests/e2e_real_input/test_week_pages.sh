#!/usr/bin/env bash
# DISP/WEEKSTART and DISP/WEEKNUMBERS on the real program: with WEEKSTART 1 the weekday row starts
# with 月 (the same cell picture as 月 in the second column of a Sunday-first page), Saturday's and
# Sunday's colours stand in the last two columns, and a real click on the first cell of February
# 2027 opens that day (its note is saved as 20270201.dat). With WEEKNUMBERS 1 each week row of
# December 2026 and January 2027 shows its ISO week number where the rectangle tool puts it (the
# two cells of week 53 look alike, all others differ, a row past the month's last holds none), the
# top area does not move, and the window is wider by exactly the two columns at scale 1 and 2.
# The program's clock is started in the months shown.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"

bin=$1
WM=${TESSALY_WM:-openbox}
[ -x "${TESSALY_TEMPLATE_RECTS:-}" ] || { echo "TESSALY_TEMPLATE_RECTS names no program" >&2; exit 1; }
tray_setup "$bin" "$2"
shot() { echo "$ARTIFACTS/week-pages-$WM-$1.png"; }
fail() { xsession_screenshot "$(shot failed)" || true; echo "$*" >&2; exit 1; }

# The colour key gives two-colour text, so the cells' colours can be counted exactly. The
# colours are the defaults: weekdays blue, Saturdays lavender, Sundays light red; the navigation
# font (and with it the week numbers) white.
WEEKDAY="64,128,255" SATURDAY="200,200,255" SUNDAY="255,100,100" NUMBERS="255,255,255"
ini() {  # EXTRA DISP LINES
  printf '[DISP]\r\nX=40\r\nY=40\r\nALPHA=255\r\n%s[FONT_MONTHOPERATOR]\r\nCOLOR=16777215\r\n' "$1"
}

# Starts the program with the clock at DATE and the settings INI; sets MAIN_WID and the window's
# corner and size GX GY GW GH once it stands at (40, 40) and has drawn its first tick.
run() {  # DATE INI
  export TESSALY_CLOCK_START="$1 12:00:00"
  E2E_TODAY=${1//-/ }
  tray_prog_dir "$2"
  tray_launch
  xsession_wait 15 tray_window_at "$MAIN_WID" 40 40 || fail "the window did not open at 40, 40"
  xsession_geometry "$MAIN_WID"
  real_wait_ticking 40 40 "$(shot ticking)" "$(sed -n 's/^SIZE=\([0-9]*\).*/\1/p' <<<"${2//$'\r'/}" | head -n 1)" ||
    fail "the clock line does not tick (see $(shot ticking))"
}
stop() {
  kill -TERM "$PROG_PID"
  xsession_wait 15 tray_process_gone "$PROG_PID" || fail "the program did not end"
}

# The tool's rectangle of a cell: "header PAGE COLUMN", "day PAGE DAY" or "week PAGE ROW"; sets
# L T R B in screen pixels for the window at GX, GY and the scale.
cell() {  # RECTS KIND PAGE N [SCALE]
  local line
  case $2 in
    header) line=$(awk -v p="$3" -v n="$4" '$1 == "header" && $2 == p && $3 == n { print $5, $6, $7, $8 }' <<<"$1") ;;
    day) line=$(awk -v p="$3" -v n="$4" '$1 == "day" && $2 == p && $5 == n { print $6, $7, $8, $9 }' <<<"$1") ;;
    week) line=$(awk -v p="$3" -v n="$4" '$1 == "week" && $2 == p && $3 == n { print $5, $6, $7, $8 }' <<<"$1") ;;
  esac
  [ -n "$line" ] || return 1
  read -r L T R B < <(awk -v s="${5:-1}" -v x="$GX" -v y="$GY" -v r="$line" 'BEGIN {
    split(r, a, " "); printf "%d %d %d %d\n", x + int(a[1] * s), y + int(a[2] * s), x + int(a[3] * s), y + int(a[4] * s) }')
}
# How many pixels of the rectangle L T R B of PNG have the colour "R,G,B".
count() {  # PNG RGB
  convert "$1" -crop "$((R - L))x$((B - T))+$L+$T" +repage -depth 8 txt:- | grep -c "($2)" || true
}

rects() { QT_QPA_PLATFORM=offscreen "$TESSALY_TEMPLATE_RECTS" --days "$@" 2>/dev/null; }

# ---- Monday first --------------------------------------------------------------------------
sunday_rects=$(rects 2027 1)
monday_rects=$(rects 2027 1 --week-start 1)
[ -n "$monday_rects" ] || fail "the rectangle tool printed nothing"

run 2027-01-15 "$(ini $'BACKTRPRCY=1\r\n')"
xdotool mousemove 1200 700
sunday_shot=$(shot sunday-first)
xsession_screenshot "$sunday_shot"
cell "$sunday_rects" header 0 1; sunday_monday=$(real_region_sum "$sunday_shot" "$L" "$T" "$R" "$B")
stop

run 2027-01-15 "$(ini $'BACKTRPRCY=1\r\nWEEKSTART=1\r\n')"
xdotool mousemove 1200 700
monday_shot=$(shot monday-first)
# The header cells: 月 first, as it looked in a Sunday-first page; the colours by column.
header_ok() {
  xsession_screenshot "$monday_shot"
  cell "$monday_rects" header 0 0
  [ "$(real_region_sum "$monday_shot" "$L" "$T" "$R" "$B")" = "$sunday_monday" ] || return 1
  local page column want c
  for page in 0 1; do
    for column in 0 1 2 3 4 5 6; do
      cell "$monday_rects" header "$page" "$column"
      case $column in 5) want=$SATURDAY ;; 6) want=$SUNDAY ;; *) want=$WEEKDAY ;; esac
      for c in "$WEEKDAY" "$SATURDAY" "$SUNDAY"; do
        if [ "$c" = "$want" ]; then [ "$(count "$monday_shot" "$c")" -ge 10 ] || return 1
        else [ "$(count "$monday_shot" "$c")" = 0 ] || return 1; fi
      done
    done
  done
}
xsession_wait 10 header_ok || fail "the Monday-first header is not 月 first with the weekend colours last (see $monday_shot)"
# Sundays of the days stay in the Sunday colour in the last column: 3 and 31 January, 7 February.
for target in "0 3" "0 31" "1 7"; do
  cell "$monday_rects" day $target
  [ "$R" -le "$((GX + GW))" ] || fail "the day $target lies outside the window"
  [ "$(count "$monday_shot" "$SUNDAY")" -ge 5 ] || fail "day $target is not drawn in the Sunday colour (see $monday_shot)"
done
echo "under $WM: Monday first, 月 in the first column, Saturday and Sunday colours in the last two"
stop

# A real click on the first cell of the second page (opaque window, so the click is not let
# through the colour key) opens 1 February 2027: its note is saved under that date.
run 2027-01-15 "$(ini $'WEEKSTART=1\r\n')"
real_rects 2027 1
REAL_RECTS=$monday_rects
cell "$monday_rects" day 1 1
[ "$L" = "$(cell "$monday_rects" header 1 0; echo "$L")" ] || fail "1 February is not in the first column"
before=$(tray_windows "$PROG_PID")
real_click 102 day1.1 "$MAIN_WID"
# shellcheck disable=SC2086  # one window id a word
tray_wait_new_window "$PROG_PID" 15 $before || fail "no input window opened for the first cell"
input=$NEW_WID
xsession_wait 10 real_viewable "$input" || fail "the input window is not mapped"
real_rects
real_activate "$input"
real_click 103 1031 "$input"
xdotool type --delay 50 "w"
real_click 103 1032 "$input"
note="$PROG_DIR/data/20270201.dat"
xsession_wait 15 test -f "$note" || fail "the note of the first cell was not saved as 20270201.dat: $(ls "$PROG_DIR/data" 2>/dev/null)"
xsession_screenshot "$(shot first-cell-note)"
echo "the first cell of February 2027 is 1 February: its note went to 20270201.dat"
stop

# ---- Week numbers ---------------------------------------------------------------------------
plain_rects=$(rects 2026 12)
numbered_rects=$(rects 2026 12 --week-numbers)
column=$(awk '$1 == "week" { print $7 - $5; exit }' <<<"$numbered_rects")
[ "${column:-0}" -gt 0 ] || fail "the tool printed no week cells"
widths=()
for size in 1.000000 2.000000; do
  scale=${size%%.*}
  run 2026-12-15 "$(ini "BACKTRPRCY=1"$'\r\n'"SIZE=$size"$'\r\n')"
  xdotool mousemove 1200 700
  plain_shot=$(shot "plain-$scale")
  xsession_screenshot "$plain_shot"
  plain_w=$GW plain_h=$GH
  cell "$plain_rects" header 0 0 "$scale"; plain_header=$L
  # The caption "today information" of the top area, which must not move.
  read -r cl ct cr cb < <(awk '$1 == "control" && $2 == 102 && $3 == 1002 { print $5, $6, $7, $8 }' <<<"$(rects 2026 12)")
  caption=$(real_region_sum "$plain_shot" $((GX + cl * scale)) $((GY + ct * scale)) $((GX + cr * scale)) $((GY + cb * scale)))
  # The first month's title, which moves with its page.
  read -r tl tt tr tb < <(awk '$1 == "control" && $2 == 102 && $3 == 1006 { print $5, $6, $7, $8 }' <<<"$plain_rects")
  title=$(real_region_sum "$plain_shot" $((GX + tl * scale)) $((GY + tt * scale)) $((GX + tr * scale)) $((GY + tb * scale)))
  stop

  run 2026-12-15 "$(ini "BACKTRPRCY=1"$'\r\n'"SIZE=$size"$'\r\n'"WEEKNUMBERS=1"$'\r\n')"
  xdotool mousemove 1200 700
  numbered_shot=$(shot "week-numbers-$scale")
  [ "$GW" = $((plain_w + 2 * column * scale)) ] ||
    fail "at scale $scale the window is $GW wide with the week numbers, $plain_w without: not $((2 * column * scale)) more"
  [ "$GH" = "$plain_h" ] || fail "the week numbers changed the window's height: $GH, not $plain_h"
  numbers_ok() {
    xsession_screenshot "$numbered_shot"
    local sums=() want=(49 50 51 52 53 53 1 2 3 4 5) page row i j n
    for page in 0 1; do
      for row in 1 2 3 4 5 6; do
        if cell "$numbered_rects" week "$page" "$row" "$scale"; then
          n=$(count "$numbered_shot" "$NUMBERS")
          [ "$n" -ge 5 ] || return 1
          sums+=("$(real_region_sum "$numbered_shot" "$L" "$T" "$R" "$B")")
        fi
      done
    done
    [ "${#sums[@]}" = 11 ] || return 1
    # Same number, same picture; another number, another picture.
    for i in $(seq 0 10); do
      for j in $(seq $((i + 1)) 10); do
        if [ "${want[$i]}" = "${want[$j]}" ]; then [ "${sums[$i]}" = "${sums[$j]}" ] || return 1
        else [ "${sums[$i]}" != "${sums[$j]}" ] || return 1; fi
      done
    done
    # December has no sixth row: its place in the column shows no number.
    cell "$numbered_rects" week 0 5 "$scale"
    local height=$((B - T))
    T=$B B=$((B + height))
    [ "$(count "$numbered_shot" "$NUMBERS")" = 0 ]
  }
  xsession_wait 10 numbers_ok || fail "the week numbers of December 2026 and January 2027 are not where and as expected (see $numbered_shot)"
  # The tool's week lines name the numbers the rows show.
  [ "$(awk '$1 == "week" { printf "%s ", $4 }' <<<"$numbered_rects")" = "49 50 51 52 53 53 1 2 3 4 5 " ] ||
    fail "the rectangle tool gives other week numbers: $(awk '$1 == "week" { printf "%s ", $4 }' <<<"$numbered_rects")"
  cell "$numbered_rects" header 0 0 "$scale"
  [ "$L" = $((plain_header + column * scale)) ] || fail "the first page moved by $((L - plain_header)), not one column"
  [ "$(real_region_sum "$numbered_shot" $((GX + cl * scale)) $((GY + ct * scale)) $((GX + cr * scale)) $((GY + cb * scale)))" = "$caption" ] ||
    fail "the top area moved with the week numbers"
  shift=$((column * scale))
  [ "$(real_region_sum "$numbered_shot" $((GX + tl * scale + shift)) $((GY + tt * scale)) $((GX + tr * scale + shift)) $((GY + tb * scale)))" = "$title" ] ||
    fail "the first month's title did not move right by one column with its page"
  widths+=("$plain_w+$((GW - plain_w))")
  stop
done
echo "under $WM: week numbers 49-53 and 53, 1-5 where the tool puts them; the window grew by exactly two columns (${widths[*]})"
