# Sourced by scripts/run.sh and the end-to-end tests: a private virtual X display with a window
# manager and a notification-area host (trayer). Only what these functions start is stopped again.
#   TESSALY_WM=openbox|xfwm4|mutter|kwin|wayland
#                                   the window manager (openbox when unset). xfwm4 runs in a D-Bus
#                                   session of its own with its compositor on; when
#                                   TESSALY_XSELECTION names the selection probe (tools/), the
#                                   session is ready only once the compositor owns _NET_WM_CM_S0.
#                                   mutter and kwin are GNOME's and KDE's X11 window managers on
#                                   Xvfb; wayland is a headless Wayland compositor (mutter) whose
#                                   XWayland server is the display (see the desktops' block below)
#   XSESSION_XFWM4_COMPOSITOR=off   xfwm4 with its compositor off (a desktop without one)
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
#   xsession_wait_up PID SECONDS COMMAND...   xsession_wait, but false at once when PID has ended
#   xsession_end NAME PID [SECONDS]    ends one process: SIGTERM, and SIGKILL with a line saying so
#                                      when it has not ended within SECONDS (10)
#   xsession_dump                      prints the stacking list and the window tree (on a failure)
#   xsession_window_image WID FILE.png one window's image, with its pixels' alpha when it has one
# xsession_start first asks for every program it is going to start (scripts/programs.sh) and
# stops the script, with the missing program's package, when one is not installed. When one of
# them does not come up (the display, the window manager, its D-Bus session, the compositor, the
# tray host) it prints that program's log, stops what it started and exits with status 1.

source "$(dirname "${BASH_SOURCE[0]}")/programs.sh"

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
  local geometry=${1:-1280x800} n= need=(Xvfb xprop xwininfo xdotool import convert)
  local wm=${TESSALY_WM:-openbox}
  [ "${XSESSION_COMPOSITOR:-}" != xfwm4 ] || wm=xfwm4
  case $wm in
    openbox) need+=(openbox) ;;
    xfwm4) need+=(dbus-run-session xfwm4 pkill) ;;
    mutter) need+=(dbus-run-session mutter pkill python3) ;;
    wayland) need+=(dbus-run-session mutter Xwayland pkill) ;;
    kwin) need+=(dbus-run-session kwin_x11 pkill) ;;
    *) echo "unknown window manager: $wm" >&2; return 1 ;;
  esac
  [ "${XSESSION_COMPOSITOR:-}" != xcompmgr ] || need+=(xcompmgr)
  [ "${XSESSION_NO_TRAY:-0}" = 1 ] || need+=(trayer)
  programs_need "${need[@]}"
  XSESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-x.XXXXXX") XSESSION_WAYLAND=
  # A Wayland session has no Xvfb: its compositor starts the XWayland server the display is.
  if [ "$wm" != wayland ]; then
    # Xvfb picks a free display number itself and writes it once it accepts clients, so sessions
    # started at the same time never race for one number. -noreset: by default the server resets
    # when its last client leaves and closes the connections it accepted meanwhile, so a window
    # manager that connects just as a polling xprop disconnects is told "cannot open display".
    Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp -noreset 3>"$XSESSION_DIR/display" >"$XSESSION_DIR/xvfb.log" 2>&1 &
    XSESSION_XVFB=$!
    n=$(xsession_display_number "$XSESSION_DIR/display" "$XSESSION_XVFB") ||
      xsession_fail "the virtual X display (Xvfb) did not start" "$XSESSION_DIR/xvfb.log"
    export DISPLAY=":$n"
  fi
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
  # No session bus unless a test starts one of its own: a program on the virtual display must not
  # reach the desktop of whoever runs the tests (its notification service, say).
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XSESSION_DIR/no-session-bus"
  # XSESSION_COMPOSITOR=xfwm4 asks for xfwm4 with its compositor, XSESSION_COMPOSITOR=xcompmgr for
  # that compositing manager beside the window manager.
  case $wm in
    openbox) xsession_start_openbox ;;
    xfwm4) xsession_start_xfwm4 ;;
    mutter) xsession_start_mutter ;;
    kwin) xsession_start_kwin ;;
    wayland) xsession_start_wayland "$geometry" ;;
  esac
  if [ "${XSESSION_COMPOSITOR:-}" = xcompmgr ]; then
    xcompmgr >"$XSESSION_DIR/xcompmgr.log" 2>&1 &
    XSESSION_CM=$!
    xsession_wait_up "$XSESSION_CM" 20 xsession_has_compositor ||
      xsession_fail "xcompmgr did not start (it owns no _NET_WM_CM_S0)" "$XSESSION_DIR/xcompmgr.log"
  elif [ "${XSESSION_COMPOSITOR:-}" = xfwm4 ]; then
    xsession_wait_up "$XSESSION_WM" 20 xsession_has_compositor ||
      xsession_fail "the compositor of xfwm4 did not start" "$XSESSION_DIR/xfwm4.log"
  fi
  [ "${XSESSION_NO_TRAY:-0}" = 1 ] || xsession_start_tray
  export QT_QPA_PLATFORM=xcb
}

