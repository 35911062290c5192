# Sourced by scripts/run.sh and the end-to-end tests: a private virtual X display with a window
# manager and a notification-area host (trayer). Only what these functions start is stopped again.
#   TESSALY_WM=openbox|xfwm4        the window manager (openbox when unset). xfwm4 runs in a D-Bus
#                                   session of its own with its compositor on; when
#                                   TESSALY_XSELECTION names the selection probe (tools/), the
#                                   session is ready only once the compositor owns _NET_WM_CM_S0
#   XSESSION_COMPOSITOR=xfwm4|xcompmgr   a compositing desktop: xfwm4 with its compositor, or
#                                   xcompmgr beside the window manager
#   xsession_start [WIDTHxHEIGHT]   sets DISPLAY, XDG_RUNTIME_DIR, TESSALY_INSTANCE_DIR and XSESSION_DIR
#   xsession_display_number FILE PID   waits for the display number an X server started with
#                                   -displayfd 3 > FILE writes; prints it
#   xsession_stop                   fails the test (exit 1) when a program left sanitizer reports
#   xsession_wait_window PID SECONDS   waits until PID has mapped a window; prints its id
#   xsession_screenshot FILE.png
#   xsession_wait SECONDS COMMAND...   runs COMMAND every 50 ms until it succeeds; false on time-out
#   xsession_geometry WID              sets GX, GY, GW, GH to the window's position and size
#   xsession_click_du WID TW TH FRAME UX UY   left click at dialog units (UX, UY) of a window of
#                                      template size TW x TH inside a frame of FRAME pixels
#   xsession_end_processes PID...      ends the given processes (those a test started) and waits
#   xsession_compositing               true while a compositing manager owns _NET_WM_CM_S0 (needs
#                                      TESSALY_XSELECTION)

# Waits until an X server started with -displayfd 3 > FILE (process PID) has written its display
# number, and prints it; false when the server ended or never wrote one.
xsession_display_number() {  # FILE PID
  local i n=
  for i in $(seq 1 200); do
    n=$(head -n 1 "$1" 2>/dev/null || true)
    [ -n "$n" ] && break
    kill -0 "$2" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$n" ] && echo "$n"
}

xsession_start() {
  local geometry=${1:-1280x800} n=
  XSESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-x.XXXXXX")
  # Xvfb picks a free display number itself and writes it once it accepts clients, so sessions
  # started at the same time never race for one number. -noreset: by default the server resets
  # when its last client leaves and closes the connections it accepted meanwhile, so a window
  # manager that connects just as a polling xprop disconnects is told "cannot open display".
  Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp -noreset 3>"$XSESSION_DIR/display" >"$XSESSION_DIR/xvfb.log" 2>&1 &
  XSESSION_XVFB=$!
  n=$(xsession_display_number "$XSESSION_DIR/display" "$XSESSION_XVFB") || { echo "the virtual X display did not start" >&2; cat "$XSESSION_DIR/xvfb.log" >&2; return 1; }
  export DISPLAY=":$n"
  # Under a sanitizer build the reports of the programs on this display go to files of the
  # session, and xsession_stop fails the test that made any.
  if [ -n "${ASAN_OPTIONS:-}${UBSAN_OPTIONS:-}" ]; then
    XSESSION_SANITIZER_BASE=${XSESSION_SANITIZER_BASE-"${ASAN_OPTIONS:-}|${UBSAN_OPTIONS:-}"}
    export ASAN_OPTIONS="${XSESSION_SANITIZER_BASE%%|*}:log_path=$XSESSION_DIR/sanitizer"
    export UBSAN_OPTIONS="${XSESSION_SANITIZER_BASE#*|}:log_path=$XSESSION_DIR/sanitizer"
  fi
  # A session of its own for the programs on this display: a runtime directory for the toolkit,
  # and a single-instance lock of its own (the program's lock is one per user otherwise), so
  # that sessions that run side by side do not see each other's programs.
  mkdir -m 700 "$XSESSION_DIR/runtime" "$XSESSION_DIR/instance"
  export XDG_RUNTIME_DIR="$XSESSION_DIR/runtime"
  export TESSALY_INSTANCE_DIR="$XSESSION_DIR/instance"
  # XSESSION_COMPOSITOR=xfwm4 asks for xfwm4 with its compositor, XSESSION_COMPOSITOR=xcompmgr for
  # that compositing manager beside the window manager.
  local wm=${TESSALY_WM:-openbox}
  [ "${XSESSION_COMPOSITOR:-}" != xfwm4 ] || wm=xfwm4
  case $wm in
    openbox) xsession_start_openbox || return 1 ;;
    xfwm4) xsession_start_xfwm4 || return 1 ;;
    *) echo "unknown window manager: $wm" >&2; return 1 ;;
  esac
  if [ "${XSESSION_COMPOSITOR:-}" = xcompmgr ]; then
    xcompmgr >"$XSESSION_DIR/xcompmgr.log" 2>&1 &
    XSESSION_CM=$!
  fi
  if [ -n "${XSESSION_COMPOSITOR:-}" ]; then
    for i in $(seq 1 100); do
      xsession_has_compositor && break
      sleep 0.05
    done
  fi
  [ "${XSESSION_NO_TRAY:-0}" = 1 ] || xsession_start_tray
  export QT_QPA_PLATFORM=xcb
}

