#!/usr/bin/env bash
# Builds Tessaly and runs it. On a desktop it runs on the current display; without a display it
# starts a private virtual display with a window manager and a tray host, runs the gadget there,
# saves a screenshot and says where.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
# The whole list: the build directory is shared with scripts/test.sh, so it is configured the
# way the tests need it (switching the tests off here would switch them off there too). Only the
# program itself is built.
bash scripts/deps.sh
build=${TESSALY_BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$here/$build" ;; esac
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target tessaly tessaly_holidays tessaly_default_settings
exe="$build/bin/tessaly"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # Window placement, staying on top and shaped windows need X11: on Wayland run under XWayland.
  exec env QT_QPA_PLATFORM=xcb "$exe" "$@"
fi

source "$here/scripts/xsession.sh"
xsession_start
pid=
stop() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  xsession_stop
}
trap stop EXIT
"$exe" "$@" &
pid=$!
xsession_wait_window "$pid" 30 > /dev/null || { echo "the gadget did not map a window" >&2; exit 1; }
sleep 1.5
shot="$build/screenshot.png"
xsession_screenshot "$shot"
echo "Tessaly is running on the virtual display $DISPLAY (pid $pid)."
echo "Screenshot: $shot"
echo "Press Ctrl+C to stop."
wait "$pid"
