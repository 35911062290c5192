#!/usr/bin/env bash
# Yearly notes with real clicks, under openbox and under xfwm4: a birthday typed on 31 December
# 2026 and registered with "毎年" set lands in data/yearly/1231.dat byte for byte (no day file)
# and marks 31 December of 2026, 2027 and 2028 after navigation; a note kept on 29 February
# marks 28 February 2027 but not 28 February 2028, where 29 February has it; a day with both
# notes opens its dated one, and 削除 there asks which to delete and removes only the one chosen.
# The program's clock is started on 31 December 2026.
# Arguments: the tessaly binary, the artifacts directory.
# timeout: 600
set -euo pipefail
source "$(dirname "$0")/notes_lib.sh"
trap notes_stop EXIT
bin=$1
artifacts=$2
clocked="$(dirname "$bin")/../tests-bin/tessaly_clocked"
[ -x "$clocked" ] || { echo "no $clocked" >&2; exit 1; }
export TESSALY_CLOCK_START="2026-12-31 12:00:00"
fail() { echo "$*" >&2; exit 1; }

# The input window is 107 x 114 dialog units inside a 3-pixel frame: the edit field covers
# (1, 26)-(106, 85), "登録" (1, 87)-(43, 101), "削除" (46, 87)-(88, 101), "毎年" (2, 103)-(42, 113).
input_click() { xsession_click_du "$INPUT_WID" 107 114 3 "$1" "$2"; }
register() { input_click 22 94; }
delete_note() { input_click 67 94; }
yearly_box() { input_click 8 108; }
replace_text() {
  input_click 53 55
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 40 "$1"
}
yearly_file() { printf '%s/data/yearly/%s.dat' "$PROG_DIR" "$1"; }

# The first page's title, as a checksum of its pixels: it changes with every month step.
page_title() {
  xsession_screenshot "$NOTES_ARTIFACTS/title.png"
  xsession_geometry "$MAIN_WID"
  convert "$NOTES_ARTIFACTS/title.png" -crop "$((48 * GW / 177))x$((12 * GH / 211))+$((GX + 2 * GW / 177))+$((GY + 57 * GH / 211))" \
    +repage rgb:- | md5sum
}
title_changed() { [ "$(page_title)" != "$1" ]; }
# Clicks alternate between two points of a button, so that two clicks never make a double click.
side=0
nav() {  # "<<" 37, "<" 49, ">" 61, ">>" 73: the left edge of the 10 x 12 button at y 72
  local before
  before=$(page_title)
  xsession_click_du "$MAIN_WID" 177 211 0 $(($1 + 2 + side * 6)) 78
  side=$((1 - side))
  xsession_wait 10 title_changed "$before" || fail "a click on the navigation buttons changed nothing"
  xdotool mousemove 1200 700
}

# Whether the day's cell (first page) carries the white note mark, waited for either way. The
# mark is counted as the pixels that are light in all three channels: xfwm4 shows the main window
# half transparent over the black root, which turns its white into grey.
mark_share() {  # YEAR MONTH DAY SHOT: prints the mark's share of the cell in per cent
  local shot=$4
  notes_day_cell_centre "$1" "$2" "$3"
  local x=$((CX - CW / 2 + 2)) y=$((CY - CH / 2 + 2)) w=$((CW - 4)) h=$((CH - 4))
  xsession_screenshot "$shot"
  convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
    awk -v all=$((w * h)) '
      /^#/ { next }
      { v = $2; gsub(/[()]/, "", v); split(v, c, ","); if (c[1] >= 112 && c[2] >= 112 && c[3] >= 112) light++ }
      END { printf "%d\n", 100 * light / all }'
}
marked() { [ "$(mark_share "$@")" -ge 30 ]; }
unmarked() { [ "$(mark_share "$@")" -lt 10 ]; }
expect_marks() {  # WHAT: then "Y M D yes|no" lines on standard input
  local y m d want shot
  while read -r y m d want; do
    shot="$NOTES_ARTIFACTS/yearly-$TESSALY_WM-$y$m$d.png"
    if [ "$want" = yes ]; then
      xsession_wait 10 marked "$y" "$m" "$d" "$shot" || fail "$y-$m-$d has no note mark (see $shot)"
    else
      xsession_wait 10 unmarked "$y" "$m" "$d" "$shot" || fail "$y-$m-$d is marked (see $shot)"
    fi
  done
}
# Answers the next message box: checks its text, then presses はい (Return, the default) or
# いいえ (Tab to it, then Space).
answer() {  # TEXT yes|no
  notes_other_window 15 || fail "no question: $1"
  local box=$BOX_WID copied
  xsession_screenshot "$NOTES_ARTIFACTS/yearly-$TESSALY_WM-question.png"
  copied=$(notes_copied_text "$box") || fail "the message box gave no text"
  grep -qxF "$1" <<<"$copied" || fail "unexpected question: $copied"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  if [ "$2" = yes ]; then
    xdotool key --clearmodifiers Return
  else
    xdotool key --clearmodifiers Tab space
  fi
  xsession_wait 10 bash -c "! xdotool search --onlyvisible --pid $PROG_PID 2>/dev/null | grep -qx '$box'" ||
    fail "the message box did not close"
}

