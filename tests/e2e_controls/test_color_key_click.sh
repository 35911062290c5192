#!/usr/bin/env bash
# The colour key on a real X display: with the background transparent, a pixel of the
# background colour shows what lies below the main window and a click there goes to the window
# below, while a drawn control stays the main window's. Arguments: the tessaly binary, the
# artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../e2e_main/main_lib.sh"
main_begin "$1" "$2" $'[DISP]\nX=40\nY=40\nBACKTRPRCY=1\n' TESSALY_INSTANCE_DIR
root=$(xwininfo -root | awk '/Window id:/ {print $4}')

# The top-left corner of the client area is background (the clock line leaves it free).
xsession_geometry "$MAIN_WID"
cx=$((GX + 1)) cy=$((GY + 1))
xsession_wait 10 main_is_root_under "$cx" "$cy" || {
  xsession_screenshot "$ARTIFACTS/controls-color-key.png"
  echo "a click on the transparent background does not reach the window below" >&2
  exit 1
}
xsession_screenshot "$ARTIFACTS/controls-color-key.png"
# The root window of the virtual display is black.
pixel=$(main_pixel "$ARTIFACTS/controls-color-key.png" "$cx" "$cy")
[ "$pixel" = "0 0 0" ] || { echo "the background is not see-through ($pixel)" >&2; exit 1; }

# Under a compositor the background is painted transparent in a 32-bit window whose bounding
# shape stays whole (only its input shape lets clicks through); without one it is cut out of the
# window's shape.
info=$(xwininfo -shape -id "$MAIN_WID")
if xsession_has_compositor; then
  grep -q 'Depth: 32' <<< "$info" && grep -q 'No window shape defined' <<< "$info" ||
    { echo "under a compositor the window is not a whole 32-bit window:" >&2; echo "$info" >&2; exit 1; }
else
  grep -q 'Window shape extents' <<< "$info" || { echo "without a compositor the window has no shape" >&2; exit 1; }
fi

# The stay-on-top indicator is drawn in colour: it keeps the click.
main_du_point 15 192
under=$(main_window_under "$PX" "$PY")
[ "$under" -ne "$((root))" ] || { echo "a click on a drawn control went through the window" >&2; exit 1; }
echo "background see-through and click-through, controls keep their clicks"
