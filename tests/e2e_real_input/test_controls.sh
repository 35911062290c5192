#!/usr/bin/env bash
# Every control of the main window, the input window, the icon picker and the settings window
# that reacts to a click gets a real pointer click at the rectangle its dialog template gives it,
# on the mapped window, under the window manager TESSALY_WM names; each row of the table below
# names the control and the effect that click must have. Rows run in order (a row may rely on
# the windows the rows before it opened); every row is run and reported, and the test fails when
# any row fails. The table with the outcome of each row goes to the artifacts directory.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"
e2e_pin_today

# The main window away from the screen's edges, so that the input and settings windows open
# left of it and inside the screen; opaque, so that a compositor shows its colours unblended.
real_start_at "$1" "$2" 600 200

# template  target  effect         what the click does (targets: control numbers; dayP.D is day D
#                                  of month page P; iconI the picker's I-th icon; nN the N-th
#                                  control of the template, one without a number)
ROWS=(
  "102 1016    topmost        stay-on-top check box: the window gets _NET_WM_STATE_ABOVE; a second click takes it away"
  "102 1018    transparent    transparent-background check box: the background is cut out of the window; a second click restores it"
  "102 1030    opacity        opacity trackbar: a click left of the thumb lowers _NET_WM_WINDOW_OPACITY by a page, one right of it raises it back"
  "102 1004    zoom_top       upper ZOOM button: the window is cut to its top area; a second click restores it"
  "102 1014    zoom_bottom    lower ZOOM button: the window is cut above its bottom strip; a second click restores it"
  "102 1027    zoom_right     right ZOOM button: the window is cut to one month; a second click restores it"
  "102 1021    size_up        ▲: the window grows to 1.2 times its size"
  "102 1023    size_down      ▽: the window shrinks back to its size at 1.0"
  "102 day0.15 day_left       a day of the first month page: the input window opens for that day (登録 writes that day's file)"
  "102 day1.15 day_right      a day of the second month page: the input window switches to that day"
  "102 1010    month_on       >: the first page shows the next month"
  "102 1011    year_on        >>: the first page shows the same month a year on"
  "102 1008    year_back      <<: the first page shows the same month a year back"
  "102 1007    today          today: the first page shows the current month"
  "102 1009    month_back     <: the first page shows the month before"
  "102 1012    hide           ×: the main window is hidden (a left click on the tray icon brings it back)"
  "102 1006    drag           press-drag on the month title (a static that does not notify): the window moves with the pointer"
  "103 1031    edit_type      note edit: the click puts the caret there, the typed text shows"
  "103 1039    note_colour    colour box: the colour chooser opens; the colour chosen there fills the box"
  "103 1022    picker_open    icon picture: the icon picker opens over the input window"
  "104 icon0   icon           icon 134: the picker closes with it (登録 stores it)"
  "104 icon1   icon           icon 135: the picker closes with it"
  "104 icon2   icon           icon 136: the picker closes with it"
  "104 icon3   icon           icon 137: the picker closes with it"
  "104 icon4   icon           icon 138: the picker closes with it"
  "104 icon5   icon           icon 139: the picker closes with it"
  "104 icon6   icon           icon 140: the picker closes with it"
  "104 icon7   icon           icon 141: the picker closes with it"
  "104 icon8   icon           icon 142: the picker closes with it"
  "104 icon9   icon           icon 143: the picker closes with it"
  "104 icon10  icon           icon 144: the picker closes with it"
  "104 icon11  icon           icon 145: the picker closes with it"
  "104 icon12  icon           icon 146: the picker closes with it"
  "104 icon13  icon           icon 147: the picker closes with it"
  "104 icon14  icon           icon 148: the picker closes with it"
  "103 1032    register       登録: the day's file holds the typed text, the chosen colour and icon"
  "103 1033    delete         削除: the confirmation opens, owned by the input window; Yes (Enter) removes the day's file"
  "103 n2      drag           press-drag on 'Display color →' (a static that does not notify): the window moves"
  "103 2       input_hide     ×: the input window is hidden"
  "105 1041    check          年: the check box toggles (DISP_TIME/YEAR)"
  "105 1042    check          月: the check box toggles (DISP_TIME/MONTH)"
  "105 1043    check          日: the check box toggles (DISP_TIME/DAY)"
  "105 1044    check          曜日: the check box toggles (DISP_TIME/YOUBI)"
  "105 1045    check          時: the check box toggles (DISP_TIME/HH)"
  "105 1046    check          分: the check box toggles (DISP_TIME/MM)"
  "105 1047    check          秒: the check box toggles (DISP_TIME/SS)"
  "105 1069    check          今日に枠を付ける: the check box toggles (DISP/TODAYMARK)"
  "105 1049    font           clock-line sample: the font chooser opens; the bold italic chosen there reaches FONT_TODAYTIME"
  "105 1050    font           processor sample: the font chooser opens; the bold italic chosen there reaches FONT_CPU"
  "105 1051    font           today-information sample: the font chooser opens; the bold italic chosen there reaches FONT_TODAYINFO"
  "105 1052    font           note-text sample: the font chooser opens; the bold italic chosen there reaches FONT_TODAYINFODISP"
  "105 1066    font           date-controls sample: the font chooser opens; the bold italic chosen there reaches FONT_MONTHOPERATOR"
  "105 1053    font           calendar sample: the font chooser opens; the bold italic chosen there reaches FONT_MONTH"
  "105 1068    swatch         背景色: the colour chooser opens; the chosen colour fills the swatch (COLOR/BACK)"
  "105 1024    swatch         processor graph colour (COLOR/CPU)"
  "105 1067    swatch         processor graph background (COLOR/CPUBACK)"
  "105 1054    swatch         area controls, Mouse Leave (COLOR/ZOOMLEAVE)"
  "105 1055    swatch         area controls, Mouse On (COLOR/ZOOMON)"
  "105 1056    swatch         area controls, Mouse Click (COLOR/ZOOMCLICK)"
  "105 1057    swatch         area controls, 枠 (COLOR/ZOOMAROUND)"
  "105 1058    swatch         date controls, Mouse Leave (COLOR/CTRLLEAVE)"
  "105 1059    swatch         date controls, Mouse On (COLOR/CTRLON)"
  "105 1060    swatch         date controls, Mouse Click (COLOR/CTRLCLICK)"
  "105 1061    swatch         date controls, 枠 (COLOR/CTRLAROUND)"
  "105 1062    swatch         calendar, 平日 (COLOR/DAY)"
  "105 1063    swatch         calendar, 土曜 (COLOR/SATURDAY)"
  "105 1064    swatch         calendar, 日曜 (COLOR/SUNDAY)"
  "105 1065    swatch         calendar, 休日 (COLOR/HOLIDAY)"
  "105 n29     drag           press-drag inside the group box 表示 beside its check boxes: the window moves"
  "105 1       apply          適用: the main window takes the chosen background colour"
  "105 3       save           設定を保存: the settings file holds every choice made above and the window's position"
  "105 2       settings_hide  ×: the settings window is hidden"
)

