#!/usr/bin/env bash
# The main window's size hints fix its size (minimum = maximum = its size), so a maximize request
# of the kind a window menu or a pager sends (_NET_WM_STATE) leaves its size alone, under the
# window manager TESSALY_WM names; after ▲ the hints follow the new size and a second request
# leaves that alone too.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/real_lib.sh"
[ -x "${TESSALY_XWMSTATE:-}" ] || { echo "TESSALY_XWMSTATE names no program" >&2; exit 1; }

real_start_at "$1" "$2" 400 100
shot() { echo "$ARTIFACTS/maximize-$WM-$1.png"; }

# The hints carry the window's size as both limits.
hints_fix() {  # W H
  local hints
  hints=$(xprop -id "$MAIN_WID" WM_NORMAL_HINTS 2>/dev/null) || return 1
  grep -q "program specified minimum size: $1 by $2\$" <<<"$hints" &&
    grep -q "program specified maximum size: $1 by $2\$" <<<"$hints"
}

# Asks for the maximized state, then for a move: the window manager handles its requests in
# order, so once the window stands at the new place the maximize request has been dealt with.
maximize_then_move() {  # X Y
  "$TESSALY_XWMSTATE" "$MAIN_WID" add _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
  xdotool windowmove "$MAIN_WID" "$1" "$2"
  xsession_wait 10 real_window_at "$MAIN_WID" "$1" "$2" ||
    { xsession_geometry "$MAIN_WID"; echo "the window did not move to ($1, $2): ${GW}x${GH}+$GX+$GY" >&2; return 1; }
}
real_window_at() { tray_window_at "$@"; }

check_size_kept() {  # NAME X Y
  local w h
  xsession_geometry "$MAIN_WID"
  w=$GW h=$GH
  xsession_wait 10 hints_fix "$w" "$h" ||
    { echo "$1: the size hints do not fix ${w}x${h}: $(xprop -id "$MAIN_WID" WM_NORMAL_HINTS | tr '\n\t' '  ')" >&2; return 1; }
  maximize_then_move "$2" "$3" || return 1
  xsession_screenshot "$(shot "$1")"
  xsession_geometry "$MAIN_WID"
  [ "$GW" = "$w" ] && [ "$GH" = "$h" ] || { echo "$1: a maximize request made the window ${GW}x${GH} (was ${w}x${h})" >&2; return 1; }
  echo "$1: ${w}x${h} kept"
}

check_size_kept scale-1 300 150

# ▲ (1021): a real click; the window grows and its hints follow.
xsession_geometry "$MAIN_WID"
small_h=$GH
real_click 102 1021 "$MAIN_WID"
grown() { xsession_geometry "$MAIN_WID" && [ "$GH" -gt "$small_h" ]; }
xsession_wait 10 grown || { echo "▲ did not make the window larger" >&2; exit 1; }
check_size_kept after-size-up 200 50
