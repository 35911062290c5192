#!/usr/bin/env bash
# A stored DISP/SIZE far beyond the ▲ ▽ steps (50) opens the window at the largest size that fits
# the work area, with ▽ on the screen; a real click on ▽ makes it smaller. The settings file
# keeps the stored value (nothing is saved).
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2" 1280x800

ini=$'[DISP]\r\nSIZE=50\r\n'
main_prog_dir "$ini"
main_launch
# At scale 1.0 the window is 266 x 316; 800 / 316 is the largest scale whose window fits.
fits() { xsession_geometry "$MAIN_WID" && [ "$GW" -le 1280 ] && [ "$GH" -le 800 ] && [ "$GH" -ge 790 ] &&
  [ "$GX" -ge 0 ] && [ "$GY" -ge 0 ] && [ $((GX + GW)) -le 1280 ] && [ $((GY + GH)) -le 800 ]; }
xsession_wait 10 fits || { echo "SIZE=50: window ${GW}x${GH}+$GX+$GY on a 1280 x 800 screen" >&2; exit 1; }
big_h=$GH
xsession_screenshot "$ARTIFACTS/huge-size.png"

# ▽ (1023) covers (74, 186)-(86, 197) in dialog units: a real click at its centre.
main_du_point 80 191
xdotool mousemove "$PX" "$PY" click 1
smaller() { xsession_geometry "$MAIN_WID" && [ "$GH" -lt "$big_h" ]; }
xsession_wait 10 smaller || { echo "▽ at ($PX, $PY) left the window at ${GW}x${GH}" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/huge-size-smaller.png"
printf '%s' "$ini" | cmp -s - "$PROG_DIR/tessaly.ini" || { echo "the settings file changed" >&2; exit 1; }
echo "SIZE=50 opened at ${big_h} px high on an 800 px screen; ▽ made it ${GH} px"
