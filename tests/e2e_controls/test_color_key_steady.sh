#!/usr/bin/env bash
# With the background transparent, the background colour never shows, not even for one frame
# while the text changes: as the clock's digits change every second, pixels of the old glyphs
# turn into background and must be gone from the window the moment they are shown. Reads the
# screen as fast as the display gives it over several clock ticks, at scale 1 and 2, and looks
# for the background colour in each read; the first read that shows it is kept in the artifacts
# directory.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../e2e_desktop/desktop_lib.sh"
desktop_setup "$1" "$2"

back='rgb(20,10,64)'  # the default background colour
seconds=${TESSALY_STEADY_SECONDS:-6}

window_crop() {  # XWD OUT: the main window's pixels out of a shot of the screen
  convert "xwd:$1" -crop "${GW}x${GH}+${GX}+${GY}" +repage "$2"
}
back_pixels() {  # PNG
  convert "$1" -fill black +opaque "$back" -fill white -opaque "$back" -format '%[fx:int(mean*w*h+0.5)]\n' info:
}
# The cut-out background shows the display's black; the steady window shows no background colour.
steady() {
  xwd -root -silent -out "$WORK/probe.xwd" || return 1
  window_crop "$WORK/probe.xwd" "$WORK/probe.png"
  [ "$(back_pixels "$WORK/probe.png")" = 0 ]
}

failed=0
for scale in 1 2; do
  dir="$WORK/keyed$scale"
  desktop_prog_dir "$dir"
  # The clock line and the processor text in white, so that every change shows against the
  # display's black where the background is cut away.
  printf '[DISP]\r\nBACKTRPRCY=1\r\n[FONT_TODAYTIME]\r\nCOLOR=16777215\r\n[FONT_CPU]\r\nCOLOR=16777215\r\n' \
    > "$dir/tessaly.ini"
  desktop_launch "$dir" QT_SCALE_FACTOR=$scale
  xsession_geometry "$MAIN_WID"
  xsession_wait 20 steady ||
    { echo "scale $scale: the transparent background was never cut away" >&2; exit 1; }
  # The screen is read as fast as the server gives it; the clock changes every second.
  bad_shot="$WORK/first-bad-$scale.ppm"
  read -r reads looks bad most < <(python3 "$E2E_ROOT/tests/support/screen_colour_watch.py" \
    "$GX" "$GY" "$GW" "$GH" 140A40 "$seconds" "$bad_shot")
  desktop_stop_program
  echo "scale $scale: $reads reads of the screen, $looks different looks, $bad with background colour pixels (at most $most)"
  # The reads must have seen the window change, or they proved nothing.
  [ "$looks" -ge 3 ] || { echo "scale $scale: the window did not change during the reads" >&2; exit 1; }
  [ ! -f "$bad_shot" ] || convert "$bad_shot" "$ARTIFACTS/steady-${scale}x-first-bad.png"
  [ "$bad" = 0 ] || failed=1
done
[ "$failed" = 0 ] || { echo "the background colour showed while the text changed (see $ARTIFACTS/steady-*-first-bad.png)" >&2; exit 1; }
echo "no background colour pixel in any read at scale 1 or 2"
