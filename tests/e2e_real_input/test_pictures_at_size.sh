#!/usr/bin/env bash
# At SIZE 2 the note picture, the two toggle pictures and the opacity picture are drawn twice as
# large, every pixel of the picture at SIZE 1 as a block of 2 x 2, and no pixel of their boxes is
# the dialog grey #F0F0F0; the ▲ ▽ captions grow with the window too.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"

images="$E2E_ROOT/res/images"
# The pictures: control number and bitmap file (no note today: the empty picture 129).
pictures=("1022 129_black.xpm" "1013 130_sheets.xpm" "1017 131_cyan_stripes.xpm" "1031 133_checker.xpm")

# Starts the program at (100, 100), opaque, at SIZE $1 and leaves a screenshot in $2; the first
# call starts the display too.
shoot() {
  local ini
  ini=$(printf '[DISP]\nX=100\nY=100\nALPHA=255\nSIZE=%s\n' "$1")
  if [ -z "${MAIN_WID:-}" ]; then
    real_start "$BIN" "$ART" "$ini"
  else
    tray_prog_dir "$ini" && tray_launch
  fi
  xsession_wait 10 tray_window_at "$MAIN_WID" 100 100 || { echo "SIZE $1: the window did not open at 100, 100" >&2; exit 1; }
  real_wait_ticking 100 100 "$2" "$1" || { echo "SIZE $1: the window shows no clock line that ticks" >&2; exit 1; }
  xsession_geometry "$MAIN_WID"
  OX=$GX OY=$GY
  xsession_end_processes "$PROG_PID"
}
BIN=$1 ART=$2
one="$2/pictures-${TESSALY_WM:-openbox}-size1.png" two="$2/pictures-${TESSALY_WM:-openbox}-size2.png"
shoot 1 "$one"
shoot 2 "$two"
WM=$REAL_WM

for entry in "${pictures[@]}"; do
  read -r id file <<<"$entry"
  read -r pw ph < <(sed -n 's/^"\([0-9]*\) \([0-9]*\) .*/\1 \2/p' "$images/$file" | head -n 1)
  real_client_rect 102 "$id"
  small="$ART/picture-$WM-$id-size1.png" large="$ART/picture-$WM-$id-size2.png"
  convert "$one" -crop "${pw}x${ph}+$((OX + CL))+$((OY + CT))" +repage "$small"
  convert "$two" -crop "$((2 * pw))x$((2 * ph))+$((OX + 2 * CL))+$((OY + 2 * CT))" +repage "$large"
  grey=$(convert "$large" txt:- | grep -ci '#F0F0F0' || true)
  [ "$grey" = 0 ] || { echo "picture $id: $grey pixels of dialog grey at SIZE 2 (see $large)" >&2; exit 1; }
  convert "$small" -scale 200% "$ART/picture-$WM-$id-size1-doubled.png"
  differ=$(compare -metric AE "$ART/picture-$WM-$id-size1-doubled.png" "$large" null: 2>&1 || true)
  [ "$differ" = 0 ] ||
    { echo "picture $id: $differ pixels at SIZE 2 are not those of SIZE 1 doubled (see $small, $large)" >&2; exit 1; }
  echo "picture $id: ${pw}x$ph at SIZE 1, $((2 * pw))x$((2 * ph)) at SIZE 2, each pixel doubled, no grey"
done

# The captions: the extent of what differs from the button's background. ▲ is enabled at SIZE 1
# and disabled at SIZE 2, ▽ the other way round, and the disabled style adds a pixel, so the
# doubled glyph is asked to be at least 1.7 times as large.
extent() {  # PNG SCALE: "WIDTH HEIGHT" of the caption in the control's box at that scale
  convert "$1" -crop "$(($2 * (CR - CL)))x$(($2 * (CB - CT)))+$((OX + $2 * CL))+$((OY + $2 * CT))" +repage \
    -fuzz 5% -trim -format '%w %h\n' info:
}
for id in 1021 1023; do
  real_client_rect 102 "$id"
  read -r w1 h1 < <(extent "$one" 1)
  read -r w2 h2 < <(extent "$two" 2)
  [ $((10 * w2)) -ge $((17 * w1)) ] && [ $((10 * h2)) -ge $((17 * h1)) ] ||
    { echo "caption of $id: ${w1}x$h1 at SIZE 1, ${w2}x$h2 at SIZE 2" >&2; exit 1; }
  echo "caption of $id: ${w1}x$h1 at SIZE 1, ${w2}x$h2 at SIZE 2"
done
echo "the pictures and captions grow with SIZE under $WM"
