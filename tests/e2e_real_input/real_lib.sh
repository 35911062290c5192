# Sourced by the real-input tests: the program on a private display under the window manager that
# TESSALY_WM names (openbox or xfwm4), its windows found by the X properties they carry, and real
# pointer clicks at the rectangles the dialog templates give each control. Only what these
# functions start is stopped again.
#   real_start BINARY ARTIFACTS [INI]   display, program directory and program; sets MAIN_WID;
#                                       everything goes again at the script's exit
#   real_start_at BINARY ARTIFACTS X Y  the same with the opaque main window at (X, Y), waited
#                                       for there; sets WM (the window manager's name) too
#   known_windows                       the visible windows of the program, on one line
#   gone WID                            true once WID is no longer viewable
#   real_rects [YEAR MONTH]             reads the templates' rectangles (and the day cells of the
#                                       two month pages when the first shows YEAR/MONTH)
#   real_point TPL TARGET WID [SCALE]   sets PX PY: the screen point at the centre of TARGET (a
#                                       control number, dayN.D for day D of page N, iconI) of the
#                                       mapped window WID; SCALE multiplies client coordinates
#   real_click TPL TARGET WID [SCALE]   a left click there
#   real_rect TPL TARGET WID            sets RL RT RR RB: the target's screen rectangle
#   real_viewable WID                   true while WID is mapped and viewable
#   real_transient_for WID              prints the window WID is transient for (empty: none)
#   real_stack_index WID                prints WID's place in the window manager's stacking list
#   real_above A B                      true when A is stacked above B
#   real_activate WID                   gives WID the keyboard focus (for keys typed into it)
#   real_has_focus WID                  true while WID has the X keyboard focus
#   real_ini SECTION KEY                prints the value stored in the settings file
#   real_region_sum PNG L T R B         prints a checksum of the pixels of a screen rectangle
#   real_work_area                      prints the work area as "LEFT TOP RIGHT BOTTOM"
#   real_wait_ticking X Y PNG [SCALE]   waits until the clock line of the main window with its
#                                       corner at (X, Y), drawn at SCALE (1), changes between
#                                       two screenshots (left in PNG): the program has drawn its
#                                       first tick
# Requires TESSALY_TEMPLATE_RECTS (the rectangle tool) and, under xfwm4, TESSALY_XSELECTION.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e_tray/tray_lib.sh"

real_start() {
  local bin=$1 artifacts=$2 ini=${3:-}
  [ -x "${TESSALY_TEMPLATE_RECTS:-}" ] || { echo "TESSALY_TEMPLATE_RECTS names no program" >&2; return 1; }
  # Each step's failure is passed on: a caller that tests the result turns off set -e here.
  tray_setup "$bin" "$artifacts" || return 1
  REAL_WM=${TESSALY_WM:-openbox}
  if [ "$REAL_WM" = xfwm4 ]; then
    xsession_compositing || { echo "xfwm4 runs without its compositor" >&2; return 1; }
  fi
  tray_prog_dir "$ini" || return 1
  tray_launch || return 1
  real_rects
}

real_start_at() {
  real_start "$1" "$2" "[DISP]"$'\n'"X=$3"$'\n'"Y=$4"$'\n'"ALPHA=255"$'\n' || return 1
  xsession_wait 10 tray_window_at "$MAIN_WID" "$3" "$4" || { echo "the window did not open at ($3, $4)" >&2; return 1; }
  WM=$REAL_WM
}

known_windows() { tray_windows "$PROG_PID" | tr '\n' ' '; }
gone() { ! real_viewable "$1"; }

real_rects() {
  if [ $# -eq 2 ]; then
    REAL_RECTS=$(QT_QPA_PLATFORM=offscreen "$TESSALY_TEMPLATE_RECTS" --days "$1" "$2" 2>/dev/null)
  else
    REAL_RECTS=$(QT_QPA_PLATFORM=offscreen "$TESSALY_TEMPLATE_RECTS" 2>/dev/null)
  fi
  [ -n "$REAL_RECTS" ] || { echo "the rectangle tool printed nothing" >&2; return 1; }
}

# Client rectangle of a target: sets CL CT CR CB.
real_client_rect() {
  local tpl=$1 target=$2 line
  case $target in
    day*) # dayPAGE.DAY
      local page=${target#day}
      line=$(awk -v p="${page%%.*}" -v d="${page#*.}" '$1 == "day" && $2 == p && $5 == d { print $6, $7, $8, $9 }' <<<"$REAL_RECTS") ;;
    icon*)
      line=$(awk -v i="${target#icon}" '$1 == "icon" && $2 == i { print $4, $5, $6, $7 }' <<<"$REAL_RECTS") ;;
    *)
      line=$(awk -v t="$tpl" -v c="$target" '$1 == "control" && $2 == t && $3 == c { print $5, $6, $7, $8 }' <<<"$REAL_RECTS") ;;
  esac
  [ -n "$line" ] || { echo "no rectangle for $tpl/$target" >&2; return 1; }
  read -r CL CT CR CB <<<"$line"
}