# The notification-area host (trayer), started after the window manager as a desktop starts its
# panel; sets XSESSION_TRAY.
xsession_start_tray() {
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 \
    --transparent false --SetDockType true --expand false >>"$XSESSION_DIR/trayer.log" 2>&1 &
  XSESSION_TRAY=$!
  xsession_wait_up "$XSESSION_TRAY" 20 xsession_has_tray ||
    xsession_fail "the tray host (trayer) did not start" "$XSESSION_DIR/trayer.log" "$XSESSION_DIR"/*wm*.log "$XSESSION_DIR"/openbox*.log
}

# The tray host is up once the window manager has mapped its panel: a panel that stays unmapped
# means the window manager takes no windows, and no program's window would come up either.
xsession_has_tray() {
  local panel
  panel=$(xwininfo -root -tree 2>/dev/null | awk '/"panel": \("panel" "trayer"\)/ { print $1; exit }')
  [ -n "$panel" ] && xwininfo -id "$panel" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# What the screen holds, for a test that did not find the window it waited for: the window
# manager's stacking list and the window tree.
xsession_dump() {
  echo "---- the window manager's stacking list and the window tree of $DISPLAY:" >&2
  xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW >&2 2>&1 || true
  xwininfo -root -tree >&2 2>&1 || true
  echo "----" >&2
}

# A tray host that was running while the window manager was replaced or went away shows no icon
# docked after that (trayer leaves their sockets unmapped): tests that change the window manager
# start the host again, as a desktop session would start its panel after the new manager.
xsession_restart_tray() {
  [ -n "${XSESSION_TRAY:-}" ] || return 0
  xsession_end trayer "$XSESSION_TRAY"
  XSESSION_TRAY=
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
  # openbox runs the --startup command once its start is over: after its theme (the last of its
  # start-up properties) and after it has taken the windows already there. A window mapped before
  # that can be left unmanaged and unmapped.
  openbox --config-file "$XSESSION_DIR/openbox.xml" --startup "touch '$XSESSION_DIR/openbox.ready'" \
    >"$XSESSION_DIR/openbox.log" 2>&1 &
  XSESSION_WM=$!
  xsession_wait_up "$XSESSION_WM" 20 xsession_openbox_ready ||
    xsession_fail "openbox did not start (no _NET_SUPPORTING_WM_CHECK, _NET_WORKAREA, _OB_THEME or start-up command)" "$XSESSION_DIR/openbox.log"
}

xsession_openbox_ready() { [ -e "$XSESSION_DIR/openbox.ready" ] && xsession_has_wm _OB_THEME; }

# A window manager names its check window early in its start and only later, once it has read
# its configuration and set up its workspaces, the work area: a program started in between may
# have its first map missed, and a test reads a work area that is not there yet. PROPERTY, when
# given, is one that this window manager sets later still.
xsession_has_wm() {  # [PROPERTY]
  local props check
  props=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA ${1:-} 2>/dev/null) || return 1
  check=$(sed -n 's/^_NET_SUPPORTING_WM_CHECK.*window id # \(0x[0-9a-f]*\).*/\1/p' <<<"$props")
  # The root's properties outlive a window manager that was replaced: its check window must exist.
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    grep -q '^_NET_WORKAREA.* = ' <<<"$props" && { [ -z "${1:-}" ] || grep -q "^$1.* = " <<<"$props"; }
}

