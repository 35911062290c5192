#!/usr/bin/env bash
# The transparent background switched at run time by real clicks on its toggle: on, the
# background colour shows what lies below and lets clicks through; off, it is the window's again;
# on again, see-through again. Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../e2e_main/main_lib.sh"
main_begin "$1" "$2" $'[DISP]\nX=40\nY=40\n' XDG_RUNTIME_DIR
not_root_under() { ! main_is_root_under "$1" "$2"; }
# The top-left corner of the client area is background (the clock line leaves it free).
xsession_geometry "$MAIN_WID"
cx=$((GX + 1)) cy=$((GY + 1))
xsession_wait 10 not_root_under "$cx" "$cy" || { echo "the opaque window lets clicks through" >&2; exit 1; }
main_du_point 35 192  # the transparent-background toggle
for state in on off on; do
  xdotool mousemove "$PX" "$PY" click 1
  if [ "$state" = on ]; then
    xsession_wait 10 main_is_root_under "$cx" "$cy" ||
      { echo "switched on, the background does not let clicks through" >&2; exit 1; }
    # Under a compositor the shown window is made again as a 32-bit one (a new X window, in the
    # same place) that paints its background transparent instead of cutting it out.
    if xsession_has_compositor; then
      transparent_in_place() {
        MAIN_WID=$(xsession_wait_window "$PROG_PID" 5) &&
          xwininfo -id "$MAIN_WID" | grep -q 'Depth: 32' && xsession_geometry "$MAIN_WID" &&
          [ "$GX" = $((cx - 1)) ] && [ "$GY" = $((cy - 1)) ]
      }
      xsession_wait 10 transparent_in_place ||
        { echo "switched on under a compositor, the window is no 32-bit window in its place" >&2; exit 1; }
    fi
  else
    xsession_wait 10 not_root_under "$cx" "$cy" ||
      { echo "switched off, the background still lets clicks through" >&2; exit 1; }
  fi
  # The root window of the virtual display is black; the background colour is R 20 G 10 B 64.
  # Under a compositor the screen follows the shape a little later.
  # A compositor shows the opaque window at its opacity (the slider's), over that black.
  expected="20 10 64"; [ "$state" = on ] && expected="0 0 0"
  shows_expected() {
    xsession_screenshot "$ARTIFACTS/controls-color-key-$state.png"
    pixel=$(main_pixel "$ARTIFACTS/controls-color-key-$state.png" "$cx" "$cy")
    if [ "$state" = off ] && xsession_has_compositor; then
      opacity=$(xprop -id "$MAIN_WID" _NET_WM_WINDOW_OPACITY 2>/dev/null | awk -F' = ' 'NF == 2 { print $2 / 4294967295 }')
      expected=$(awk -v o="${opacity:-1}" 'BEGIN { printf "%d %d %d", 20 * o + 0.5, 10 * o + 0.5, 64 * o + 0.5 }')
      awk -v p="$pixel" -v e="$expected" 'BEGIN { split(p, a, " "); split(e, b, " ")
        for (i = 1; i <= 3; i++) if (a[i] - b[i] > 1 || b[i] - a[i] > 1) exit 1 }'
    else
      [ "$pixel" = "$expected" ]
    fi
  }
  xsession_wait 10 shows_expected || { echo "switched $state, the background shows $pixel, not $expected" >&2; exit 1; }
done
echo "the transparent background switches on, off and on again by clicks"
