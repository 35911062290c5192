#!/usr/bin/env bash
# Every text of the first start reads, measured on screenshots under the window manager that
# TESSALY_WM names, with the settings file the build puts beside the program (moved to (600, 100)
# so that the settings window opens beside it): each day number of both month pages, its upper
# part and its lower part, on a note of the default colour (white, every day of the first page),
# on a dark note (the odd days of the second page), without a note (its even days), and again
# with the pointer over it (the tab); the ▲ ▽ and navigation captions, also hovered; the labels of
# the settings window's swatches and samples; the font choosers' samples, which are shown on the
# page colour.
# Each figure is the contrast of the colour a text is drawn in with the area's most frequent
# colour; the text colour is found among the colours the text may have by the smoothed pixels
# that mix it with the background. Every figure must reach 3:1. All figures go to
# readable-WM.txt in the artifacts, each with the contrast of the area's most distinct pixel.
# Arguments: the tessaly binary, the artifacts directory.
# timeout: 900
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"
source "$(dirname "$0")/../e2e_main/screen_contrast.sh"
e2e_pin_today

[ -x "${TESSALY_TEMPLATE_RECTS:-}" ] || { echo "TESSALY_TEMPLATE_RECTS names no program" >&2; exit 1; }
tray_setup "$1" "$2"
WM=${TESSALY_WM:-openbox}
if [ "$WM" = xfwm4 ]; then
  xsession_compositing || { echo "xfwm4 runs without its compositor" >&2; exit 1; }
fi
shipped="$(dirname "$E2E_BIN")/tessaly.ini"
[ -f "$shipped" ] || { echo "the build put no settings file beside the program" >&2; exit 1; }
tray_prog_dir
sed -e 's/^X=.*/X=600/' -e 's/^Y=.*/Y=100/' "$shipped" > "$PROG_DIR/tessaly.ini"

read -r year month _ <<< "$E2E_TODAY"
next_year=$((month == 12 ? year + 1 : year)) next_month=$((month % 12 + 1))
days_in() { date -d "$1-$2-01 +1 month -1 day" +%-d; }
white=16777215 dark=$((60 + 30 * 256 + 100 * 65536))  # white and R 60 G 30 B 100
mkdir -p "$PROG_DIR/data"
for d in $(seq 1 "$(days_in "$year" "$month")"); do
  printf 'white note,%d,1,129' "$white" > "$PROG_DIR/data/$(printf '%04d%02d%02d' "$year" "$month" "$d").dat"
done
for d in $(seq 1 2 "$(days_in "$next_year" "$next_month")"); do
  printf 'dark note,%d,1,129' "$dark" > "$PROG_DIR/data/$(printf '%04d%02d%02d' "$next_year" "$next_month" "$d").dat"
done

# The colours a text may be drawn in: the shipped day and font colours, their inverses (the text
# on a tab), black, white and the grey of a disabled caption.
COLOURS="0,0,0 255,255,255 160,160,160"
for value in $(awk '{ sub(/\r$/, "") } /^\[/ { s = $0 } (s == "[COLOR]" && /^(DAY|SATURDAY|SUNDAY|HOLIDAY)=/) || /^COLOR=/ { sub(/^[A-Z]+=/, ""); print }' "$shipped"); do
  r=$((value & 255)) g=$((value >> 8 & 255)) b=$((value >> 16 & 255))
  COLOURS+=" $r,$g,$b $((255 - r)),$((255 - g)),$((255 - b))"
done

tray_launch
xsession_wait 10 tray_window_at "$MAIN_WID" 600 100 || { echo "the window did not open at (600, 100)" >&2; exit 1; }
real_rects "$year" "$month"
report="$ARTIFACTS/readable-$WM.txt"
shot="$ARTIFACTS/readable-$WM.png"
: > "$report"
low=0
# NAME RATIO BACK TEXT RAW: one line of the report; a figure below 3:1 fails the test at its end.
record() {
  printf '%-42s %6s:1  %-12s on %-12s (pixels %s:1)\n' "$1" "$2" "$4" "$3" "$5" >> "$report"
  awk -v r="$2" 'BEGIN { exit !(r < 3) }' && low=$((low + 1))
  return 0
}
park() { xdotool mousemove 5 5; }