xsession_start_xfwm4() {
  local i
  # xfwm4 reads its settings through xfconf, which needs a D-Bus session: one of its own, with
  # configuration and cache directories of its own, so the user's settings change nothing. The
  # shell in between writes xfwm4's process id, so that exactly that process is stopped later.
  mkdir -p "$XSESSION_DIR/config" "$XSESSION_DIR/cache"
  local compositor=${XSESSION_XFWM4_COMPOSITOR:-on}
  XDG_CONFIG_HOME="$XSESSION_DIR/config" XDG_CACHE_HOME="$XSESSION_DIR/cache" NO_AT_BRIDGE=1 \
    dbus-run-session -- sh -c 'echo $$ >"$1"; exec xfwm4 --compositor="$2"' sh "$XSESSION_DIR/xfwm4.pid" "$compositor" \
    >"$XSESSION_DIR/xfwm4.log" 2>&1 &
  XSESSION_DBUS=$!
  # The shell writes xfwm4's process id once the bus runs.
  xsession_wait_up "$XSESSION_DBUS" 20 test -s "$XSESSION_DIR/xfwm4.pid" ||
    xsession_fail "the D-Bus session for xfwm4 (dbus-run-session) did not start" "$XSESSION_DIR/xfwm4.log"
  XSESSION_WM=$(cat "$XSESSION_DIR/xfwm4.pid")
  xsession_wait_up "$XSESSION_WM" 20 xsession_has_wm ||
    xsession_fail "xfwm4 did not start (no _NET_SUPPORTING_WM_CHECK and _NET_WORKAREA)" "$XSESSION_DIR/xfwm4.log"
  if [ -n "${TESSALY_XSELECTION:-}" ] && [ "$compositor" = on ]; then
    xsession_wait_up "$XSESSION_WM" 20 xsession_compositing ||
      xsession_fail "the compositor of xfwm4 did not start" "$XSESSION_DIR/xfwm4.log"
  fi
}

# ---- The desktops people run: GNOME's and KDE's window managers on Xvfb, and a Wayland session
# whose X clients run on its XWayland server. Each runs in a D-Bus session of its own with
# configuration and cache folders of its own (the user's settings change nothing, and the
# services the bus starts are found by that folder when the session ends); sets XSESSION_DBUS
# and XSESSION_WM (the window manager's process).
xsession_start_desktop_bus() {  # NAME COMMAND...
  local name=$1
  shift
  mkdir -p "$XSESSION_DIR/config" "$XSESSION_DIR/cache"
  XDG_CONFIG_HOME="$XSESSION_DIR/config" XDG_CACHE_HOME="$XSESSION_DIR/cache" NO_AT_BRIDGE=1 \
    GSETTINGS_BACKEND=memory dbus-run-session -- sh -c 'echo $$ >"$1"; shift; exec "$@"' sh "$XSESSION_DIR/$name.pid" "$@" \
    >"$XSESSION_DIR/$name.log" 2>&1 &
  XSESSION_DBUS=$!
  xsession_wait_up "$XSESSION_DBUS" 20 test -s "$XSESSION_DIR/$name.pid" ||
    xsession_fail "the D-Bus session for $name (dbus-run-session) did not start" "$XSESSION_DIR/$name.log"
  XSESSION_WM=$(cat "$XSESSION_DIR/$name.pid")
}