real_frame() {
  awk -v t="$1" '$1 == "window" && $2 == t { print $3 }' <<<"$REAL_RECTS"
}

real_rect() {
  local tpl=$1 target=$2 wid=$3 scale=${4:-1} frame
  real_client_rect "$tpl" "$target" || return 1
  xsession_geometry "$wid" || return 1
  frame=$(real_frame "$tpl")
  read -r RL RT RR RB < <(awk -v s="$scale" -v x=$((GX + frame)) -v y=$((GY + frame)) \
      -v l="$CL" -v t="$CT" -v r="$CR" -v b="$CB" \
      'BEGIN { printf "%d %d %d %d\n", x + int(l * s), y + int(t * s), x + int(r * s), y + int(b * s) }')
}

real_point() {
  real_rect "$@" || return 1
  PX=$(((RL + RR) / 2)) PY=$(((RT + RB) / 2))
}

real_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

real_click() {
  local wid=$3
  xsession_wait 15 real_viewable "$wid" || { echo "window $wid is not mapped" >&2; return 1; }
  real_point "$@" || return 1
  xdotool mousemove "$PX" "$PY" click 1
}

real_transient_for() {
  xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}

# True when WID carries WM_TRANSIENT_FOR naming OWNER.
real_is_transient_for() {
  local t
  t=$(real_transient_for "$1")
  [ -n "$t" ] && [ $((t)) = $(($2)) ]
}

real_stack_index() {
  local i=0 id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr ',' ' '); do
    i=$((i + 1))
    [ $((id)) = $(($1)) ] && { echo "$i"; return 0; }
  done
  echo 0
}

real_above() {
  local a b
  a=$(real_stack_index "$1") b=$(real_stack_index "$2")
  [ "$a" -gt 0 ] && [ "$b" -gt 0 ] && [ "$a" -gt "$b" ]
}

real_has_state() {
  xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "$2"
}

# The window manager is asked first; one that declines (focus-stealing rules) would leave
# windowactivate waiting for ever, so the wait is bounded and the focus is then set directly.
real_activate() {
  timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
}

real_has_focus() {
  local focus
  focus=$(xdotool getwindowfocus -f 2>/dev/null) && [ "$((focus))" = "$(($1))" ]
}

real_ini() {
  awk -v s="[$1]" -v k="$2" '
    { sub(/\r$/, "") }
    /^\[/ { in_section = ($0 == s); next }
    in_section && index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }
  ' "$PROG_DIR/tessaly.ini" 2>/dev/null
}

real_region_sum() {
  local png=$1 l=$2 t=$3 r=$4 b=$5
  convert "$png" -crop "$((r - l))x$((b - t))+$l+$t" +repage rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# True when the screen at (X, Y) shows "R G B"; the screenshot goes to PNG.
real_pixel_is() {
  tray_screen_pixel_is "$@"
}

# True when the screen at (X, Y) does not show "R G B".
real_pixel_is_not() {
  xsession_screenshot "$1" && [ "$(tray_pixel "$1" "$2" "$3")" != "$4" ]
}

# The first workspace's work area, or the whole screen where the window manager names none
# (kwin sets no _NET_WORKAREA; the toolkit then takes the screen).
real_work_area() {
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | awk -F'[=,]' 'NF >= 5 { printf "%d %d %d %d\n", $2, $3, $2 + $4, $3 + $5 }')
  [ -n "$area" ] || area=$(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print 0, 0, w, h }')
  echo "$area"
}

# The first paint shows the template's sample time, and a compositing window manager may put it
# on the screen before the first tick, which also puts today's note and picture in: a screenshot
# shows the program's state only once the clock line has changed.
real_wait_ticking() {  # X Y PNG [SCALE]
  REAL_CLOCK=
  xsession_wait 15 real_clock_changed "$1" "$2" "$3" "${4:-1}"
}
# The clock line, seconds included, is within 160 x 8 pixels of the window's corner at scale 1.
real_clock_changed() {
  local now s=$4
  xsession_screenshot "$3" || return 1
  now=$(convert "$3" -crop "$((160 * s))x$((8 * s))+$(($1 + 4 * s))+$(($2 + 4 * s))" +repage -format '%k %#' info:) || return 1
  [ "${now%% *}" -gt 1 ] || return 1
  [ -n "$REAL_CLOCK" ] && [ "$now" != "$REAL_CLOCK" ] && return 0
  REAL_CLOCK=$now
  return 1
}