# A day cell's two parts: above the tab's top row and from that row down, left of the tab's
# slanted end, each one pixel in from the cell's edges (where today's frame may lie) and from the
# slanted end (LOWER_EDGE: that line within LOWER). A number reaches only a row or two into the
# lower part.
cell_parts() {  # PAGE DAY: sets UPPER and LOWER to "X Y W H" on the screen, LOWER_EDGE
  real_rect 102 "day$1.$2" "$MAIN_WID"
  local h=$((RB - RT)) w=$((RR - RL)) tab x y
  tab=$((RB - h / 2))
  UPPER="$((RL + 1)) $((RT + 1)) $((w - 2)) $((tab - RT - 1))"
  x=$((RL + 1)) y=$tab
  LOWER="$x $y $((w - 2)) $((RB - 1 - y))"
  LOWER_EDGE="$((RR - 2 - w / 3 - x)) $((tab - y)) $((RR - 2 - x)) $((RB - 1 - y))"
}
measure() {  # NAME X Y W H [X0 Y0 X1 Y1]
  local name=$1 ratio back text raw
  shift
  read -r ratio back text raw < <(screen_drawn_contrast "$shot" "$1" "$2" "$3" "$4" "$COLOURS" "${@:5}")
  record "$name" "$ratio" "$back" "$text" "$raw"
}
page_days() {  # PAGE: the days of that page
  if [ "$1" = 0 ]; then seq 1 "$(days_in "$year" "$month")"; else seq 1 "$(days_in "$next_year" "$next_month")"; fi
}
kind_of() {  # PAGE DAY
  if [ "$1" = 0 ]; then echo "white note"; elif [ $(($2 % 2)) = 1 ]; then echo "dark note"; else echo "no note"; fi
}

# The window's first frame: wait until the last day of the second page is drawn (its number
# stands out from the cell).
park
last_drawn() {
  xsession_screenshot "$shot"
  cell_parts 1 "$(days_in "$next_year" "$next_month")"
  read -r ratio _ < <(screen_contrast "$shot" $UPPER)
  awk -v r="$ratio" 'BEGIN { exit !(r > 1.5) }'
}
xsession_wait 15 last_drawn || { echo "the month pages were not drawn (see $shot)" >&2; exit 1; }
xsession_screenshot "$shot"
cp "$shot" "$ARTIFACTS/readable-$WM-pages.png"
for page in 0 1; do
  for d in $(page_days $page); do
    cell_parts "$page" "$d"
    kind=$(kind_of "$page" "$d")
    measure "page $page day $d $kind, upper" $UPPER
    measure "page $page day $d $kind, lower" $LOWER $LOWER_EDGE
  done
done
for id in 1021 1023; do
  real_rect 102 "$id" "$MAIN_WID"
  measure "caption $id" $((RL + 2)) $((RT + 2)) $((RR - RL - 4)) $((RB - RT - 4))
done
# A navigation button's face, two pixels in from its frame, without the cut upper right corner
# (NAVI_EDGE: one pixel left of the cut within NAVI).
navi_area() {  # ID: sets NAVI "X Y W H" and NAVI_EDGE
  real_rect 102 "$1" "$MAIN_WID"
  local R=$((RR - 1)) B=$((RB - 1)) x=$((RL + 2)) y=$((RT + 2))
  local w3=$(((R - RL) / 3)) mid=$((B - (B - RT) / 2))
  NAVI="$x $y $((RR - RL - 4)) $((RB - RT - 4))"
  NAVI_EDGE="$((R - w3 - 2 - x)) $((RT - y)) $((R - 2 - x)) $((mid - y))"
}
navis="1007 1008 1009 1010 1011 1012"
for id in $navis; do
  navi_area "$id"
  measure "navigation caption $id" $NAVI $NAVI_EDGE
done

# With the pointer over a cell its lower part turns into the tab: waited for as a change of the
# lower part's most frequent colour.
lower_back() {  # sets LB: the most frequent colour of the lower part
  read -r _ LB _ < <(screen_drawn_contrast "$shot" $LOWER "$COLOURS" $LOWER_EDGE)
}
tab_drawn() { xsession_screenshot "$shot" && lower_back && [ "$LB" != "$1" ]; }
for page in 0 1; do
  for d in $(page_days $page); do
    cell_parts "$page" "$d"
    lower_back
    away=$LB
    real_point 102 "day$page.$d" "$MAIN_WID"
    xdotool mousemove "$PX" "$PY"
    xsession_wait 10 tab_drawn "$away" || { echo "no tab over page $page day $d (see $shot)" >&2; exit 1; }
    kind=$(kind_of "$page" "$d")
    measure "hover page $page day $d $kind, upper" $UPPER
    measure "hover page $page day $d $kind, lower" $LOWER $LOWER_EDGE
    [ "$page/$d" = 0/15 ] && cp "$shot" "$ARTIFACTS/readable-$WM-hover.png"
  done
done