# GNOME's window manager and compositor as an X11 window manager (four workspaces by default).
# Alone, without the desktop shell that draws a user's wallpaper, it paints each monitor in a
# colour of its own darkened towards the edges: a desktop window, as a desktop's file manager
# maps one, covers that with the flat black the other window managers leave on Xvfb, so that a
# transparent window shows the same background wherever it stands.
xsession_start_mutter() {
  xsession_start_desktop_bus mutter mutter --x11 --replace
  xsession_wait_up "$XSESSION_WM" 30 xsession_has_wm ||
    xsession_fail "mutter did not start (no _NET_SUPPORTING_WM_CHECK and _NET_WORKAREA)" "$XSESSION_DIR/mutter.log"
  python3 -c '
import tkinter
root = tkinter.Tk(className="xsession-desktop")
root.attributes("-type", "desktop")
root.configure(background="black", cursor="left_ptr")
root.geometry("%dx%d+0+0" % (root.winfo_screenwidth(), root.winfo_screenheight()))
root.mainloop()
' >"$XSESSION_DIR/desktop.log" 2>&1 &
  XSESSION_DESKTOP=$!
  xsession_wait_up "$XSESSION_DESKTOP" 20 xsession_desktop_mapped ||
    xsession_fail "the desktop window did not appear" "$XSESSION_DIR/desktop.log"
}
xsession_desktop_mapped() {
  local id
  id=$(xdotool search --onlyvisible --classname xsession-desktop 2>/dev/null | head -n 1)
  [ -n "$id" ] && xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DESKTOP &&
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "$(printf '0x%x' "$id")"
}

# KDE's window manager and compositor, with two workspaces. kwin sets no _NET_WORKAREA: it is
# ready once it has set up the workspaces of its configuration.
xsession_start_kwin() {
  mkdir -p "$XSESSION_DIR/config"
  printf '[Desktops]\nNumber=2\nRows=1\n' >"$XSESSION_DIR/config/kwinrc"
  xsession_start_desktop_bus kwin kwin_x11 --replace
  xsession_wait_up "$XSESSION_WM" 30 xsession_kwin_ready ||
    xsession_fail "kwin did not start (no _NET_SUPPORTING_WM_CHECK and two workspaces)" "$XSESSION_DIR/kwin.log"
}
xsession_kwin_ready() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | grep -q ' = 2$' &&
    { [ -z "${TESSALY_XSELECTION:-}" ] || xsession_compositing; }
}

# A Wayland session: mutter as a headless Wayland compositor with one virtual monitor of the
# display's size. It starts an XWayland server for X clients, picks its display number itself
# and names it in its log; DISPLAY and XAUTHORITY then name that server, and WAYLAND_DISPLAY the
# compositor, as in a user's Wayland session (the program picks its X11 platform itself).
# XWayland draws no root window: xsession_screenshot builds the screen from the windows' images.
xsession_start_wayland() {  # WIDTHxHEIGHT
  XSESSION_WAYLAND=1
  # Nothing of the caller's display reaches the compositor or its X server.
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY
  xsession_start_desktop_bus wayland mutter --headless --wayland --virtual-monitor "$1"
  xsession_wait_up "$XSESSION_WM" 30 xsession_wayland_display ||
    xsession_fail "mutter did not start XWayland (no display named in its log)" "$XSESSION_DIR/wayland.log"
  export DISPLAY WAYLAND_DISPLAY XAUTHORITY
  xsession_wait_up "$XSESSION_WM" 30 xsession_has_wm ||
    xsession_fail "mutter's window manager did not come up on XWayland ($DISPLAY)" "$XSESSION_DIR/wayland.log"
}
# Sets DISPLAY, WAYLAND_DISPLAY and XAUTHORITY once the log names the displays and XWayland takes
# clients.
xsession_wayland_display() {
  local n w auth
  n=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$XSESSION_DIR/wayland.log" | head -n 1)
  w=$(sed -n "s/.*Using Wayland display name '\([^']*\)'.*/\1/p" "$XSESSION_DIR/wayland.log" | head -n 1)
  auth=$(find "$XSESSION_DIR/runtime" -maxdepth 1 -name '.mutter-Xwaylandauth.*' 2>/dev/null | head -n 1)
  [ -n "$n" ] && [ -n "$w" ] && [ -n "$auth" ] || return 1
  DISPLAY=$n WAYLAND_DISPLAY=$w XAUTHORITY=$auth
  DISPLAY=$n XAUTHORITY=$auth xprop -root _NET_SUPPORTED >/dev/null 2>&1
}