for wm in openbox xfwm4; do
  export TESSALY_WM=$wm
  echo "--- $wm"
  # A note kept on 29 February, written before the start.
  notes_start_at "$clocked" "$artifacts" 400 100
  mkdir -p "$PROG_DIR/data/yearly"
  printf 'leap' > "$(yearly_file 0229)"

  # The birthday, registered with the box set.
  notes_day_cell_centre 2026 12 31
  xdotool mousemove "$CX" "$CY" click 1
  notes_wait_input_window 15
  replace_text 'birthday,cake'
  yearly_box
  register
  notes_wait_bytes "$(yearly_file 1231)" 'birthday@@@<<[COMMA CHAR]>>@@@cake,16777215,1,129' 15
  [ ! -e "$(notes_day_file 2026 12 31)" ] || fail "a day file was written for the yearly note"
  xsession_screenshot "$NOTES_ARTIFACTS/yearly-$wm-registered.png"
  xdotool mousemove 1200 700
  expect_marks <<< "2026 12 31 yes
2026 12 30 no"

  nav 73  # December 2027
  expect_marks <<< "2027 12 31 yes
2027 12 30 no"
  nav 73  # December 2028
  expect_marks <<< "2028 12 31 yes"

  # Both notes on 31 December 2028: the yearly one opens with the box set; cleared, the text
  # typed goes to the day's own file.
  notes_day_cell_centre 2028 12 31
  xdotool mousemove "$CX" "$CY" click 1
  yearly_box
  replace_text 'party'
  register
  notes_wait_bytes "$(notes_day_file 2028 12 31)" 'party,16777215,1,129' 15
  cmp -s "$(yearly_file 1231)" <(printf 'birthday@@@<<[COMMA CHAR]>>@@@cake,16777215,1,129') ||
    fail "the yearly note changed when the dated one was registered"
  # Opened again it shows the dated note: 削除 asks which; いいえ, then はい removes the yearly one.
  notes_day_cell_centre 2028 12 31
  xdotool mousemove "$CX" "$CY" click 1
  delete_note
  answer 'この日の予定と毎年の予定があります。この日の予定を削除しますか？' no
  answer '毎年の予定を削除しますか？' yes
  xsession_wait 10 bash -c "[ ! -e '$(yearly_file 1231)' ]" || fail "the yearly note was not removed"
  cmp -s "$(notes_day_file 2028 12 31)" <(printf 'party,16777215,1,129') || fail "the dated note changed"
  xdotool mousemove 1200 700
  expect_marks <<< "2028 12 31 yes"

  # 29 February: on the 29th in a leap year, on the 28th in the others.
  nav 61; nav 61  # February 2029
  nav 37          # February 2028
  expect_marks <<< "2028 2 29 yes
2028 2 28 no"
  nav 37          # February 2027
  expect_marks <<< "2027 2 28 yes
2027 2 26 no"
  cmp -s "$(yearly_file 0229)" <(printf 'leap') || fail "the 29 February note changed"
  [ "$(ls "$PROG_DIR/data/yearly")" = 0229.dat ] || fail "other files in the yearly folder: $(ls "$PROG_DIR/data/yearly")"
  notes_stop
done
echo "yearly notes registered, shown in other years, on 28 February and beside a dated note, under both window managers"