# ---- State of the run and the windows it opened --------------------------------------------

read -r NOW_Y NOW_M _ <<< "$E2E_TODAY"
SHOWN_Y=$NOW_Y SHOWN_M=$NOW_M  # the month of the first page
MAIN_SCALE=1
INPUT_WID= SETTINGS_WID= PICKER_WID=
INPUT_DAY=        # YYYYMMDD the input window shows
TYPED=e2e-typing  # the text typed into the note edit
NOTE_RGB="200 40 0" NOTE_BGR=10440
real_rects "$SHOWN_Y" "$SHOWN_M"
read -r MAIN_W MAIN_H < <(awk '$1 == "window" && $2 == 102 { print $4, $5 }' <<<"$REAL_RECTS")

declare -A CHECK_KEY=([1041]=YEAR [1042]=MONTH [1043]=DAY [1044]=YOUBI [1045]=HH [1046]=MM [1047]=SS)
declare -A CHECK_AFTER=([1041]=0 [1042]=0 [1043]=0 [1044]=1 [1045]=0 [1046]=0 [1047]=0)
declare -A FONT_SECTION=([1049]=FONT_TODAYTIME [1050]=FONT_CPU [1051]=FONT_TODAYINFO [1052]=FONT_TODAYINFODISP
  [1066]=FONT_MONTHOPERATOR [1053]=FONT_MONTH)
