#!/usr/bin/env bash
# "設定を保存" when the settings file cannot be written (a folder stands where it should be), under
# the window manager TESSALY_WM names: a warning box over the settings window names the file, a
# line on standard error gives the reason, and the applied settings stay in the gadget, so that
# the next "設定を保存", once the way is free, writes them.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"

real_start_at "$1" "$2" 600 200
shot() { echo "$ARTIFACTS/settings-save-fails-$WM-$1.png"; }

known=$(known_windows)
tray_open_menu
xdotool key s
# shellcheck disable=SC2086
tray_wait_new_window "$PROG_PID" 20 $known "$MENU_WID" || { echo "the settings window did not open" >&2; exit 1; }
settings=$NEW_WID

# 年 off, applied: the main window's record now differs from the file's defaults.
real_click 105 1041 "$settings"
real_click 105 1 "$settings"

ini=$PROG_DIR/tessaly.ini
rm -f "$ini"
mkdir "$ini"
line="tessaly: $ini cannot be written (Is a directory): the settings were not saved"
message="設定を保存できません。設定ファイル[$ini]に書き込めません。"

# The box that tells of the failure; sets BOX.
failed_save() {  # ATTEMPT
  local known
  known=$(known_windows)
  real_click 105 3 "$settings"
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 15 $known || { echo "no message after the failed save ($1)" >&2; return 1; }
  BOX=$NEW_WID
  real_viewable "$settings" || { echo "the settings window closed ($1)" >&2; return 1; }
  real_is_transient_for "$BOX" "$settings" || { echo "the box is not owned by the settings window ($1)" >&2; return 1; }
  xsession_wait 10 real_above "$BOX" "$settings" || { echo "the box is not above the settings window ($1)" >&2; return 1; }
  xsession_screenshot "$(shot "box-$1")"
  local copied=
  real_activate "$BOX"
  for _ in $(seq 1 100); do
    xdotool key --clearmodifiers ctrl+c 2>/dev/null || true
    copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$copied" ] && break
    sleep 0.1
  done
  grep -qxF "$message" <<<"$copied" || { echo "unexpected message ($1): $copied" >&2; return 1; }
  xsession_wait 10 grep -qxF "$line" "$PROG_DIR/stdout.log" ||
    { echo "no line on standard error ($1):" >&2; cat "$PROG_DIR/stdout.log" >&2; return 1; }
  [ "$(grep -cxF "$line" "$PROG_DIR/stdout.log")" = "$1" ] || { echo "not one line per attempt ($1)" >&2; return 1; }
  xdotool key --clearmodifiers Return
  xsession_wait 10 gone "$BOX" || { echo "the box did not close ($1)" >&2; return 1; }
}

failed_save 1
failed_save 2
[ -d "$ini" ] || { echo "the folder in the file's place was touched" >&2; exit 1; }

# The way free again: the next save writes the applied record, and says nothing.
rmdir "$ini"
known=$(known_windows)
real_click 105 3 "$settings"
saved() { [ "$(real_ini DISP_TIME YEAR)" = 0 ] && [ "$(real_ini DISP X)" = 600 ] && [ "$(real_ini DISP Y)" = 200 ]; }
xsession_wait 15 saved || { echo "the next save did not write the kept settings:" >&2; cat "$ini" >&2; exit 1; }
xsession_screenshot "$(shot saved)"
[ "$(known_windows)" = "$known" ] || { echo "a window opened after the save that worked" >&2; exit 1; }
[ "$(grep -cF "cannot be written" "$PROG_DIR/stdout.log")" = 2 ] || { echo "a failure was told for the save that worked" >&2; exit 1; }
echo "a failed 設定を保存 was told twice over the settings window and on standard error; the next one saved the kept settings"
