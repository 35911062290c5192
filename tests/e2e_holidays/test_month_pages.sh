#!/usr/bin/env bash
# The default holiday list on a real display: the month pages of May and September 2026 and
# March 2027 show the substitute holiday, the day between two holidays and the moved equinox in
# the holiday colour, and hovering the pointer over each shows its name. The names are checked
# against tooltips of the same days drawn from a list the test writes itself with those names.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tests/e2e_main/main_lib.sh"
programs_need compare
e2e_pin_today

main_setup "$1" "$2"
main_prog_dir "" no-holidays
cp "$here/res/holiday.csv" "$PROG_DIR/holiday.csv"
main_launch
xsession_wait 10 main_window_at "$MAIN_WID" 0 0 || { echo "the window did not open at (0, 0)" >&2; exit 1; }
shots="$ARTIFACTS/holidays"
mkdir -p "$shots"
fail() { echo "$*" >&2; exit 1; }

# The program opens on the current month; the first page is moved one month per click.
read -r shown_year shown_month _ <<< "$E2E_TODAY"
# Clicks alternate between two points of the button, so that two quick clicks never make a
# double click.
side=0
click_month() {  # "<" at (49, 72) or ">" at (61, 72), each 10 x 12 dialog units
  local left=$1 x
  x=$((left + 2 + side * 6))
  side=$((1 - side))
  xsession_click_du "$MAIN_WID" 177 211 0 "$x" 78
}
page_title() {  # a checksum of the first page's title, "2026年 5月" and the like
  xsession_screenshot "$shots/title.png"
  xsession_geometry "$MAIN_WID"
  convert "$shots/title.png" -crop "$((48 * GW / 177))x$((12 * GH / 211))+$((GX + 2 * GW / 177))+$((GY + 57 * GH / 211))" \
    +repage rgb:- | md5sum
}
title_changed() { [ "$(page_title)" != "$1" ]; }
show_month() {  # YEAR MONTH on the first page
  local steps=$(($1 * 12 + $2 - shown_year * 12 - shown_month)) before
  while [ "$steps" -ne 0 ]; do
    before=$(page_title)
    if [ "$steps" -gt 0 ]; then
      click_month 61
      steps=$((steps - 1))
    else
      click_month 49
      steps=$((steps + 1))
    fi
    xsession_wait 10 title_changed "$before" || fail "a click on the month buttons changed nothing"
  done
  shown_year=$1 shown_month=$2
  park_pointer
}
park_pointer() { xdotool mousemove 900 600; }

# The cell of a day: page 0 is the area at (2, 86), page 1 the one at (91, 86), each 84 x 89
# dialog units, seven columns from Sunday under a header row.
cell_rect() {  # PAGE YEAR MONTH DAY: sets CX CY CW CH
  local page=$1 first col row ax
  first=$(date -d "$2-$3-01" +%w)
  col=$(date -d "$2-$3-$4" +%w)
  row=$(((first + $4 - 1) / 7 + 1))
  xsession_geometry "$MAIN_WID"
  ax=$((page == 0 ? 2 : 91))
  CW=$((84 * GW / 177 / 7)) CH=$((89 * GH / 211 / 7))
  CX=$((GX + ax * GW / 177 + col * CW)) CY=$((GY + 86 * GH / 211 + row * CH))
}
# The colour a day's number is drawn in: its pixels lie between the background and the text
# colour (the text is antialiased), so each is matched against the line from the background to
# each of the default colours; the colour whose lines fit best wins.
cell_colour() {  # SHOT PAGE YEAR MONTH DAY: holiday, saturday, sunday, weekday or none
  cell_rect "$2" "$3" "$4" "$5"
  convert "$1" -crop "${CW}x${CH}+${CX}+${CY}" +repage -depth 8 txt:- | awk '
    BEGIN {
      split("holiday saturday sunday weekday", names, " ")
      split("255 200 200", c1, " "); split("200 200 255", c2, " ")
      split("255 100 100", c3, " "); split("64 128 255", c4, " ")
      for (i = 1; i <= 3; i++) { f[1, i] = c1[i]; f[2, i] = c2[i]; f[3, i] = c3[i]; f[4, i] = c4[i] }
      bg[1] = 20; bg[2] = 10; bg[3] = 64
    }
    /^[0-9]/ {
      rgb = $2; gsub(/[()]/, "", rgb); split(rgb, v, ",")
      for (i = 1; i <= 3; i++) p[i] = v[i] - bg[i]
      if (p[1] * p[1] + p[2] * p[2] + p[3] * p[3] < 40 * 40) next
      ++n
      for (k = 1; k <= 4; k++) {
        dot = 0; len = 0
        for (i = 1; i <= 3; i++) { d = f[k, i] - bg[i]; dot += p[i] * d; len += d * d }
        a = dot / len; r = 0
        for (i = 1; i <= 3; i++) { e = p[i] - a * (f[k, i] - bg[i]); r += e * e }
        err[k] += sqrt(r)
      }
    }
    END {
      if (n < 4) { print "none"; exit }
      best = 1
      for (k = 2; k <= 4; k++) if (err[k] < err[best]) best = k
      print names[best]
    }'
}
# PAGE YEAR MONTH then the days that must be holidays, a "/" and days that must not.
days_coloured() {
  local page=$1 year=$2 month=$3 shot="$shots/$2-$3.png" want=holiday colour d
  shift 3
  xsession_screenshot "$shot"
  for d in "$@"; do
    [ "$d" = / ] && { want=other; continue; }
    colour=$(cell_colour "$shot" "$page" "$year" "$month" "$d")
    echo "$year-$month-$d: $colour" >> "$shots/colours.log"
    if [ "$want" = holiday ]; then [ "$colour" = holiday ] || return 1
    else [ "$colour" != holiday ] && [ "$colour" != none ] || return 1; fi
  done
}
expect_days() {
  xsession_wait 10 days_coloured "$@" || fail "$2-$3: holiday colours are not as expected (see $shots/$2-$3.png)"
}

