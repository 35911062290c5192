#!/usr/bin/env bash
# Builds Tessaly and runs it. On a desktop it runs on the current display; without a display it
# starts a private virtual display with a window manager and a tray host, runs the gadget there,
# saves a screenshot and says where. However it ends (Ctrl+C, SIGTERM, SIGHUP, the gadget's own
# exit), it stops everything it started and removes its temporary folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

# Only what the gadget needs: the run-time packages, a release build without the tests and
# benchmarks, in a build directory of its own (the install recipe of the README uses it too).
headless=1
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  headless=0
fi
if [ "$headless" = 1 ]; then
  bash scripts/deps.sh --run-only --virtual-display
else
  bash scripts/deps.sh --run-only
fi
build=${TESSALY_BUILD_DIR:-build-release}
case "$build" in /*) ;; *) build="$here/$build" ;; esac
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF -DTESSALY_BENCH=OFF \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"
exe="$build/bin/tessaly"

if [ "$headless" = 0 ]; then
  # Window placement, staying on top and shaped windows need X11: on Wayland run under XWayland.
  exec env QT_QPA_PLATFORM=xcb "$exe" "$@"
fi

source "$here/scripts/xsession.sh"
pid=
# True while the process runs; a child that has ended but is not yet reaped (as in a trap, where
# the shell reaps later) does not count.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  # A child that ended was reaped, and its number may be another process's by now: only this
  # script's own children count.
  [ "${stat%% *}" != Z ] && [ "$(cut -d ' ' -f 2 <<<"$stat")" = "$$" ]
}
# Ends one process this script started: SIGTERM, then SIGKILL if it has not ended within five
# seconds (an X server that receives SIGTERM while it resets after SIGHUP may never end). It is
# not waited for: inside a trap the shell may have reaped it already without knowing, and would
# then wait for ever; what has ended is reaped when the script exits.
end_process() {
  local i
  [ -n "$1" ] || return 0
  running "$1" || return 0
  kill "$1" 2>/dev/null
  for i in $(seq 1 100); do
    running "$1" || return 0
    sleep 0.05
  done
  kill -KILL "$1" 2>/dev/null
}
# Ends the gadget, then the virtual display, and removes its folder. Runs once, from the exit
# trap, whatever made the script end; no step may stop the ones after it.
stop() {
  trap - EXIT INT TERM HUP
  set +e
  end_process "$pid"
  end_process "${XSESSION_TRAY:-}"
  end_process "${XSESSION_WM:-}"
  end_process "${XSESSION_XVFB:-}"
  XSESSION_TRAY= XSESSION_WM= XSESSION_XVFB=
  xsession_stop
}
trap stop EXIT
# A signal ends the script with the status a shell gives a command that signal ended; the exit
# trap then cleans up.
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
xsession_start
# The virtual display has no session bus. Without an address the D-Bus library would start one
# of its own for the display (autolaunch), which outlives the display by seconds; an address where
# no bus listens keeps it from doing so.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XSESSION_DIR/no-session-bus"
"$exe" "$@" &
pid=$!
xsession_wait_window "$pid" 30 > /dev/null || { echo "the gadget did not map a window" >&2; exit 1; }
sleep 1.5
shot="$build/screenshot.png"
xsession_screenshot "$shot"
echo "Tessaly is running on the virtual display $DISPLAY (pid $pid)."
echo "Screenshot: $shot"
echo "Press Ctrl+C to stop."
status=0
wait "$pid" || status=$?
pid=
exit "$status"
