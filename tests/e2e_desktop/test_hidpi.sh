#!/usr/bin/env bash
# At a scale factor of 2 the main window is exactly twice its size at 1, its bitmaps are the 1x
# pixels as sharp 2 x 2 squares in the same places, and its text is drawn at the finer resolution
# in twice the size, not blown up. Saves both screenshots (hidpi-1x.png, hidpi-2x.png) into the
# artifacts directory for a person to compare; with a transparent background the 2x window keeps
# all of its finer text.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/desktop_lib.sh"
programs_need compare identify
e2e_pin_today
desktop_setup "$1" "$2"

read -r year month day <<< "$E2E_TODAY"
today=$(printf '%04d%02d%02d' "$year" "$month" "$day")

# A rectangle of the main window given in dialog units (the template is 177 x 211), in 1x pixels
# of a window W x H at scale 1, shrunk by INSET pixels on every side; printed as "X Y W H".
du_rect() {  # W H UX UY UW UH INSET
  awk -v W="$1" -v H="$2" -v x="$3" -v y="$4" -v w="$5" -v h="$6" -v i="$7" 'BEGIN {
    x0 = int(x * W / 177) + i; y0 = int(y * H / 211) + i
    x1 = int((x + w) * W / 177) - i; y1 = int((y + h) * H / 211) - i
    printf "%d %d %d %d\n", x0, y0, x1 - x0, y1 - y0 }'
}

crop() {  # PNG X Y W H SCALE OUT
  convert "$1" -crop "$(($4 * $6))x$(($5 * $6))+$(($2 * $6))+$(($3 * $6))" +repage "$7"
}

colours() { convert "$1" -format %k info:; }

# True once the note picture of today's note (the star) is drawn: the first clock tick fills it.
note_picture_drawn() {  # SCALE
  desktop_window_shot "$MAIN_WID" "$WORK/probe.png" || return 1
  crop "$WORK/probe.png" $note_rect "$1" "$WORK/probe-note.png"
  [ "$(colours "$WORK/probe-note.png")" -gt 2 ]
}

declare -A width height
for scale in 1 2; do
  dir="$WORK/scale$scale"
  desktop_prog_dir "$dir"
  mkdir "$dir/data"
  # Today's note with the star icon, so that the note picture shows a bitmap with detail.
  printf 'HiDPI,65280,1,140' > "$dir/data/$today.dat"
  desktop_launch "$dir" QT_SCALE_FACTOR=$scale
  xsession_geometry "$MAIN_WID"
  width[$scale]=$GW height[$scale]=$GH
  if [ "$scale" = 1 ]; then
    # Picture 1022 (the note's icon) and the checker glyph beside the opacity slider (1031).
    note_rect=$(du_rect "$GW" "$GH" 2 13 21 24 2)
    glyph_rect=$(du_rect "$GW" "$GH" 2 200 7 9 1)
    clock_rect=$(du_rect "$GW" "$GH" 2 2 173 8 0)
    title_rect=$(du_rect "$GW" "$GH" 2 57 48 12 1)
  fi
  xsession_wait 15 note_picture_drawn "$scale" || { echo "today's note picture was not drawn at scale $scale" >&2; exit 1; }
  desktop_window_shot "$MAIN_WID" "$ARTIFACTS/hidpi-${scale}x.png"
  desktop_stop_program
done

echo "1x: ${width[1]} x ${height[1]}, 2x: ${width[2]} x ${height[2]}"
[ "${width[2]}" = $((2 * width[1])) ] && [ "${height[2]}" = $((2 * height[1])) ] ||
  { echo "the 2x window is ${width[2]} x ${height[2]}, not twice ${width[1]} x ${height[1]}" >&2; exit 1; }

one="$ARTIFACTS/hidpi-1x.png" two="$ARTIFACTS/hidpi-2x.png"

# Bitmaps: the 2x pixels are the 1x pixels doubled, nothing smoothed or shifted.
for name in note glyph; do
  rect_var=${name}_rect
  crop "$one" ${!rect_var} 1 "$WORK/$name-1x.png"
  convert "$WORK/$name-1x.png" -sample 200% "$WORK/$name-1x-doubled.png"
  crop "$two" ${!rect_var} 2 "$WORK/$name-2x.png"
  diff=$(compare -metric AE "$WORK/$name-1x-doubled.png" "$WORK/$name-2x.png" null: 2>&1 || true)
  [ "$diff" = 0 ] || { echo "the $name bitmap at 2x differs from its 1x pixels doubled in $diff pixels" >&2; exit 1; }
done