# Each navigation caption on its hover face, waited for as a change of the face's most frequent
# colour.
face_of() { read -r _ FACE _ < <(screen_drawn_contrast "$shot" $NAVI "$COLOURS" $NAVI_EDGE); }
face_changed() { xsession_screenshot "$shot" && face_of && [ "$FACE" != "$1" ]; }
for id in $navis; do
  navi_area "$id"
  xsession_screenshot "$shot"
  face_of
  away=$FACE
  real_point 102 "$id" "$MAIN_WID"
  xdotool mousemove "$PX" "$PY"
  xsession_wait 10 face_changed "$away" || { echo "navigation button $id shows no hover face (see $shot)" >&2; exit 1; }
  measure "navigation caption $id hovered" $NAVI $NAVI_EDGE
done

# ▲ hovered: its raised frame lies on its edges (waited for at its top-left corner), the caption
# inside.
park
real_rect 102 1021 "$MAIN_WID"
xsession_screenshot "$shot"
corner=$(tray_pixel "$shot" "$RL" "$RT")
real_point 102 1021 "$MAIN_WID"
xdotool mousemove "$PX" "$PY"
framed() { xsession_screenshot "$shot" && [ "$(tray_pixel "$shot" "$RL" "$RT")" != "$corner" ]; }
xsession_wait 10 framed || { echo "▲ shows no hover frame (see $shot)" >&2; exit 1; }
measure "caption 1021 hovered" $((RL + 2)) $((RT + 2)) $((RR - RL - 4)) $((RB - RT - 4))
park

# The settings window from the tray menu, beside the main window.
tray_open_menu
xdotool key s
tray_wait_new_window "$PROG_PID" 10 "$MAIN_WID" || { echo "the settings window did not open" >&2; exit 1; }
settings=$NEW_WID
placed() { xsession_geometry "$settings" && [ $((GX + GW)) -le 600 ]; }
xsession_wait 10 placed || { echo "the settings window is at ${GW}x${GH}+$GX+$GY" >&2; exit 1; }
# Its labels are drawn once it is shown: wait for the background swatch's label.
real_rect 105 1068 "$settings"
label_drawn() {
  xsession_screenshot "$shot"
  read -r ratio back _ < <(screen_contrast "$shot" $((RL + 3)) $((RT + 3)) $((RR - RL - 6)) $((RB - RT - 6)))
  [ "$back" = "20,10,64" ] && awk -v r="$ratio" 'BEGIN { exit !(r > 1.05) }'
}
xsession_wait 10 label_drawn || { echo "the settings window's swatches were not drawn (see $shot)" >&2; exit 1; }
cp "$shot" "$ARTIFACTS/readable-$WM-settings.png"
for id in 1068 1054 1055 1056 1057 1058 1059 1060 1061 1062 1063 1064 1065 1049 1050 1051 1052 1066 1053; do
  real_rect 105 "$id" "$settings"
  measure "settings label $id" $((RL + 3)) $((RT + 3)) $((RR - RL - 6)) $((RB - RT - 6))
done

# The font choosers of the clock font (a light colour) and of the month font: each sample is
# drawn on the page colour.
# The sample: the box of the chooser's pixels in the page colour, two pixels in.
sample_box() {
  xsession_screenshot "$shot"
  xsession_geometry "$chooser" || return 1
  read -r SL ST SR SB < <(convert "$shot" -crop "${GW}x${GH}+${GX}+${GY}" +repage -depth 8 txt:- | awk '
    /\(20,10,64\)/ {
      split($1, p, /[,:]/); x = p[1]; y = p[2]
      if (!n) { l = r = x; t = b = y }
      n++
      if (x < l) l = x; if (x > r) r = x; if (y < t) t = y; if (y > b) b = y
    }
    END { if (n < 400) exit 1; print l, t, r, b }') || return 1
  SL=$((GX + SL + 2)) ST=$((GY + ST + 2)) SR=$((GX + SR - 2)) SB=$((GY + SB - 2))
}
for id in 1049 1053; do
  known=$(known_windows)
  real_click 105 "$id" "$settings"
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 10 $known || { echo "the font chooser of $id did not open" >&2; exit 1; }
  chooser=$NEW_WID
  if xsession_wait 10 sample_box; then
    measure "font chooser sample of $id" "$SL" "$ST" $((SR - SL)) $((SB - ST))
  else
    record "font chooser sample of $id: not on the page" 0 - none -
  fi
  cp "$shot" "$ARTIFACTS/readable-$WM-font-chooser-$id.png"
  real_activate "$chooser"
  xdotool key Escape
  xsession_wait 10 gone "$chooser" || { echo "the font chooser did not close" >&2; exit 1; }
done

cat "$report"
echo "lowest: $(grep -o '[0-9.]*:1  ' "$report" | sort -n | head -n 1)"
[ "$low" = 0 ] || { echo "$low texts below 3:1 (see $report and the screenshots readable-$WM-*.png)" >&2; exit 1; }
echo "every text reads at 3:1 or more"