tooltip_window() {  # prints the id of PID's visible tooltip window
  local id
  for id in $(xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && { echo "$id"; return 0; }
  done
  return 1
}
no_tooltip() { ! tooltip_window > /dev/null; }
tooltip_settled() {  # ID FILE
  import -display "$DISPLAY" -window "$1" "$2.next.png" 2>/dev/null || return 1
  if [ -f "$2" ] && same_picture "$2" "$2.next.png"; then
    rm -f "$2.next.png"
    return 0
  fi
  mv "$2.next.png" "$2"
  return 1
}
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
# Hovers over a day's cell and saves the tooltip that appears: PAGE YEAR MONTH DAY FILE.
capture_tooltip() {
  local id
  cell_rect "$1" "$2" "$3" "$4"
  xdotool mousemove $((CX + CW / 2)) $((CY + CH / 2))
  xsession_wait 10 tooltip_window > /dev/null || fail "no tooltip over $2-$3-$4"
  id=$(tooltip_window)
  # The tooltip is mapped before it is drawn: take it once two pictures in a row are the same.
  xsession_wait 10 tooltip_settled "$id" "$5" || fail "the tooltip over $2-$3-$4 never settled"
  xsession_screenshot "${5%.png}-screen.png"
  park_pointer
  xsession_wait 10 no_tooltip || fail "the tooltip over $2-$3-$4 did not go away"
}

visit_all() {  # SUFFIX: colours, then tooltips of the four days
  show_month 2026 5
  [ "$1" = shipped ] && expect_days 0 2026 5 3 4 5 6 / 2 7
  capture_tooltip 0 2026 5 6 "$shots/tip-2026-05-06-$1.png"
  show_month 2026 8
  [ "$1" = shipped ] && expect_days 1 2026 9 21 22 23 / 20 24
  capture_tooltip 1 2026 9 22 "$shots/tip-2026-09-22-$1.png"
  show_month 2027 3
  [ "$1" = shipped ] && expect_days 0 2027 3 21 22 / 20 23
  capture_tooltip 0 2027 3 21 "$shots/tip-2027-03-21-$1.png"
  capture_tooltip 0 2027 3 22 "$shots/tip-2027-03-22-$1.png"
}

visit_all shipped

# The same days named by yearly rules of a list written here, then the same hovers again: each
# tooltip must be the very picture the default list gave.
printf '%s\r\n' 'こどもの日 振替休日,D,5,6' '休日,D,9,22' '春分の日,D,3,21' '春分の日 振替休日,D,3,22' |
  iconv -f UTF-8 -t CP932 > "$PROG_DIR/holiday.csv"
visit_all written
for day in 2026-05-06 2026-09-22 2027-03-21 2027-03-22; do
  same_picture "$shots/tip-$day-shipped.png" "$shots/tip-$day-written.png" ||
    fail "the tooltip of $day does not show the expected name (see $shots/tip-$day-*.png)"
done
# Different names give different pictures, so the comparison above tells names apart.
! same_picture "$shots/tip-2027-03-21-shipped.png" "$shots/tip-2027-03-22-shipped.png" ||
  fail "the tooltips of 2027-03-21 and 2027-03-22 look the same"
echo "May and September 2026 and March 2027 show their substitute, bridge and equinox holidays with their names"