declare -A SWATCH_KEY=([1068]=BACK [1024]=CPU [1067]=CPUBACK [1054]=ZOOMLEAVE [1055]=ZOOMON [1056]=ZOOMCLICK
  [1057]=ZOOMAROUND [1058]=CTRLLEAVE [1059]=CTRLON [1060]=CTRLCLICK [1061]=CTRLAROUND [1062]=DAY
  [1063]=SATURDAY [1064]=SUNDAY [1065]=HOLIDAY)
declare -A SWATCH_RGB=()  # the colour chosen for each swatch, "R G B"

# Which window a template's control lies in, made visible first when it is not.
window_of() {
  case $1 in
    102) echo "$MAIN_WID" ;;
    103) echo "$INPUT_WID" ;;
    104) echo "$PICKER_WID" ;;
    105) echo "$SETTINGS_WID" ;;
  esac
}

click() {  # click TEMPLATE TARGET
  local scale=1
  [ "$1" = 102 ] && scale=$MAIN_SCALE
  real_click "$1" "$2" "$(window_of "$1")" "$scale"
}

shot() { echo "$ARTIFACTS/controls-$WM-$1.png"; }

# A new window of the program (a chooser, the picker, a message box); sets NEW_WID.
wait_new_window() {
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 20 $1
}

day_file() { echo "$PROG_DIR/data/$1.dat"; }
ymd() { printf '%04d%02d%02d' "$1" "$2" "$3"; }
file_is() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
file_icon_is() { [ -f "$1" ] && [ "$(sed 's/.*,//' "$1")" = "$2" ]; }
size_is() { xsession_geometry "$MAIN_WID" && [ "$GW" = "$1" ] && [ "$GH" = "$2" ]; }
moved_to() { xsession_geometry "$1" && [ "$GX" = "$2" ] && [ "$GY" = "$3" ]; }
# The window's opacity, 4294967295 when opaque (a window without the property is opaque too).
opacity() {
  local value
  value=$(xprop -id "$MAIN_WID" _NET_WM_WINDOW_OPACITY 2>/dev/null | sed -n 's/.* = //p')
  echo "${value:-4294967295}"
}

# Dark pixels of a screen rectangle.
dark_pixels() {
  convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -colorspace Gray -threshold 35% -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null
}

# A day click, then "登録": the day's file appears (the input window opens first when hidden).
register_day() {  # PAGE DAY YEAR MONTH
  local file known
  file=$(day_file "$(ymd "$3" "$4" "$2")")
  rm -f "$file"
  known=$(known_windows)
  click 102 "day$1.$2" || return 1
  if [ -z "$INPUT_WID" ]; then
    wait_new_window "$known" || { echo "no input window opened" >&2; return 1; }
    INPUT_WID=$NEW_WID
  fi
  xsession_wait 15 real_viewable "$INPUT_WID" || { echo "the input window is not shown" >&2; return 1; }
  INPUT_DAY=$(ymd "$3" "$4" "$2")
  click 103 1032 || return 1
  xsession_wait 15 file_is "$file" ",16777215,1,129" || { echo "no note file $(basename "$file")" >&2; return 1; }
}

# The first page shows YEAR/MONTH now: its day 15 opens that date.
shows_month() {  # YEAR MONTH
  SHOWN_Y=$1 SHOWN_M=$2
  real_rects "$SHOWN_Y" "$SHOWN_M"
  register_day 0 15 "$SHOWN_Y" "$SHOWN_M"
}

ensure_settings() {
  if [ -n "$SETTINGS_WID" ] && real_viewable "$SETTINGS_WID"; then
    return 0
  fi
  local known
  known=$(known_windows)
  tray_open_menu || return 1
  xdotool key s
  if [ -z "$SETTINGS_WID" ]; then
    # shellcheck disable=SC2086
    tray_wait_new_window "$PROG_PID" 20 $known "$MENU_WID" || { echo "the settings window did not open" >&2; return 1; }
    SETTINGS_WID=$NEW_WID
  fi
  xsession_wait 15 real_viewable "$SETTINGS_WID"
}

