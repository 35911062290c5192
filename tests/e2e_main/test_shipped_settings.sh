#!/usr/bin/env bash
# The first start with the settings file the build puts beside the program: the window is
# opaque enough to read (its opacity property says the shipped 240 of 255), and on a screenshot
# the clock line and both month titles stand out from what lies behind them by at least 4.5:1,
# and the clock line is drawn smoothed, as its font record asks.
# Starting does not touch the file. The screenshot is left as first-start.png.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
source "$(dirname "$0")/screen_contrast.sh"
main_setup "$1" "$2"

shipped="$(dirname "$E2E_BIN")/tessaly.ini"
cmp -s "$shipped" "$main_here/res/tessaly.ini" || { echo "the build put no default settings beside the program" >&2; exit 1; }
main_prog_dir
cp "$shipped" "$PROG_DIR/tessaly.ini"
main_launch

# 240 of 255 as the window manager's 32-bit opacity.
xsession_wait 10 bash -c "xprop -id $MAIN_WID _NET_WM_WINDOW_OPACITY | grep -q '= 4042322160$'" ||
  { echo "opacity: $(xprop -id "$MAIN_WID" _NET_WM_WINDOW_OPACITY)" >&2; exit 1; }

# An area inside a control given in dialog units, two pixels in from its edges.
du_area() {  # UX UY UW UH: sets AX AY AW AH
  main_du_point "$1" "$2"; AX=$((PX + 2)) AY=$((PY + 2))
  main_du_point "$(($1 + $3))" "$(($2 + $4))"; AW=$((PX - 2 - AX)) AH=$((PY - 2 - AY))
}
shot="$ARTIFACTS/first-start.png"
# Polled: the window may still be drawing its first frame.
clock_ok() {
  xsession_screenshot "$shot"
  du_area 2 2 173 8
  read -r ratio back text < <(screen_contrast "$shot" $AX $AY $AW $AH)
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }'
}
xsession_wait 10 clock_ok || { echo "clock line: contrast $ratio of $text on $back (see $shot)" >&2; exit 1; }
echo "clock line: $ratio:1 ($text on $back)"
# Its font record asks for smoothing (QUALITY=5): the glyphs' edges blend into the background,
# so the line holds many shades, where unsmoothed text would hold two colours.
du_area 2 2 173 8
shades=$(convert "$shot" -crop "${AW}x${AH}+$AX+$AY" +repage -format '%k' info:)
[ "$shades" -ge 16 ] || { echo "clock line: $shades colours, the text is not smoothed (see $shot)" >&2; exit 1; }
echo "clock line: $shades colours, smoothed"
for title in "2 57 48 12" "91 57 48 12"; do
  du_area $title
  read -r ratio back text < <(screen_contrast "$shot" $AX $AY $AW $AH)
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' ||
    { echo "month title at $title: contrast $ratio of $text on $back (see $shot)" >&2; exit 1; }
  echo "month title at $title: $ratio:1 ($text on $back)"
done
cmp -s "$PROG_DIR/tessaly.ini" "$shipped" || { echo "starting changed the settings file" >&2; exit 1; }
echo "first start with the shipped settings reads well"
