#!/usr/bin/env bash
# Renders every picture of res/images into one review sheet: each picture enlarged 8x with its
# real size beneath it and its file name as a caption, all side by side on a neutral grey.
# Usage: scripts/render-resources.sh [sheet.png]   (default: resource-sheet.png here)
set -euo pipefail
shopt -s nullglob

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-resource-sheet.png}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tiles=()
for xpm in "$root"/res/images/*.xpm; do
  name=$(basename "$xpm" .xpm)
  convert "$xpm" -scale 800% "$tmp/big.png"
  convert "$xpm" "$tmp/small.png"
  convert "$tmp/big.png" \( "$tmp/small.png" -background '#8c8c8c' -gravity north -splice 0x8 \) \
    -background '#8c8c8c' -gravity center -append "$tmp/$name.png"
  tiles+=("$tmp/$name.png")
done
if [ ${#tiles[@]} -eq 0 ]; then
  echo "no pictures under res/images" >&2
  exit 1
fi

montage -label "%t" "${tiles[@]}" -tile 6x -geometry +10+10 -background "#8c8c8c" \
  -pointsize 14 "$out" 2>/dev/null || montage "${tiles[@]}" -tile 6x -geometry +10+10 -background '#8c8c8c' "$out"
echo "$out"