# The image of one window, with the alpha of its pixels when it is a 32-bit window (ImageMagick's
# import drops it: such a window is read with xwd and its BGRA pixels taken as they are).
xsession_window_image() {  # WID FILE.png
  local w h depth info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  read -r w h depth < <(awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } /^  Depth:/ { d = $2 } END { print w, h, d }' <<<"$info")
  [ "$depth" = 32 ] || { import -window "$1" "$2" 2>/dev/null; return; }
  xwd -silent -id "$1" 2>/dev/null | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
header = struct.unpack(">25I", data[:100])
size, width, height, bpl, ncolors = header[0], header[4], header[5], header[12], header[19]
pixels = data[size + 12 * ncolors:]
sys.stdout.buffer.write(b"".join(pixels[r * bpl:r * bpl + 4 * width] for r in range(height)))
' >"$2.bgra" && convert -size "${w}x$h" -depth 8 "bgra:$2.bgra" "$2" 2>/dev/null
  local status=$?
  rm -f "$2.bgra"
  return $status
}

# The screen of a Wayland session as its X clients see it: the viewable top-level windows of
# XWayland pasted in their stacking order (bottom first) on the black of an empty screen, each
# with the alpha of its pixels, as the compositor blends them.
xsession_wayland_screenshot() {  # FILE.png
  local size ids id args=() i=0 x y info
  size=$(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }')
  ids=$(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }' | tac)
  for id in $ids; do
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    read -r x y < <(awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }' <<<"$info")
    xsession_window_image "$id" "$XSESSION_DIR/shot-$i.png" || continue
    args+=("$XSESSION_DIR/shot-$i.png" -geometry "+$x+$y" -composite)
    i=$((i + 1))
  done
  convert -size "$size" xc:black "${args[@]}" "$1"
  rm -f "$XSESSION_DIR"/shot-*
}
# ---- end of the desktops' block

# True while PID is a running descendant of this shell (or of the subshell that asks): a child,
# or a process a child started (xfwm4 inside its D-Bus session). The shell reaps a child as soon
# as it ends, and the kernel may then give its number to any new process on the machine (another
# test's program, say): a process is only signalled while this holds.
xsession_own() {
  local pid=$1 stat state parent level
  for level in 1 2 3 4; do
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    state=${stat%% *} parent=$(cut -d ' ' -f 2 <<<"$stat")
    [ "$level" != 1 ] || [ "$state" != Z ] || return 1
    [ "$parent" != "$$" ] && [ "$parent" != "$BASHPID" ] || return 0
    [ "$parent" -gt 1 ] 2>/dev/null || return 1
    pid=$parent
  done
  return 1
}
xsession_not_own() { ! xsession_own "$1"; }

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
xsession_end_dbus_session() {  # PID SECONDS [CONFIG_FOLDER]
  if ! xsession_wait "$2" xsession_gone "$1"; then
    echo "the D-Bus session (process $1) did not end within $2 s of its program's end: killed it, its program and its bus daemon" >&2
    pkill -KILL -P "$1" 2>/dev/null || true
    kill "$1" 2>/dev/null || true
  fi
  wait "$1" 2>/dev/null || true
  # A service the bus started (xfconfd) is no child of the session: it ends a moment after the
  # bus and writes its files into CONFIG_FOLDER (the session's XDG_CONFIG_HOME) as it goes, so it
  # is waited for before that folder is removed or used again, and ended if it stays.
  local config=${3:-} pid
  [ -n "$config" ] || return 0
  if ! xsession_wait 5 xsession_no_bus_services "$config"; then
    for pid in $(xsession_bus_services "$config"); do
      echo "$(cat "/proc/$pid/comm" 2>/dev/null) (process $pid), started by the D-Bus session, outlived it: ended" >&2
      kill "$pid" 2>/dev/null || true
    done
    xsession_wait 5 xsession_no_bus_services "$config" ||
      xsession_bus_services "$config" | xargs -r kill -KILL 2>/dev/null || true
  fi
}