# The notification-area host (trayer), started after the window manager as a desktop starts its
# panel; sets XSESSION_TRAY.
xsession_start_tray() {
  local i
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 \
    --transparent false --SetDockType true --expand false >>"$XSESSION_DIR/trayer.log" 2>&1 &
  XSESSION_TRAY=$!
  for i in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -qi 'panel\|trayer' && break
    sleep 0.05
  done
}

# A tray host that was running while the window manager was replaced or went away shows no icon
# docked after that (trayer leaves their sockets unmapped): tests that change the window manager
# start the host again, as a desktop session would start its panel after the new manager.
xsession_restart_tray() {
  [ -n "${XSESSION_TRAY:-}" ] || return 0
  kill "$XSESSION_TRAY" 2>/dev/null || true
  wait "$XSESSION_TRAY" 2>/dev/null || true
  local i
  for i in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"panel"' || break
    sleep 0.05
  done
  xsession_start_tray
}

xsession_start_openbox() {
  local i
  # A small configuration of our own: an empty file is a syntax error that openbox reports in a
  # window of its own, and the user's configuration must not change what the tests see. Alt+F4
  # closes the active window by sending it the close message.
  cat >"$XSESSION_DIR/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
</openbox_config>
XML
  # XSESSION_COMPOSITOR=xcompmgr runs that compositing manager beside openbox;
  # XSESSION_COMPOSITOR=xfwm4 runs xfwm4 with its own compositor instead of openbox.
  if [ "${XSESSION_COMPOSITOR:-}" = xfwm4 ]; then
    env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER xfwm4 --compositor=on >"$XSESSION_DIR/xfwm4.log" 2>&1 &
  else
    # openbox runs the --startup command once it has started up. It announces itself on the root
    # window earlier, while it still builds its own windows, and a window mapped in that time is
    # left unmanaged and unmapped (seen under load): the session is ready only with that file.
    openbox --config-file "$XSESSION_DIR/openbox.xml" --startup "touch '$XSESSION_DIR/openbox.ready'" \
      >"$XSESSION_DIR/openbox.log" 2>&1 &
  fi
  XSESSION_WM=$!
  for i in $(seq 1 400); do
    if [ "${XSESSION_COMPOSITOR:-}" = xfwm4 ]; then
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    else
      [ -e "$XSESSION_DIR/openbox.ready" ] && break
    fi
    kill -0 "$XSESSION_WM" 2>/dev/null || break
    sleep 0.05
  done
  if [ "${XSESSION_COMPOSITOR:-}" != xfwm4 ] && [ ! -e "$XSESSION_DIR/openbox.ready" ]; then
    echo "openbox did not start up within 20 s" >&2
    cat "$XSESSION_DIR/openbox.log" >&2
    return 1
  fi
}

