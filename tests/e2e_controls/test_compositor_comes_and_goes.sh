#!/usr/bin/env bash
# The transparent background follows the compositing manager (xcompmgr beside openbox) on a real
# X display. Switched on by a click while the window is shown, with the settings window it owns
# open, the window becomes a 32-bit one that shows its background transparent, stays in place
# and keeps the settings window owned; the compositor killed, the background is cut out of the
# window's shape at once instead of turning black; the compositor back, the window returns to
# the transparent background. Each time the background shows the desktop, lets a real click
# through, and the calendar stays drawn. Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
export XSESSION_COMPOSITOR=xcompmgr
source "$here/tests/e2e_main/main_lib.sh"
programs_need xsetroot
main_setup "$1" "$2"
trap main_teardown EXIT
# A desktop that is not black, so that a pixel made transparent but shown without a compositor
# (black) cannot pass for the desktop.
xsetroot -solid '#336699'
main_prog_dir $'[DISP]\nX=600\nY=200\n'
main_launch
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
window_under() { eval "$(xdotool mousemove "$1" "$2" getmouselocation --shell)"; printf '%d\n' "$WINDOW"; }
is_root_under() { [ "$(window_under "$1" "$2")" -eq "$((root))" ]; }
xsession_geometry "$MAIN_WID"
x0=$GX y0=$GY w0=$GW h0=$GH

# The settings window, opened from the tray menu, is owned by the main window.
main_tray_icon_centre "$PROG_PID" || { echo "no tray icon" >&2; exit 1; }
xdotool mousemove "$TX" "$TY" click 3
menu_open() { [ "$(main_visible_windows "$PROG_PID" | wc -l)" -ge 2 ]; }
xsession_wait 10 menu_open || { echo "the tray menu did not open" >&2; exit 1; }
xdotool key s
settings_open() {
  local id
  for id in $(main_visible_windows "$PROG_PID"); do
    [ "$id" != "$MAIN_WID" ] && xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' &&
      { SETTINGS_WID=$id; return 0; }
  done
  return 1
}
xsession_wait 10 settings_open || { echo "the settings window did not open" >&2; exit 1; }

shot=$ARTIFACTS/compositor-change.png
# The main window as it is now (switching the key on may give it a new X window).
find_main() {
  MAIN_WID=$(xsession_wait_window "$PROG_PID" 5) || return 1
  [ "$MAIN_WID" != "$SETTINGS_WID" ] || MAIN_WID=$(main_visible_windows "$PROG_PID" | grep -vx "$SETTINGS_WID" | head -n 1)
}
# The top-left corner of the client area is background (the clock line leaves it free); far to
# the right lies bare desktop. The window is drawn when its area holds more than a few colours.
looks_keyed() {
  xsession_screenshot "$shot"
  local keyed desktop colours
  keyed=$(main_pixel "$shot" $((x0 + 1)) $((y0 + 1)))
  desktop=$(main_pixel "$shot" 1100 400)
  colours=$(convert "$shot" -crop "${w0}x${h0}+${x0}+${y0}" +repage -unique-colors -format '%w' info:)
  [ "$keyed" = "$desktop" ] && [ "$keyed" != "0 0 0" ] && [ "$colours" -ge 4 ] && is_root_under $((x0 + 1)) $((y0 + 1))
}
# The way the window shows its background: "transparent" (a whole 32-bit window, only its input
# shape cut) or "shaped" (its bounding shape cut).
way_is() {
  find_main || return 1
  local info
  info=$(xwininfo -shape -id "$MAIN_WID" 2>/dev/null) || return 1
  grep -q "Absolute upper-left X:  $x0\$" <<<"$info" && grep -q "Absolute upper-left Y:  $y0\$" <<<"$info" ||
    return 1
  case $1 in
    transparent) grep -q 'Depth: 32' <<<"$info" && grep -q 'No window shape defined' <<<"$info" ;;
    shaped) grep -q 'Window shape extents' <<<"$info" ;;
  esac
}
owns_settings() {
  xprop -id "$SETTINGS_WID" WM_TRANSIENT_FOR 2>/dev/null | grep -q "$(printf '0x%x$' "$MAIN_WID")" &&
    xwininfo -id "$SETTINGS_WID" | grep -q IsViewable
}
check() {  # STEP WAY
  xsession_wait 10 way_is "$2" || { echo "$1: the window does not show its background $2:" >&2
    xwininfo -shape -id "$MAIN_WID" >&2; exit 1; }
  xsession_wait 10 looks_keyed || { cp "$shot" "$ARTIFACTS/compositor-change-$1.png"
    echo "$1: the background does not show the desktop, or takes the click, or the calendar is gone" >&2; exit 1; }
  cp "$shot" "$ARTIFACTS/compositor-change-$1.png"
  xsession_wait 10 owns_settings || { echo "$1: the settings window is no longer owned by the main window" >&2; exit 1; }
}

main_du_point 35 192  # the transparent-background toggle
xdotool mousemove "$PX" "$PY" click 1
check switched-on transparent

kill "$XSESSION_CM"
wait "$XSESSION_CM" 2>/dev/null || true
xsession_wait 10 bash -c '! xwininfo -root -children | grep -q "\"xcompmgr\""' || { echo "xcompmgr did not end" >&2; exit 1; }
check compositor-gone shaped

xcompmgr >"$ARTIFACTS/xcompmgr-again.log" 2>&1 &
XSESSION_CM=$!
check compositor-back transparent
echo "the transparent background follows the compositor as it comes and goes"