# Text: drawn at 2x resolution, so it has detail no doubled 1x pixel could give.
crop "$two" $clock_rect 2 "$WORK/clock-2x.png"
convert "$WORK/clock-2x.png" -sample 50% -sample 200% "$WORK/clock-2x-coarse.png"
fine=$(compare -metric AE "$WORK/clock-2x.png" "$WORK/clock-2x-coarse.png" null: 2>&1 || true)
[ "$(colours "$WORK/clock-2x.png")" -gt 1 ] || { echo "the 2x clock line is blank" >&2; exit 1; }
[ "${fine%%.*}" -gt 100 ] || { echo "the 2x clock line looks like 1x text blown up ($fine finer pixels)" >&2; exit 1; }

# Fonts keep their proportions: the month title's text is twice as wide and high.
text_box() { convert "$1" -fuzz 20% -trim -format '%w %h\n' info:; }
crop "$one" $title_rect 1 "$WORK/title-1x.png"
crop "$two" $title_rect 2 "$WORK/title-2x.png"
read -r w1 h1 < <(text_box "$WORK/title-1x.png")
read -r w2 h2 < <(text_box "$WORK/title-2x.png")
echo "month title text: $w1 x $h1 at 1x, $w2 x $h2 at 2x"
for pair in "$w1 $w2" "$h1 $h2"; do
  read -r a b <<<"$pair"
  [ $((b - 2 * a)) -ge -3 ] && [ $((b - 2 * a)) -le 3 ] ||
    { echo "the month title is $w2 x $h2 at 2x, not about twice $w1 x $h1" >&2; exit 1; }
done

# With the background transparent the window's shape cuts away the background colour. At 2x the
# shape must keep every pixel of the finer text: the first month's weekday numbers keep about four
# times as many pixels as at 1x; and it must cut away every pixel of the background colour, also
# the screen pixels beside the text that half a logical pixel would leave as a rim. (The display's
# own background is black.)
colour_pixels() {  # PNG COLOUR
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]\n' info:
}
shape_applied() {  # SCALE: most of the month page shows the display's black through the window
  desktop_window_shot "$MAIN_WID" "$WORK/probe.png" || return 1
  crop "$WORK/probe.png" $page_rect "$1" "$WORK/probe-page.png"
  local black area
  black=$(colour_pixels "$WORK/probe-page.png" 'rgb(0,0,0)')
  area=$(identify -format '%[fx:w*h]' "$WORK/probe-page.png")
  [ $((2 * black)) -gt "$area" ]
}
page_rect=$(du_rect "${width[1]}" "${height[1]}" 2 86 84 89 0)
weekday='rgb(64,128,255)'  # the default colour of weekday numbers
back='rgb(20,10,64)'       # the default background colour
declare -A weekday_pixels back_pixels
for scale in 1 2; do
  dir="$WORK/keyed$scale"
  desktop_prog_dir "$dir"
  printf '[DISP]\r\nBACKTRPRCY=1\r\n' > "$dir/tessaly.ini"
  desktop_launch "$dir" QT_SCALE_FACTOR=$scale
  xsession_wait 15 shape_applied "$scale" || { echo "the transparent background was not cut away at scale $scale" >&2; exit 1; }
  desktop_window_shot "$MAIN_WID" "$ARTIFACTS/hidpi-transparent-${scale}x.png"
  crop "$ARTIFACTS/hidpi-transparent-${scale}x.png" $page_rect "$scale" "$WORK/page-$scale.png"
  weekday_pixels[$scale]=$(colour_pixels "$WORK/page-$scale.png" "$weekday")
  # A rim beside the text stays; a shot taken while the screen is being updated may not show the
  # window as it settles, so the count is taken again until it is zero or the time is up (the
  # frames in between are test_color_key_steady's concern).
  back_gone() {
    desktop_window_shot "$MAIN_WID" "$WORK/back.png" || return 1
    back_pixels[$scale]=$(colour_pixels "$WORK/back.png" "$back")
    [ "${back_pixels[$scale]}" = 0 ]
  }
  xsession_wait 10 back_gone || cp "$WORK/back.png" "$ARTIFACTS/hidpi-transparent-${scale}x.png"
  desktop_stop_program
done
echo "weekday number pixels with a transparent background: ${weekday_pixels[1]} at 1x, ${weekday_pixels[2]} at 2x"
[ "${weekday_pixels[1]}" -gt 50 ] || { echo "no weekday numbers at 1x with a transparent background" >&2; exit 1; }
[ $((2 * weekday_pixels[2])) -ge $((7 * weekday_pixels[1])) ] ||
  { echo "the transparent 2x window cuts away parts of its text (see $ARTIFACTS/hidpi-transparent-2x.png)" >&2; exit 1; }
echo "background colour pixels left with a transparent background: ${back_pixels[1]} at 1x, ${back_pixels[2]} at 2x"
for scale in 1 2; do
  [ "${back_pixels[$scale]}" = 0 ] ||
    { echo "the transparent ${scale}x window still shows its background colour (see $ARTIFACTS/hidpi-transparent-${scale}x.png)" >&2; exit 1; }
done
echo "2x window twice the size, bitmaps doubled pixel for pixel, text at full resolution (see $one, $two)"