ensure_picker() {
  if [ -n "$PICKER_WID" ] && real_viewable "$PICKER_WID"; then
    return 0
  fi
  local known
  known=$(known_windows)
  click 103 1022 || return 1
  wait_new_window "$known" || { echo "the icon picker did not open" >&2; return 1; }
  PICKER_WID=$NEW_WID
  xsession_wait 15 real_viewable "$PICKER_WID"
}

# The colour chooser that a click opened: the colour typed into its HTML field, then Enter.
choose_colour() {  # CHOOSER "#rrggbb"
  real_activate "$1"
  xdotool key --clearmodifiers alt+h ctrl+a
  xdotool type --delay 30 "$2"
  xdotool key --clearmodifiers Return
  xsession_wait 20 gone "$1" || { echo "the colour chooser did not close" >&2; return 1; }
}

drag_by() {  # TEMPLATE TARGET DX DY
  local wid x y
  wid=$(window_of "$1")
  real_point "$1" "$2" "$wid" "$([ "$1" = 102 ] && echo "$MAIN_SCALE" || echo 1)" || return 1
  xsession_geometry "$wid"
  x=$GX y=$GY
  tray_drag "$PX" "$PY" "$3" "$4"
  xsession_wait 15 moved_to "$wid" $((x + $3)) $((y + $4)) || { echo "the window is at ($GX, $GY), not ($((x + $3)), $((y + $4)))" >&2; return 1; }
}

# ---- The effects: run_EFFECT TEMPLATE TARGET clicks and checks ---------------------------------

run_topmost() {
  click "$1" "$2"
  xsession_wait 15 real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE || { echo "not above" >&2; return 1; }
  click "$1" "$2"
  not_above() { ! real_has_state "$MAIN_WID" _NET_WM_STATE_ABOVE; }
  xsession_wait 15 not_above || { echo "still above after the second click" >&2; return 1; }
}

run_transparent() {
  local x y
  xsession_geometry "$MAIN_WID"
  x=$((GX + 195)) y=$((GY + 70))
  xsession_wait 10 real_pixel_is "$(shot opaque)" "$x" "$y" "20 10 64" || { echo "no background colour to start with" >&2; return 1; }
  click "$1" "$2"
  xsession_wait 15 real_pixel_is_not "$(shot transparent)" "$x" "$y" "20 10 64" || { echo "the background is not cut out" >&2; return 1; }
  # Under a compositor the shown window is made again as a 32-bit one: a new X window.
  MAIN_WID=$(xsession_wait_window "$PROG_PID" 10) || { echo "the main window is gone" >&2; return 1; }
  click "$1" "$2"
  xsession_wait 15 real_pixel_is "$(shot opaque-again)" "$x" "$y" "20 10 64" || { echo "the background did not come back" >&2; return 1; }
}

OPACITY_BEFORE=
opacity_changed() { [ "$(opacity)" != "$OPACITY_BEFORE" ]; }

run_opacity() {
  local full
  full=$(opacity)
  # The thumb stands at the right end (255): a click left of it takes a page off, one right of
  # it puts the page back.
  real_rect "$1" "$2" "$MAIN_WID" "$MAIN_SCALE"
  OPACITY_BEFORE=$full
  xdotool mousemove $((RL + (RR - RL) * 15 / 100)) $(((RT + RB) / 2)) click 1
  xsession_wait 15 opacity_changed || { echo "the opacity stayed at '$full'" >&2; return 1; }
  OPACITY_BEFORE=$(opacity)
  xdotool mousemove $((RL + (RR - RL) * 85 / 100)) $(((RT + RB) / 2)) click 1
  back_to_full() { [ "$(opacity)" = "$full" ]; }
  xsession_wait 15 back_to_full || { echo "the opacity is '$(opacity)', not '$full' again" >&2; return 1; }
}

