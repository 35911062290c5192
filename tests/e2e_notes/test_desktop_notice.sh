#!/usr/bin/env bash
# The desktop notification of due notes against a real notification daemon (dunst, with a
# configuration of the test's own) on a private D-Bus session bus of the test display; what it
# showed is read back from its history (dunstctl history, JSON):
#   - at the start, one notice titled with today's date that lists today's and tomorrow's notes,
#     from the application "Tessaly" with the program's icon;
#   - with the clock started at 23:59:57 and notes only on the day after tomorrow, nothing at the
#     start and one notice at the first tick after midnight, for the new day;
#   - with two empty days nothing, and with DISP/NOTIFY 0 nothing, while the clock line ticks on
#     (the same program directory with 1 then sends exactly one);
#   - without a daemon on the bus, and without any bus, the window maps, the program prints the one
#     line that says so and nothing else, and it ends with status 0.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../support/e2e_lib.sh"
bin=$1
artifacts=$2
programs_need dbus-daemon dunst dunstctl python3 import
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-notice.XXXXXX")
BUS_PID= DUNST_PID=
cleanup() {
  local pid
  e2e_teardown
  for pid in "$DUNST_PID" "$BUS_PID"; do
    [ -n "$pid" ] && xsession_end "notice test process" "$pid"
  done
  rm -rf "$WORK"
}
trap cleanup EXIT
e2e_setup "$bin" "$artifacts"
shipped=$(cat "$E2E_ROOT/res/tessaly.ini")
[[ $shipped == *$'NOTIFY=1\r'* ]] || { echo "the shipped settings do not turn the notice on" >&2; exit 1; }
notify_off=${shipped/NOTIFY=1/NOTIFY=0}

fail() { echo "$*" >&2; exit 1; }

# A session bus of the test's own that starts no services: only what the test runs is on it.
cat > "$WORK/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$WORK</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$WORK/bus.conf" --nofork --print-address=3 3>"$WORK/bus.address" 2>"$WORK/bus.log" &
BUS_PID=$!
xsession_wait_up "$BUS_PID" 20 test -s "$WORK/bus.address" || fail "the private session bus did not start: $(cat "$WORK/bus.log")"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/bus.address")

# dunst with a configuration of the test's own, its history long enough for every case.
mkdir -p "$WORK/config/dunst"
cat > "$WORK/config/dunst/dunstrc" <<'CONF'
[global]
    history_length = 50
    sticky_history = yes
    markup = full
    format = "%s\n%b"
[urgency_normal]
    timeout = 0
CONF
start_dunst() {
  XDG_CONFIG_HOME="$WORK/config" dunst -config "$WORK/config/dunst/dunstrc" >>"$WORK/dunst.log" 2>&1 &
  DUNST_PID=$!
  xsession_wait_up "$DUNST_PID" 20 dunstctl is-paused >/dev/null 2>&1 || fail "dunst did not start: $(cat "$WORK/dunst.log")"
}
stop_dunst() {
  xsession_end dunst "$DUNST_PID"
  DUNST_PID=
}

# Every notice dunst got (shown, waiting or closed).
notices() {
  local d w h
  d=$(dunstctl count displayed) w=$(dunstctl count waiting) h=$(dunstctl count history)
  echo $((d + w + h))
}
notices_are() { [ "$(notices)" = "$1" ]; }
# Closes what is shown, so that the history holds everything, and prints it as lines
# "appname|summary|body".
history_lines() {
  dunstctl close-all
  xsession_wait 10 test "$(dunstctl count displayed)" = 0 || fail "dunst kept a notice shown"
  dunstctl history | python3 -c '
import json, sys
for n in json.load(sys.stdin)["data"][0]:
    get = lambda k: n.get(k, {}).get("data", "")
    print("|".join([get("appname"), get("summary"), get("body").replace("\n", "\\n")]))'
}

