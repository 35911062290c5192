#!/usr/bin/env bash
# Builds Tessaly and runs it. On a desktop it runs on the current display; without a display it
# starts a private virtual display with a window manager and a tray host, runs the gadget there,
# saves a screenshot and says where.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/deps.sh --run-only
build=${TESSALY_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_TESTS=OFF -DTESSALY_BENCH=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" --target tessaly tessaly_holidays
exe="$build/bin/tessaly"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # Window placement, staying on top and shaped windows need X11: on Wayland run under XWayland.
  exec env QT_QPA_PLATFORM=xcb "$exe" "$@"
fi

source "$here/scripts/xsession.sh"
xsession_start
trap xsession_stop EXIT
"$exe" "$@" &
pid=$!
xsession_wait_window "$pid" 15 || { echo "the gadget did not map a window" >&2; exit 1; }
sleep 1.5
shot="$here/$build/screenshot.png"
xsession_screenshot "$shot"
echo "Tessaly is running on the virtual display $DISPLAY (pid $pid)."
echo "Screenshot: $shot"
echo "Press Ctrl+C to stop."
wait "$pid"