xsession_start_xfwm4() {
  local i
  # xfwm4 reads its settings through xfconf, which needs a D-Bus session: one of its own, with
  # configuration and cache directories of its own, so the user's settings change nothing. The
  # shell in between writes xfwm4's process id, so that exactly that process is stopped later.
  mkdir -p "$XSESSION_DIR/config" "$XSESSION_DIR/cache"
  XDG_CONFIG_HOME="$XSESSION_DIR/config" XDG_CACHE_HOME="$XSESSION_DIR/cache" NO_AT_BRIDGE=1 \
    dbus-run-session -- sh -c 'echo $$ >"$1"; exec xfwm4 --compositor=on' sh "$XSESSION_DIR/xfwm4.pid" \
    >"$XSESSION_DIR/xfwm4.log" 2>&1 &
  XSESSION_DBUS=$!
  for i in $(seq 1 400); do
    [ -s "$XSESSION_DIR/xfwm4.pid" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$XSESSION_DBUS" 2>/dev/null || break
    sleep 0.05
  done
  XSESSION_WM=$(cat "$XSESSION_DIR/xfwm4.pid" 2>/dev/null || true)
  [ -n "$XSESSION_WM" ] || { echo "xfwm4 did not start" >&2; cat "$XSESSION_DIR/xfwm4.log" >&2; return 1; }
  if [ -n "${TESSALY_XSELECTION:-}" ]; then
    xsession_wait 20 xsession_compositing ||
      { echo "the compositor of xfwm4 did not start" >&2; cat "$XSESSION_DIR/xfwm4.log" >&2; return 1; }
  fi
}

# True once the process has ended (an ended child not waited for yet counts as ended).
xsession_gone() {
  [ ! -e "/proc/$1" ] || awk '{ sub(/.*\) /, ""); exit !($1 == "Z") }' "/proc/$1/stat" 2>/dev/null
}

xsession_compositing() {
  [ -n "${TESSALY_XSELECTION:-}" ] && "$TESSALY_XSELECTION" _NET_WM_CM_S0 >/dev/null 2>&1
}

# True once a compositing manager runs: xcompmgr and xfwm4 own the _NET_WM_CM_S0 selection with
# a window of the root named after them.
xsession_has_compositor() {
  xwininfo -root -children 2>/dev/null | grep -q '"xcompmgr"\|"Xfwm4": '
}

# Ends a dbus-run-session (a child of this shell) whose program was just told to stop: it ends
# its bus itself once the program has gone. If that has not happened within SECONDS (xfwm4 can
# hang in its exit on SIGTERM), the program and the bus daemon are killed first, since
# dbus-run-session stopped by itself would leave its bus daemon running.
xsession_end_dbus_session() {  # PID SECONDS
  if ! xsession_wait "$2" xsession_gone "$1"; then
    pkill -KILL -P "$1" 2>/dev/null || true
    kill "$1" 2>/dev/null || true
  fi
  wait "$1" 2>/dev/null || true
}

xsession_stop() {
  local pid
  # Only what xsession_start started is stopped and waited for; other children of the caller are
  # the caller's business.
  for pid in ${XSESSION_TRAY:-} ${XSESSION_CM:-} ${XSESSION_WM:-}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  # xfwm4 is no child of this shell: its D-Bus session ends its bus once xfwm4 has gone, and is
  # waited for.
  [ -z "${XSESSION_DBUS:-}" ] || xsession_end_dbus_session "$XSESSION_DBUS" 10
  if [ -n "${XSESSION_XVFB:-}" ]; then
    kill "$XSESSION_XVFB" 2>/dev/null || true
    wait "$XSESSION_XVFB" 2>/dev/null || true
  fi
  local reports=()
  if [ -n "${XSESSION_DIR:-}" ] && [ -d "$XSESSION_DIR" ]; then
    # A log that only lists the suppressions used is no report.
    local log
    for log in "$XSESSION_DIR"/sanitizer.*; do
      [ -f "$log" ] && grep -q 'ERROR: \|runtime error' "$log" && reports+=("$log")
    done
    [ ${#reports[@]} = 0 ] || { echo "sanitizer reports of the programs on this display:" >&2; cat "${reports[@]}" >&2; }
    rm -rf "$XSESSION_DIR"
  fi
  XSESSION_TRAY= XSESSION_CM= XSESSION_WM= XSESSION_DBUS= XSESSION_XVFB=
  [ ${#reports[@]} = 0 ] || exit 1
}

xsession_wait_window() {
  # The program's largest visible window of at least 40 x 40 pixels: its notification-area icon
  # is a small window of the same process that may be mapped first.
  local pid=$1 seconds=${2:-15} i id best area best_area W H
  for i in $(seq 1 $((seconds * 20))); do
    best= best_area=0
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      W=0 H=0
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
      W=${WIDTH:-0} H=${HEIGHT:-0}
      unset WIDTH HEIGHT
      [ "$W" -ge 40 ] && [ "$H" -ge 40 ] || continue
      area=$((W * H))
      if [ "$area" -gt "$best_area" ]; then
        best=$id best_area=$area
      fi
    done
    if [ -n "$best" ]; then
      echo "$best"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

xsession_screenshot() {
  import -display "$DISPLAY" -window root "$1" 2>/dev/null || { xwd -root -silent | convert xwd:- "$1"; }
}

xsession_wait() {
  # The deadline is on the clock, so a slow COMMAND on a loaded machine does not stretch it.
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 ))
  shift
  while :; do
    "$@" && return 0
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

xsession_geometry() {
  local out
  out=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
  GX=$(sed -n 's/^X=//p' <<<"$out")
  GY=$(sed -n 's/^Y=//p' <<<"$out")
  GW=$(sed -n 's/^WIDTH=//p' <<<"$out")
  GH=$(sed -n 's/^HEIGHT=//p' <<<"$out")
}

xsession_click_du() {
  # The scale comes from the window's size as it is now, so a scaled window scales the point too.
  local wid=$1 tw=$2 th=$3 frame=$4 ux=$5 uy=$6 px py
  xsession_geometry "$wid" || return 1
  read -r px py < <(awk -v x="$GX" -v y="$GY" -v w="$GW" -v h="$GH" -v tw="$tw" -v th="$th" \
      -v f="$frame" -v ux="$ux" -v uy="$uy" 'BEGIN {
    sx = (w - 2 * f) / tw; sy = (h - 2 * f) / th
    printf "%d %d\n", x + f + ux * sx, y + f + uy * sy
  }')
  xdotool mousemove "$px" "$py" click 1
}

xsession_end_processes() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