# The program's icon on the shown notice: two of its own colours (the white face and the dark
# green frame of the icon drawn from the same resource) cover dozens of pixels of dunst's window,
# whose own colours are its frame and background.
notice_shows_icon() {
  local wid counts
  wid=$(xdotool search --onlyvisible --classname Dunst 2>/dev/null | head -n 1)
  [ -n "$wid" ] && xsession_geometry "$wid" || return 1
  import -window root -crop "${GW}x${GH}+${GX}+${GY}" +repage "$WORK/notice.png" 2>/dev/null || return 1
  counts=$(convert "$WORK/notice.png" -depth 8 -format %c histogram:info:- |
    awk '/#F2F8E4/ { w = $1 } /#0C4818/ { g = $1 } END { printf "%d %d", w, g }')
  read -r white green <<<"${counts//:/}"
  [ "$white" -ge 50 ] && [ "$green" -ge 30 ]
}

# The date D days after Y-M-D as "YYYY MM DD W" (W: the weekday's name).
names=(日 月 火 水 木 金 土)
day_after() {  # Y M D DAYS
  local s
  s=$(date -d "@$(($(date -d "$(printf '%04d-%02d-%02d' "$1" "$2" "$3") 12:00" +%s) + $4 * 86400))" '+%Y %m %d %w')
  read -r y m d w <<<"$s"
  echo "$y $m $d ${names[$w]}"
}
note() {  # DIR YYYY MM DD TEXT (UTF-8, LF between lines)
  mkdir -p "$1/data"
  printf '%s,16777215,1,140' "$5" | iconv -f UTF-8 -t CP932 > "$1/data/$2$3$4.dat"
}
end_program() {  # the program ends on SIGTERM with status 0
  local status=0
  kill "$PROG_PID"
  wait "$PROG_PID" || status=$?
  [ "$status" = 0 ] || fail "the program ended with status $status"
  local pid kept=()
  for pid in "${E2E_PIDS[@]}"; do [ "$pid" = "$PROG_PID" ] || kept+=("$pid"); done
  E2E_PIDS=("${kept[@]}")
  PROG_PID=
}

# --- At the start: today's and tomorrow's notes. ---
start_dunst
e2e_pin_today
read -r ty tm td <<<"$E2E_TODAY"
read -r y0 m0 d0 w0 <<<"$(day_after "$ty" "$tm" "$td" 0)"
read -r y1 m1 d1 w1 <<<"$(day_after "$ty" "$tm" "$td" 1)"
e2e_prog_dir "$shipped"
note "$PROG_DIR" "$y0" "$m0" "$d0" "歯医者 15時 & 薬"
note "$PROG_DIR" "$y1" "$m1" "$d1" $'会議 <資料>\n印刷'
e2e_launch
xsession_wait 20 notices_are 1 || fail "no notice at the start ($(notices) in dunst)"
xsession_wait 20 notice_shows_icon || { xsession_screenshot "$ARTIFACTS/desktop-notice-start.png"; fail "the notice shows no program icon"; }
xsession_screenshot "$ARTIFACTS/desktop-notice-start.png"
end_program
expected="Tessaly|${y0}年${m0}月${d0}日(${w0})|今日: 歯医者 15時 &amp; 薬\\n明日 ${m1}月${d1}日(${w1}): 会議 &lt;資料&gt;…"
got=$(history_lines)
[ "$got" = "$expected" ] || fail "the notice at the start: got \"$got\", expected \"$expected\""
stop_dunst

# --- At midnight: nothing for two empty days at the start, then one for the new day. ---
start_dunst
unset E2E_TODAY
read -r y0 m0 d0 w0 <<<"$(day_after "$ty" "$tm" "$td" 0)"
read -r y1 m1 d1 w1 <<<"$(day_after "$ty" "$tm" "$td" 1)"
read -r y2 m2 d2 w2 <<<"$(day_after "$ty" "$tm" "$td" 2)"
e2e_prog_dir "$shipped"
cp "$(dirname "$bin")/../tests-bin/tessaly_clocked" "$PROG_DIR/tessaly"
note "$PROG_DIR" "$y2" "$m2" "$d2" "誕生日"
TESSALY_CLOCK_START="$y0-$m0-$d0 23:59:57" e2e_launch
xsession_wait 30 notices_are 1 || fail "no notice after midnight ($(notices) in dunst)"
xsession_wait 20 notice_shows_icon || fail "the notice after midnight shows no program icon"
end_program
expected="Tessaly|${y1}年${m1}月${d1}日(${w1})|明日 ${m2}月${d2}日(${w2}): 誕生日"
got=$(history_lines)
[ "$got" = "$expected" ] || fail "the notice after midnight: got \"$got\", expected \"$expected\""
stop_dunst
unset TESSALY_CLOCK_START

