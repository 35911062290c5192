#!/usr/bin/env bash
# A stored DISP/SIZE that is no number (abc) or would scale the window to nothing (0) opens the
# normal window, the size it has without any settings file, and leaves the file as it was.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"

main_prog_dir
main_launch
xsession_geometry "$MAIN_WID"
normal="$GW $GH"
main_stop_program

for size in abc 0 -1; do
  ini=$'[DISP]\r\nSIZE='"$size"$'\r\n'
  main_prog_dir "$ini"
  main_launch || { echo "SIZE=$size: no window mapped" >&2; exit 1; }
  same_size() { xsession_geometry "$MAIN_WID" && [ "$GW $GH" = "$normal" ]; }
  xsession_wait 10 same_size || { echo "SIZE=$size: window $GW x $GH, expected $normal" >&2; exit 1; }
  xsession_screenshot "$ARTIFACTS/bad-size-$size.png"
  printf '%s' "$ini" | cmp -s - "$PROG_DIR/tessaly.ini" || { echo "SIZE=$size: the settings file changed" >&2; exit 1; }
  main_stop_program
done
echo "unusable stored sizes open the normal window: $normal"