run_zoom() {  # TEMPLATE TARGET WIDTH HEIGHT
  click "$1" "$2"
  xsession_wait 15 size_is "$3" "$4" || { echo "the window is ${GW}x$GH, not ${3}x$4" >&2; return 1; }
  click "$1" "$2"
  xsession_wait 15 size_is "$MAIN_W" "$MAIN_H" || { echo "not restored: ${GW}x$GH" >&2; return 1; }
}
run_zoom_top() { real_client_rect 102 1005 && run_zoom "$1" "$2" "$MAIN_W" "$CT"; }
run_zoom_bottom() { real_client_rect 102 1015 && run_zoom "$1" "$2" "$MAIN_W" "$CT"; }
run_zoom_right() { real_client_rect 102 1028 && run_zoom "$1" "$2" "$CL" "$MAIN_H"; }

run_size_up() {
  click "$1" "$2"
  xsession_wait 15 size_is $((MAIN_W * 12 / 10)) $((MAIN_H * 12 / 10)) || { echo "the window is ${GW}x$GH" >&2; return 1; }
  MAIN_SCALE=1.2
}

run_size_down() {
  click "$1" "$2"
  xsession_wait 15 size_is "$MAIN_W" "$MAIN_H" || { echo "the window is ${GW}x$GH" >&2; return 1; }
  MAIN_SCALE=1
}

run_day_left() { register_day 0 15 "$SHOWN_Y" "$SHOWN_M"; }

run_day_right() {
  local y=$SHOWN_Y m=$((SHOWN_M + 1))
  [ "$m" = 13 ] && y=$((y + 1)) m=1
  register_day 1 15 "$y" "$m"
}

next_month() { local y=$1 m=$(($2 + 1)); [ "$m" = 13 ] && y=$((y + 1)) m=1; echo "$y $m"; }
prev_month() { local y=$1 m=$(($2 - 1)); [ "$m" = 0 ] && y=$((y - 1)) m=12; echo "$y $m"; }

run_month_on() { click "$1" "$2" && shows_month $(next_month "$SHOWN_Y" "$SHOWN_M"); }
run_year_on() { click "$1" "$2" && shows_month $((SHOWN_Y + 1)) "$SHOWN_M"; }
run_year_back() { click "$1" "$2" && shows_month $((SHOWN_Y - 1)) "$SHOWN_M"; }
run_today() {
  [ "$SHOWN_Y $SHOWN_M" != "$NOW_Y $NOW_M" ] || { echo "the first page already shows the current month" >&2; return 1; }
  click "$1" "$2" && shows_month "$NOW_Y" "$NOW_M"
}
run_month_back() { click "$1" "$2" && shows_month $(prev_month "$SHOWN_Y" "$SHOWN_M"); }

run_hide() {
  click "$1" "$2"
  xsession_wait 15 gone "$MAIN_WID" || { echo "the main window stays" >&2; return 1; }
  tray_icon_centre "$PROG_PID" || { echo "no tray icon" >&2; return 1; }
  xdotool mousemove "$TX" "$TY" click 1
  xsession_wait 15 real_viewable "$MAIN_WID" || { echo "the tray icon did not bring it back" >&2; return 1; }
}

run_drag() {
  [ "$1" != 105 ] || ensure_settings || return 1
  drag_by "$1" "$2" 40 30
}

run_edit_type() {
  click "$1" "$2"
  real_activate "$INPUT_WID"
  xdotool type --delay 40 "$TYPED"
  real_rect "$1" "$2" "$INPUT_WID"
  typed() { xsession_screenshot "$(shot typed)" && [ "$(dark_pixels "$(shot typed)" $((RL + 3)) $((RT + 3)) $((RR - 3)) $((RB - 3)))" -ge 60 ]; }
  xsession_wait 15 typed || { echo "the typed text does not show" >&2; return 1; }
}

run_note_colour() {
  local known
  known=$(known_windows)
  click "$1" "$2"
  wait_new_window "$known" || { echo "no colour chooser" >&2; return 1; }
  real_is_transient_for "$NEW_WID" "$INPUT_WID" || { echo "the chooser is not transient for the input window" >&2; return 1; }
  choose_colour "$NEW_WID" "#c82800" || return 1
  real_rect "$1" "$2" "$INPUT_WID"
  xsession_wait 15 real_pixel_is "$(shot note-colour)" $((RL + 4)) $((RT + 4)) "$NOTE_RGB" ||
    { echo "the colour box does not show the colour" >&2; return 1; }
}