# The processes whose XDG_CONFIG_HOME is CONFIG_FOLDER: a D-Bus session started with it, its bus
# daemon and the services that daemon started.
xsession_bus_services() {  # CONFIG_FOLDER
  local p
  for p in /proc/[0-9]*; do
    grep -qzxF "XDG_CONFIG_HOME=$1" "$p/environ" 2>/dev/null && echo "${p#/proc/}"
  done
  return 0
}
xsession_no_bus_services() { [ -z "$(xsession_bus_services "$1")" ]; }

# Like xsession_wait, but gives up at once when process PID has ended: a program that was to come
# up and died is not waited for.
xsession_wait_up() {  # PID SECONDS COMMAND...
  local pid=$1 deadline=$(( $(date +%s%N) + $2 * 1000000000 ))
  shift 2
  while :; do
    "$@" && return 0
    if [ -z "$pid" ] || xsession_gone "$pid"; then
      "$@"
      return
    fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# What the session was to start did not come up: says so with the program's log, stops what was
# started and ends the script.
xsession_fail() {  # MESSAGE LOG...
  local log
  echo "$1" >&2
  shift
  for log in "$@"; do
    echo "---- $(basename "$log"):" >&2
    cat "$log" >&2 2>/dev/null || echo "(no log)" >&2
    echo "----" >&2
  done
  xsession_stop
  exit 1
}

# Ends one process of the session. One that does not end within SECONDS of SIGTERM (an X server
# that resets as its last client leaves, a window manager that hangs in its exit) is killed, and
# a line says so.
xsession_end() {  # NAME PID [SECONDS]
  local name=$1 pid=$2 seconds=${3:-10} program
  [ -n "$pid" ] || return 0
  # One that ended before is only waited for: its number may be another process's by now.
  if ! xsession_own "$pid"; then
    wait "$pid" 2>/dev/null || true
    return 0
  fi
  program=$(cat "/proc/$pid/comm" 2>/dev/null || true)
  kill "$pid" 2>/dev/null || true
  if ! xsession_wait "$seconds" xsession_not_own "$pid"; then
    echo "$name ($program, process $pid) did not end within $seconds s of SIGTERM: killed" >&2
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

xsession_stop() {
  # Only what xsession_start started is stopped and waited for; other children of the caller are
  # the caller's business.
  xsession_end "the tray host" "${XSESSION_TRAY:-}"
  xsession_end "the desktop window" "${XSESSION_DESKTOP:-}"
  xsession_end "the panel" "${XSESSION_PANEL:-}"
  xsession_end "the D-Bus session bus" "${XSESSION_BUS:-}"
  xsession_end "the compositor" "${XSESSION_CM:-}"
  xsession_end "the window manager" "${XSESSION_WM:-}"
  # A window manager in a D-Bus session (xfwm4, mutter, kwin) is no child of this shell: its
  # session ends its bus once it has gone, and is waited for.
  [ -z "${XSESSION_DBUS:-}" ] || xsession_end_dbus_session "$XSESSION_DBUS" 10 "$XSESSION_DIR/config"
  xsession_end "the X server" "${XSESSION_XVFB:-}"
  local reports=()
  if [ -n "${XSESSION_DIR:-}" ] && [ -d "$XSESSION_DIR" ]; then
    # The desktops' compositor logs go with the session: a test's artifacts keep them (an X
    # server that went away is told of there only).
    local desktop
    for desktop in mutter kwin wayland; do
      [ -s "$XSESSION_DIR/$desktop.log" ] && [ -n "${ARTIFACTS:-}" ] && [ -d "$ARTIFACTS" ] &&
        cp "$XSESSION_DIR/$desktop.log" "$ARTIFACTS/$(basename "$0" .sh)-$desktop.log" 2>/dev/null || true
    done
    # A log that only lists the suppressions used is no report.
    local log
    for log in "$XSESSION_DIR"/sanitizer.*; do
      [ -f "$log" ] && grep -q 'ERROR: \|runtime error' "$log" && reports+=("$log")
    done
    [ ${#reports[@]} = 0 ] || { echo "sanitizer reports of the programs on this display:" >&2; cat "${reports[@]}" >&2; }
    rm -rf "$XSESSION_DIR"
  fi
  XSESSION_TRAY= XSESSION_DESKTOP= XSESSION_CM= XSESSION_WM= XSESSION_DBUS= XSESSION_XVFB= XSESSION_PANEL= XSESSION_BUS= XSESSION_WAYLAND=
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
  [ -z "${XSESSION_WAYLAND:-}" ] || { xsession_wayland_screenshot "$1"; return; }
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
  # A sanitized program may take a while for its leak check at the end.
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    xsession_end "a process of the test" "$pid" 30
  done
}

# ---- Panels with a notification area that come while the program runs ---------------------
# A test starts the program first and a panel later, as a login session's autostart often does,
# then ends and restarts the panel. Each panel runs on the session's display and on a D-Bus
# session of the test's own, which the program joins (DBUS_SESSION_BUS_ADDRESS).
#   xsession_start_bus                  a session bus with a configuration folder of its own
#                                       (XDG_CONFIG_HOME, for the services it starts: xfconfd);
#                                       exports DBUS_SESSION_BUS_ADDRESS, sets XSESSION_BUS_CONFIG
#   xsession_start_<host>               trayer, lxpanel (XEmbed) or xfce4_panel (XEmbed and a
#                                       StatusNotifier watcher and host): starts it and waits until
#                                       it offers its notification area; sets XSESSION_PANEL
#                                       and XSESSION_PANEL_CLASS (the class of its windows)
#   xsession_stop_panel                 ends that panel and waits until its area has gone
#   xsession_tray_owned                 true while a window owns _NET_SYSTEM_TRAY_S0
#   xsession_sn_items                   prints the items registered with the StatusNotifier watcher
#   xsession_sn_host                    true while a StatusNotifier host is registered with it
# xsession_stop ends the panel and the bus with the rest.

xsession_tray_owned() {
  "${TESSALY_XSELECTION:?the selection probe (tools/) is needed}" _NET_SYSTEM_TRAY_S0 >/dev/null 2>&1
}

xsession_start_bus() {
  programs_need dbus-daemon gdbus
  XSESSION_BUS_CONFIG="$XSESSION_DIR/bus-config"
  mkdir -p "$XSESSION_BUS_CONFIG" "$XSESSION_DIR/bus-cache"
  # The daemon prints its address once it listens; the services it starts inherit this
  # environment, so xfconfd keeps its settings in the session's folder.
  XDG_CONFIG_HOME="$XSESSION_BUS_CONFIG" XDG_CACHE_HOME="$XSESSION_DIR/bus-cache" \
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$XSESSION_DIR/bus" \
    --print-address=3 3>"$XSESSION_DIR/bus.address" >"$XSESSION_DIR/bus.log" 2>&1 &
  XSESSION_BUS=$!
  xsession_wait_up "$XSESSION_BUS" 20 test -s "$XSESSION_DIR/bus.address" ||
    xsession_fail "the D-Bus session bus (dbus-daemon) did not start" "$XSESSION_DIR/bus.log"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$XSESSION_DIR/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# The items the StatusNotifier watcher holds, one a line (none: no watcher, or no item).
xsession_sn_items() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems \
    2>/dev/null | grep -o "'[^']*'" | tr -d "'"
}

xsession_sn_host() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered \
    2>/dev/null | grep -q true
}

xsession_start_trayer() {
  programs_need trayer
  XSESSION_PANEL_NAME=trayer XSESSION_PANEL_CLASS=trayer
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 \
    --transparent false --SetDockType true --expand false >>"$XSESSION_DIR/panel.log" 2>&1 &
  XSESSION_PANEL=$!
  xsession_wait_up "$XSESSION_PANEL" 20 xsession_tray_owned ||
    xsession_fail "trayer did not take the notification area" "$XSESSION_DIR/panel.log"
}

xsession_start_lxpanel() {
  programs_need lxpanel
  XSESSION_PANEL_NAME=lxpanel XSESSION_PANEL_CLASS=lxpanel
  # A profile of the test's own: one panel at the bottom right with the notification area only.
  local profile="$XSESSION_DIR/panel-config/lxpanel/tessaly"
  mkdir -p "$profile/panels"
  printf '[Command]\nFileManager=true\nTerminal=true\nLogout=true\n' >"$profile/config"
  cat >"$profile/panels/panel" <<'CONF'
Global {
  edge=bottom
  align=right
  margin=0
  widthtype=pixel
  width=120
  height=24
  transparent=0
  background=0
  autohide=0
  setdocktype=1
  setpartialstrut=1
}
Plugin {
  type=tray
}
CONF
  XDG_CONFIG_HOME="$XSESSION_DIR/panel-config" lxpanel --profile tessaly >>"$XSESSION_DIR/panel.log" 2>&1 &
  XSESSION_PANEL=$!
  xsession_wait_up "$XSESSION_PANEL" 20 xsession_tray_owned ||
    xsession_fail "lxpanel did not take the notification area" "$XSESSION_DIR/panel.log"
}

xsession_start_xfce4_panel() {
  programs_need xfce4-panel
  XSESSION_PANEL_NAME=xfce4-panel XSESSION_PANEL_CLASS=xfce4-panel
  # Its configuration comes from xfconfd, which the session bus starts with the bus's folder: one
  # panel at the bottom, 20 % of the screen wide, holding the notification area only.
  local xml="$XSESSION_BUS_CONFIG/xfce4/xfconf/xfce-perchannel-xml"
  mkdir -p "$xml"
  cat >"$xml/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="20"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
  NO_AT_BRIDGE=1 XDG_CONFIG_HOME="$XSESSION_BUS_CONFIG" xfce4-panel --disable-wm-check >>"$XSESSION_DIR/panel.log" 2>&1 &
  XSESSION_PANEL=$!
  xsession_wait_up "$XSESSION_PANEL" 30 xsession_tray_owned ||
    xsession_fail "xfce4-panel did not take the notification area" "$XSESSION_DIR/panel.log"
  xsession_wait_up "$XSESSION_PANEL" 30 xsession_sn_host ||
    xsession_fail "xfce4-panel registered no StatusNotifier host" "$XSESSION_DIR/panel.log"
}

xsession_stop_panel() {
  [ -n "${XSESSION_PANEL:-}" ] || return 0
  xsession_end "$XSESSION_PANEL_NAME" "$XSESSION_PANEL"
  XSESSION_PANEL=
  xsession_wait 20 eval '! xsession_tray_owned' ||
    xsession_fail "the notification area stayed after $XSESSION_PANEL_NAME ended" "$XSESSION_DIR/panel.log"
}
