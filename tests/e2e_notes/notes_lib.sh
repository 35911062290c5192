# Sourced by the note tests: the common end-to-end library (tests/support/e2e_lib.sh: display,
# program directory, launch, tear-down) in one call, and the arithmetic that turns template
# positions (dialog units) into screen pixels.
#   notes_start BINARY ARTIFACTS [INI_TEXT] [HOLIDAY_FILE]
#                                             sets PROG_DIR, PROG_PID, MAIN_WID; the holiday list
#                                             is HOLIDAY_FILE, or the program's default one
#   notes_start_at BINARY ARTIFACTS X Y       the same with the main window at (X, Y), waited for
#                                             there; all of it goes again at the script's exit
#   notes_stop
#   notes_wait_geometry WID X Y SECONDS       waits until the window's top-left is (X, Y)
#   xsession_geometry WID                        sets GX GY GW GH
#   notes_day_cell_centre YEAR MONTH DAY      sets CX CY, cell size CW CH (first month page)
#   notes_white_pixels PNG X Y W H            prints how many pixels of the area are white
#   notes_wait_input_window SECONDS           sets INPUT_WID: the program's second window
#   notes_wait_file PATH EXPECTED SECONDS     waits until PATH holds exactly EXPECTED's bytes
#   notes_wait_bytes PATH FORMAT SECONDS      the same for the bytes printf FORMAT prints
#   notes_day_file YEAR MONTH DAY             prints the path of the day's file in PROG_DIR
#   notes_tooltip                             prints the id of the program's visible tooltip;
#                                             false when none is shown
#   notes_other_window SECONDS                sets BOX_WID: a window of the program other than
#                                             the main and input windows (a message box); 0
#                                             looks once
#   notes_copied_text WID                     presses Ctrl+C in the window and prints what it
#                                             put on the clipboard

source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_lib.sh"
notes_here=$E2E_ROOT

notes_start() {
  local bin=$1 artifacts=$2 ini=${3:-} holidays=${4:-}
  # The session has a runtime directory of its own, and with it its own single-instance lock.
  # Each step's failure is passed on: a caller that tests the result turns off set -e here.
  e2e_setup "$bin" "$artifacts" || return 1
  NOTES_ARTIFACTS=$ARTIFACTS
  e2e_prog_dir "$ini" "$holidays" || return 1
  e2e_launch || return 1
  notes_wait_big_window "" 15 || { echo "the main window did not appear" >&2; return 1; }
  MAIN_WID=$BIG_WID
}

# notes_start with the main window at (X, Y), waited for there.
notes_start_at() {
  notes_start "$1" "$2" "[DISP]"$'\n'"X=$3"$'\n'"Y=$4"$'\n' || return 1
  notes_wait_geometry "$MAIN_WID" "$3" "$4" 15
}

# The program's windows include its notification-area icon: the windows meant here are the ones
# of at least 100 x 100 pixels. Sets BIG_WID to the first such window that is not EXCEPT.
notes_wait_big_window() {
  local except=$1 seconds=$2 i id
  for i in $(seq 1 $((seconds * 20))); do
    for id in $(xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null); do
      [ "$id" = "$except" ] && continue
      if xsession_geometry "$id" && [ "$GW" -ge 100 ] && [ "$GH" -ge 100 ]; then
        BIG_WID=$id
        return 0
      fi
    done
    kill -0 "$PROG_PID" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

notes_stop() {
  e2e_teardown || true  # a helper that is already gone is no failure of the test
  PROG_PID= PROG_DIR=
}

notes_wait_geometry() {
  local wid=$1 x=$2 y=$3 seconds=$4 i
  for i in $(seq 1 $((seconds * 20))); do
    xsession_geometry "$wid" && [ "$GX" = "$x" ] && [ "$GY" = "$y" ] && return 0
    sleep 0.05
  done
  echo "window $wid is at ($GX, $GY), expected ($x, $y)" >&2
  return 1
}

# The main window is 177 x 211 dialog units and unscaled; its first month page covers 84 x 89
# units from (2, 86), seven columns (Sunday first) and seven rows (the weekday header first).
notes_day_cell_centre() {
  local year=$1 month=$2 day=$3 first column
  xsession_geometry "$MAIN_WID" || return 1
  first=$(date -d "$(printf '%04d-%02d-01' "$year" "$month")" +%w)
  column=$(date -d "$(printf '%04d-%02d-%02d' "$year" "$month" "$day")" +%w)
  read -r CX CY CW CH < <(awk -v x="$GX" -v y="$GY" -v w="$GW" -v h="$GH" -v first="$first" \
      -v column="$column" -v day="$day" 'BEGIN {
    sx = w / 177; sy = h / 211
    cw = int(int(84 * sx) / 7); ch = int(int(89 * sy) / 7)
    row = int((first + day - 1) / 7) + 1
    printf "%d %d %d %d\n", x + int(2 * sx) + column * cw + cw / 2, y + int(86 * sy) + row * ch + ch / 2, cw, ch
  }')
}

notes_wait_input_window() {
  notes_wait_big_window "$MAIN_WID" "$1" || { echo "the input window did not appear" >&2; return 1; }
  INPUT_WID=$BIG_WID
}

notes_wait_file() {
  local path=$1 expected=$2 seconds=$3 i
  for i in $(seq 1 $((seconds * 20))); do
    [ -f "$path" ] && cmp -s "$path" "$expected" && return 0
    sleep 0.05
  done
  echo "$path does not hold the expected bytes:" >&2
  [ -f "$path" ] && od -c "$path" >&2 || echo "(no file)" >&2
  return 1
}

notes_day_file() {
  printf '%s/data/%04d%02d%02d.dat' "$PROG_DIR" "$1" "$2" "$3"
}

# The expected bytes are written with printf FORMAT (so \r\n stand for CR LF), outside the
# program's directory.
notes_wait_bytes() {
  printf "$2" > "$XSESSION_DIR/expected.dat"
  notes_wait_file "$1" "$XSESSION_DIR/expected.dat" "$3"
}

notes_white_pixels() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage txt:- | grep -c '#FFFFFF' || true
}

notes_tooltip() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null); do
    if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

notes_other_window() {
  local seconds=$1 i id
  for i in $(seq 1 $((seconds > 0 ? seconds * 20 : 1))); do
    for id in $(xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null); do
      [ "$id" = "$MAIN_WID" ] || [ "$id" = "${INPUT_WID:-}" ] && continue
      if xsession_geometry "$id" && [ "$GW" -ge 100 ] && [ "$GH" -ge 60 ]; then
        BOX_WID=$id
        return 0
      fi
    done
    sleep 0.05
  done
  return 1
}

notes_copied_text() {
  local wid=$1 i text
  # The display is the test's own: its clipboard is empty until the program copies.
  programs_need xclip
  xdotool windowactivate --sync "$wid" 2>/dev/null || true
  for i in $(seq 1 100); do
    xdotool key --clearmodifiers ctrl+c 2>/dev/null || true
    text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
    if [ -n "$text" ]; then
      printf '%s\n' "$text"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
