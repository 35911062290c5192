#!/usr/bin/env bash
# With the transparent background (the colour key) every glyph is drawn in exactly its own
# colours, ▲ ▽ included: smoothed edges would leave pixels of neither the text nor the key round
# the glyphs, seen as a dark fringe on a light window below. Over a grey window, the ▲ ▽
# buttons show nothing but that grey and the few colours of their captions (black, white or the
# disabled grey, none of them the window's), at DISP/SIZE 1 and 2 and at a display scale of 2.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../e2e_main/main_lib.sh"
main_setup "$1" "$2"
# A grey window under the gadget (which stays on top): a compositor paints no root background.
display -geometry +0+0 -size 900x760 'xc:#808080' 2>"$ARTIFACTS/color-key-glyphs-display.log" &
E2E_PIDS+=("$!")
grey_shown() { xsession_screenshot "$ARTIFACTS/color-key-glyphs-under.png" &&
  [ "$(main_pixel "$ARTIFACTS/color-key-glyphs-under.png" 400 400)" = "128 128 128" ]; }
xsession_wait 60 grey_shown || { echo "the grey window did not show" >&2; exit 1; }
report=$ARTIFACTS/color-key-glyphs.txt
: > "$report"

# The colours inside a rectangle of a screenshot, one "R,G,B" a line.
colours_in() {  # PNG L T R B
  convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -unique-colors -depth 8 txt:- |
    sed -n 's/^[0-9]*,[0-9]*: (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'
}

failed=0
for case in "1.0 1" "2.0 1" "1.0 2"; do
  read -r size factor <<<"$case"
  name="size-$size-scale-$factor"
  main_prog_dir $'[DISP]\r\nX=40\r\nY=40\r\nFOREGROUND=1\r\nBACKTRPRCY=1\r\nSIZE='"$size"$'\r\n'
  export QT_SCALE_FACTOR=$factor
  main_launch
  unset QT_SCALE_FACTOR
  # Keyed out, the background shows the grey window; the pointer stays away from the buttons.
  xdotool mousemove 1200 700
  xsession_geometry "$MAIN_WID"
  bx=$((GX + 3)) by=$((GY + GH * 130 / 211))
  keyed() { xsession_screenshot "$ARTIFACTS/$name.png" && [ "$(main_pixel "$ARTIFACTS/$name.png" "$bx" "$by")" = "128 128 128" ]; }
  xsession_wait 15 keyed || { echo "$name: the background does not show the grey window below" >&2; exit 1; }
  # ▲ (1021) at (61, 186, 12 x 11) and ▽ (1023) at (74, 186, 12 x 11) in dialog units.
  for button in "▲ 61" "▽ 74"; do
    read -r glyph ux <<<"$button"
    l=$((GX + ux * GW / 177)) t=$((GY + 186 * GH / 211)) r=$((GX + (ux + 12) * GW / 177)) b=$((GY + 197 * GH / 211))
    colours=$(colours_in "$ARTIFACTS/$name.png" "$l" "$t" "$r" "$b")
    n=$(grep -c . <<<"$colours")
    printf '%s %s (%d,%d)-(%d,%d): %d colours: %s\n' "$name" "$glyph" "$l" "$t" "$r" "$b" "$n" "$(tr '\n' ' ' <<<"$colours")" >> "$report"
    grep -qx '128,128,128' <<<"$colours" && [ "$n" -ge 2 ] ||
      { echo "$name: $glyph is not drawn over the see-through background" >&2; failed=1; }
    # The window's grey, the caption's colour, and for a disabled caption its highlight and shadow.
    [ "$n" -le 3 ] || { echo "$name: $glyph shows $n colours, a smoothed edge: $(tr '\n' ' ' <<<"$colours")" >&2; failed=1; }
  done
  main_stop_program
done
cat "$report"
[ "$failed" = 0 ] || exit 1
echo "▲ ▽ are drawn in their own colours only over the colour key"