run_picker_open() {
  ensure_picker || return 1
  real_is_transient_for "$PICKER_WID" "$INPUT_WID" ||
    { echo "the picker is transient for '$(real_transient_for "$PICKER_WID")', not for the input window $INPUT_WID (the main window is $MAIN_WID)" >&2; return 1; }
}

run_icon() {
  local index=${2#icon} file
  ensure_picker || return 1
  click "$1" "$2"
  xsession_wait 15 gone "$PICKER_WID" || { echo "the picker stays open" >&2; return 1; }
  PICKER_WID=
  file=$(day_file "$INPUT_DAY")
  rm -f "$file"
  click 103 1032
  xsession_wait 15 file_icon_is "$file" $((134 + index)) || { echo "the note has icon $(sed 's/.*,//' "$file" 2>/dev/null)" >&2; return 1; }
}

run_register() {
  local file
  file=$(day_file "$INPUT_DAY")
  rm -f "$file"
  click "$1" "$2"
  xsession_wait 15 file_is "$file" "$TYPED,$NOTE_BGR,1,148" || { echo "the note file holds '$(cat "$file" 2>/dev/null)'" >&2; return 1; }
}

run_delete() {
  local known file
  file=$(day_file "$INPUT_DAY")
  [ -f "$file" ] || { echo "no note to delete" >&2; return 1; }
  known=$(known_windows)
  click "$1" "$2"
  wait_new_window "$known" || { echo "no confirmation" >&2; return 1; }
  real_is_transient_for "$NEW_WID" "$INPUT_WID" || { echo "the confirmation is not transient for the input window" >&2; return 1; }
  xsession_screenshot "$(shot delete-confirmation)"
  real_activate "$NEW_WID"
  xdotool key --clearmodifiers Return
  no_file() { [ ! -e "$file" ]; }
  xsession_wait 15 no_file || { echo "the note file stays" >&2; return 1; }
  xsession_wait 15 gone "$NEW_WID" || { echo "the confirmation stays" >&2; return 1; }
}

run_input_hide() {
  click "$1" "$2"
  xsession_wait 15 gone "$INPUT_WID" || { echo "the input window stays" >&2; return 1; }
}

# The check mark: dark pixels in the box at the left of the check box.
check_mark() {
  real_rect 105 "$1" "$SETTINGS_WID"
  xsession_screenshot "$(shot "check-$1")"
  dark_pixels "$(shot "check-$1")" "$RL" "$RT" $((RL + RB - RT)) "$RB"
}

CHECK_ID= CHECK_BEFORE=
mark_toggled() {
  local now
  now=$(check_mark "$CHECK_ID")
  [ $((now - CHECK_BEFORE)) -ge 8 ] || [ $((CHECK_BEFORE - now)) -ge 8 ]
}

run_check() {
  ensure_settings || return 1
  CHECK_ID=$2
  xdotool mousemove 5 5  # no hover over the box
  CHECK_BEFORE=$(check_mark "$2")
  click "$1" "$2"
  xdotool mousemove 5 5
  xsession_wait 15 mark_toggled || { echo "the mark did not change ($CHECK_BEFORE dark pixels)" >&2; return 1; }
}

run_font() {
  local known
  ensure_settings || return 1
  known=$(known_windows)
  click "$1" "$2"
  wait_new_window "$known" || { echo "no font chooser" >&2; return 1; }
  real_is_transient_for "$NEW_WID" "$SETTINGS_WID" || { echo "the chooser is not transient for the settings window" >&2; return 1; }
  # The style list (its label's mnemonic gives it the focus), its last entry (bold italic) and
  # Enter for OK: keys that take effect in the order they come. (A check box's mnemonic clicks
  # it only after a short animation, which an Enter typed at once would overtake.)
  real_activate "$NEW_WID"
  xdotool key --clearmodifiers alt+y End Return
  xsession_wait 20 gone "$NEW_WID" || { echo "the font chooser did not close" >&2; return 1; }
}

SWATCH_N=0
run_swatch() {
  local known r g b
  ensure_settings || return 1
  r=$((40 + 12 * SWATCH_N)) g=$((200 - 8 * SWATCH_N)) b=$((90 + 5 * SWATCH_N))
  SWATCH_N=$((SWATCH_N + 1))
  known=$(known_windows)
  click "$1" "$2"
  wait_new_window "$known" || { echo "no colour chooser" >&2; return 1; }
  real_is_transient_for "$NEW_WID" "$SETTINGS_WID" || { echo "the chooser is not transient for the settings window" >&2; return 1; }
  choose_colour "$NEW_WID" "$(printf '#%02x%02x%02x' "$r" "$g" "$b")" || return 1
  SWATCH_RGB[$2]="$r $g $b"
  real_rect "$1" "$2" "$SETTINGS_WID"
  xsession_wait 15 real_pixel_is "$(shot "swatch-$2")" $((RL + 3)) $((RT + 3)) "$r $g $b" ||
    { echo "the swatch does not show $r $g $b" >&2; return 1; }
}

run_apply() {
  local x y
  ensure_settings || return 1
  click "$1" "$2"
  xsession_geometry "$MAIN_WID"
  x=$((GX + 195)) y=$((GY + 70))
  xsession_wait 15 real_pixel_is "$(shot applied)" "$x" "$y" "${SWATCH_RGB[1068]}" ||
    { echo "the main window's background is $(tray_pixel "$(shot applied)" "$x" "$y")" >&2; return 1; }
}

bgr_of() { local r g b; read -r r g b <<<"$1"; echo $((b * 65536 + g * 256 + r)); }

saved() {
  local id
  xsession_geometry "$MAIN_WID"
  [ "$(real_ini DISP X)" = "$GX" ] && [ "$(real_ini DISP Y)" = "$GY" ] || return 1
  for id in "${!CHECK_KEY[@]}"; do
    [ "$(real_ini DISP_TIME "${CHECK_KEY[$id]}")" = "${CHECK_AFTER[$id]}" ] || return 1
  done
  # The today mark is off without the key, so one click turns it on.
  [ "$(real_ini DISP TODAYMARK)" = 1 ] || return 1
  for id in "${!FONT_SECTION[@]}"; do
    [ "$(real_ini "${FONT_SECTION[$id]}" WEIGHT)" = 700 ] && [ "$(real_ini "${FONT_SECTION[$id]}" ITARIC)" = 1 ] || return 1
  done
  for id in "${!SWATCH_KEY[@]}"; do
    [ "$(real_ini COLOR "${SWATCH_KEY[$id]}")" = "$(bgr_of "${SWATCH_RGB[$id]}")" ] || return 1
  done
}

run_save() {
  ensure_settings || return 1
  click "$1" "$2"
  xsession_wait 15 saved || { echo "the settings file lacks a choice:" >&2; cat "$PROG_DIR/tessaly.ini" >&2; return 1; }
}

run_settings_hide() {
  ensure_settings || return 1
  click "$1" "$2"
  xsession_wait 15 gone "$SETTINGS_WID" || { echo "the settings window stays" >&2; return 1; }
}

# ---- The run --------------------------------------------------------------------------------

report="$ARTIFACTS/controls-$WM.md"
{
  echo "| template | control | result | effect of a real click ($WM) |"
  echo "|---|---|---|---|"
} > "$report"
failed=0
for row in "${ROWS[@]}"; do
  read -r tpl target effect text <<<"$row"
  if "run_$effect" "$tpl" "$target" 2>"$ARTIFACTS/controls-$WM-row.err"; then
    result=pass
  else
    result=FAIL
    failed=$((failed + 1))
    xsession_screenshot "$ARTIFACTS/controls-$WM-failed-$tpl-$target.png"
    echo "FAIL $tpl $target: $text: $(tr '\n' ' ' < "$ARTIFACTS/controls-$WM-row.err")" >&2
  fi
  echo "| $tpl | $target | $result | $text |" >> "$report"
  echo "$result $tpl $target $effect"
done
rm -f "$ARTIFACTS/controls-$WM-row.err"
[ "$failed" = 0 ] || { echo "$failed of ${#ROWS[@]} rows failed (see $report)" >&2; exit 1; }
echo "all ${#ROWS[@]} controls answered a real click under $WM"