# --- Nothing for two empty days, nothing with NOTIFY 0: the clock line has changed twice (two
# ticks after the first) before the program is ended; the same directory with NOTIFY 1 and a note
# today then brings exactly one notice. ---
start_dunst
clock_crop() {
  xsession_geometry "$MAIN_WID" || return 1
  import -window root -crop "${GW}x$((GH / 12))+${GX}+${GY}" +repage "$WORK/clock.png" 2>/dev/null &&
    md5sum < "$WORK/clock.png" | cut -c1-32
}
seen=()
three_clock_lines() {
  local h
  h=$(clock_crop) || return 1
  [[ " ${seen[*]:-} " == *" $h "* ]] || seen+=("$h")
  [ "${#seen[@]}" -ge 3 ]
}
# Two empty days with NOTIFY 1 first, then a note today with NOTIFY 0.
e2e_pin_today
read -r ty tm td <<<"$E2E_TODAY"
read -r y0 m0 d0 w0 <<<"$(day_after "$ty" "$tm" "$td" 0)"
read -r y2 m2 d2 w2 <<<"$(day_after "$ty" "$tm" "$td" 2)"
e2e_prog_dir "$shipped"
note "$PROG_DIR" "$y2" "$m2" "$d2" "the day after tomorrow"
e2e_launch
xsession_wait 20 three_clock_lines || fail "the clock line did not tick"
end_program
[ "$(notices)" = 0 ] || fail "a notice came for two empty days: $(history_lines)"
printf '%s' "$notify_off" > "$PROG_DIR/tessaly.ini"
note "$PROG_DIR" "$y0" "$m0" "$d0" "notify off"
e2e_launch
seen=()
xsession_wait 20 three_clock_lines || fail "the clock line did not tick"
end_program
[ "$(notices)" = 0 ] || fail "with NOTIFY 0 a notice came: $(history_lines)"
printf '%s' "$shipped" > "$PROG_DIR/tessaly.ini"
note "$PROG_DIR" "$y0" "$m0" "$d0" "notify on"
e2e_launch
xsession_wait 20 notices_are 1 || fail "no notice with NOTIFY 1 ($(notices) in dunst)"
end_program
got=$(history_lines)
[ "$got" = "Tessaly|${y0}年${m0}月${d0}日(${w0})|今日: notify on" ] || fail "NOTIFY 0, then 1: got \"$got\""
stop_dunst

# --- No daemon on the bus, then no bus at all: the window maps, one line, status 0. ---
for situation in "no daemon" "no bus"; do
  [ "$situation" = "no bus" ] && DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus-here"
  e2e_prog_dir "$shipped"
  note "$PROG_DIR" "$y0" "$m0" "$d0" "no service"
  e2e_launch
  xsession_wait 20 grep -q "no desktop notification sent" "$PROG_DIR/stdout.log" ||
    fail "$situation: no line on standard error: $(cat "$PROG_DIR/stdout.log")"
  # Another start of the day (the same run) would not repeat the line: the clock line ticks on.
  seen=()
  xsession_wait 20 three_clock_lines || fail "$situation: the clock line did not tick"
  xsession_screenshot "$ARTIFACTS/desktop-notice-$situation.png"
  end_program
  [ "$(wc -l < "$PROG_DIR/stdout.log")" = 1 ] || fail "$situation: more than the one line: $(cat "$PROG_DIR/stdout.log")"
done
echo "desktop notices: at the start, after midnight, none with NOTIFY 0, quiet without a service"
