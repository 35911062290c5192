#!/usr/bin/env bash
# The program started before any panel, then a panel with a notification area once its window is
# mapped, for each panel in turn (trayer, lxpanel, xfce4-panel; TESSALY_TRAY_HOSTS names others):
# before the panel "×" keeps the window; the icon comes into the panel, a left click on it brings
# back the window "×" hid and a right click opens the tray menu (xfce4-panel draws the menu the
# icon exports, whose "設定...(&S)" opens the settings window); the panel ended, the window's own
# state is the one without a tray again; the panel started again, the icon comes back and works.
# Arguments: the tessaly binary, the artifacts directory.
# timeout: 900
set -euo pipefail
export XSESSION_NO_TRAY=1
source "$(dirname "$0")/tray_lib.sh"
export TESSALY_XSELECTION=${TESSALY_XSELECTION:-$(dirname "$1")/../tests-bin/tessaly_xselection}
tray_setup "$1" "$2"
xsession_start_bus
wm=${TESSALY_WM:-openbox}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
hidden() { ! viewable "$1"; }

# True when window WID lies inside one of the panel's windows (its notification area).
in_panel() {
  local wid panel parents=() w
  wid=$(printf '0x%x' "$1")
  for w in $(seq 1 12); do
    wid=$(xwininfo -tree -id "$wid" 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$wid" ] && [ "$((wid))" != 0 ] || break
    parents+=("$wid")
  done
  for panel in $(xdotool search --class "^$XSESSION_PANEL_CLASS\$" 2>/dev/null); do
    for w in "${parents[@]}"; do
      [ "$((w))" = "$panel" ] && return 0
    done
  done
  return 1
}

# Sets ICON_AT to "xembed" (a window of the program docked in the panel, ICON_WID) or "sn" (an
# item of the program registered with the StatusNotifier watcher), and TX TY to the icon's centre
# on the screen. False while the program shows no icon.
icon_shown() {
  local id items
  for id in $(xdotool search --onlyvisible --pid "$PROG_PID" 2>/dev/null); do
    [ "$id" != "$MAIN_WID" ] && in_panel "$id" || continue
    xsession_geometry "$id" || continue
    ICON_AT=xembed ICON_WID=$id TX=$((GX + GW / 2)) TY=$((GY + GH / 2))
    return 0
  done
  items=$(xsession_sn_items)
  [ -n "$items" ] || return 1
  # The panel draws the item itself, in the window of its notification-area plugin, which holds
  # this one item.
  for id in $(xdotool search --onlyvisible --class '^wrapper-2.0$' 2>/dev/null); do
    xsession_geometry "$id" || continue
    ICON_AT=sn ICON_WID= TX=$((GX + GW / 2)) TY=$((GY + GH / 2))
    return 0
  done
  return 1
}
icon_gone() { ! icon_shown; }

# True once the program has let go of its icon, as it does once it knows the panel has gone: the
# icon's window, which lives on after its panel until the program destroys it, is gone, and the
# program offers no StatusNotifier item on the bus.
program_has_no_icon() {
  [ -z "${ICON_WID:-}" ] || ! xwininfo -id "$ICON_WID" >/dev/null 2>&1 || return 1
  ! gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListNames 2>/dev/null | grep -q "StatusNotifierItem-$PROG_PID-"
}

# The visible windows of xfce4-panel and of its notification-area plugin (a program of its own,
# class wrapper-2.0), as "ID CLASS" lines.
panel_windows() {
  local class id
  for class in "$XSESSION_PANEL_CLASS" wrapper-2.0; do
    for id in $(xdotool search --onlyvisible --class "^$class\$" 2>/dev/null); do echo "$id $class"; done
  done | sort
}
# Sets MENU_WID to a window that came since WINDOWS_BEFORE, a menu's size.
panel_menu_opened() {  # WINDOWS_BEFORE
  local line
  line=$(comm -13 <(echo "$1") <(panel_windows) | head -n 1)
  [ -n "$line" ] || return 1
  MENU_WID=${line%% *}
  xsession_geometry "$MENU_WID" && [ "$GH" -gt 20 ]
}

# Sets ROWS to the centres (y on the screen) of the rows of dark text in the window at GX GY GW
# GH of screenshot PNG: lines whose middle half is of the menu's white background (not of a shadow
# a compositor draws around it) and holds dark pixels; the light separator lines hold none.
text_rows() {  # PNG
  local y x=$GX w=$GW
  # The shadow of a menu at the screen's left edge starts left of it.
  [ "$x" -ge 0 ] || { w=$((w + x)); x=0; }
  ROWS=()
  for y in $(convert "$1" -crop "${w}x${GH}+$x+$GY" +repage -colorspace gray -depth 8 txt:- |
      awk -F '[,: ]+' -v w="$w" '
        /^#/ || $1 < w / 4 || $1 >= w * 3 / 4 { next }
        { v = $0; sub(/.*gray\(/, "", v); v += 0; y = $2
          if (!(y in lo) || v < lo[y]) lo[y] = v
          if (!(y in hi) || v > hi[y]) hi[y] = v
          if (y > last) last = y }
        END { start = -1
          for (y = 0; y <= last + 1; y++) {
            text = (y <= last) && hi[y] >= 240 && lo[y] < 128
            if (text && start < 0) start = y
            if (!text && start >= 0) { if (y - start >= 5) print int((start + y) / 2); start = -1 }
          } }'); do
    ROWS+=($((GY + y)))
  done
}

# True once a screenshot PNG shows N rows of text in the menu (menu_rows_count) or rows at the
# centres ROWS, space-separated (menu_rows_at); ROWS holds what it showed last.
menu_rows_count() { xsession_screenshot "$1" && text_rows "$1" && [ "${#ROWS[@]}" = "$2" ]; }  # PNG N
menu_rows_at() { xsession_screenshot "$1" && text_rows "$1" && [ "${ROWS[*]}" = "$2" ]; }  # PNG ROWS

# xfce4-panel shows the menu an item exports itself; for an item that exports none it opens its
# own menu of the plugin, four rows of dark text under a grey title. A right click on the icon
# shows the program's tray menu there, three rows of text ("固定(&F)", "設定...(&S)", "終了(&C)"),
# whose "設定...(&S)" opens the settings window.
check_exported_menu() {  # STEP
  local before png=$ARTIFACTS/panel-later-$wm-$host-$1-menu.png settings
  before=$(panel_windows)
  xdotool mousemove "$TX" "$TY" click 3
  xsession_wait 15 panel_menu_opened "$before" ||
    { echo "$1: a right click on the icon (sn) opened no menu" >&2; xsession_dump; exit 1; }
  # Waited for: a menu just mapped may not be drawn yet.
  xsession_wait 15 menu_rows_count "$png" 3 ||
    { echo "$1: the menu shows ${#ROWS[@]} rows of text (${ROWS[*]}), not the tray menu's 3, in the window at ${GW}x${GH}+$GX+$GY" >&2; exit 1; }
  xdotool mousemove "$((GX + GW / 2))" "${ROWS[1]}" click 1
  xsession_wait 15 hidden "$MENU_WID" || { echo "$1: the menu stayed after its item was chosen" >&2; exit 1; }
  tray_wait_new_window "$PROG_PID" 15 "$MAIN_WID" ||
    { echo "$1: \"設定...(&S)\" of the panel's menu opened no settings window" >&2; xsession_dump; exit 1; }
  settings=$NEW_WID
  xsession_screenshot "$ARTIFACTS/panel-later-$wm-$host-$1-settings.png"
  xdotool windowfocus --sync "$settings" key Escape
  xsession_wait 15 hidden "$settings" || { echo "$1: the settings window did not close" >&2; exit 1; }
}

# While the about box (a modal run) is open, the panel's menu shows "終了(&C)" greyed: two rows of
# dark text where the menu had three, at the same places.
check_exported_menu_greyed() {  # STEP
  local known before about png=$ARTIFACTS/panel-later-$wm-$host-$1-menu-greyed.png
  local shown=("${ROWS[@]}")
  known=$(tray_windows "$PROG_PID")
  xsession_geometry "$MAIN_WID"
  xdotool mousemove "$((GX + 195))" "$((GY + 70))" click 3
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 15 $known || { echo "$1: the window's own menu did not open" >&2; exit 1; }
  known=$(tray_windows "$PROG_PID")
  xdotool key a
  # shellcheck disable=SC2086
  tray_wait_new_window "$PROG_PID" 15 $known || { echo "$1: no about box" >&2; exit 1; }
  about=$NEW_WID
  before=$(panel_windows)
  xdotool mousemove "$TX" "$TY" click 3
  xsession_wait 15 panel_menu_opened "$before" ||
    { echo "$1: a right click on the icon opened no menu beside the about box" >&2; xsession_dump; exit 1; }
  xsession_wait 15 menu_rows_at "$png" "${shown[*]:0:2}" ||
    { echo "$1: beside the about box the menu shows rows ${ROWS[*]}, not ${shown[*]:0:2} (終了 greyed), in ${GW}x${GH}+$GX+$GY" >&2; exit 1; }
  xdotool key Escape
  xsession_wait 15 hidden "$MENU_WID" || { echo "$1: the menu did not close" >&2; exit 1; }
  xdotool windowfocus --sync "$about" key Return
  xsession_wait 15 hidden "$about" || { echo "$1: the about box did not close" >&2; exit 1; }
}

# A left click on the icon brings back the window "×" hid; a right click opens the tray menu.
check_icon_works() {  # STEP
  xsession_click_du "$MAIN_WID" 177 211 0 78 63
  xsession_wait 15 hidden "$MAIN_WID" || { echo "$1: \"×\" did not hide the window beside the icon" >&2; exit 1; }
  xsession_wait 15 icon_shown || { echo "$1: the icon went with the window" >&2; exit 1; }
  xdotool mousemove "$TX" "$TY" click 1
  xsession_wait 15 viewable "$MAIN_WID" || { echo "$1: a left click on the icon ($ICON_AT) did not bring the window back" >&2; xsession_dump; exit 1; }
  xsession_wait 15 icon_shown || { echo "$1: the icon went" >&2; exit 1; }
  if [ "$ICON_AT" = sn ]; then
    check_exported_menu "$1"
    [ "$1" != again ] || check_exported_menu_greyed "$1"
    return 0
  fi
  xdotool mousemove "$TX" "$TY" click 3
  tray_wait_new_window "$PROG_PID" 15 "$MAIN_WID" ${ICON_WID:-} ||
    { echo "$1: a right click on the icon ($ICON_AT) opened no menu" >&2; xsession_dump; exit 1; }
  menu=$NEW_WID
  xsession_screenshot "$ARTIFACTS/panel-later-$wm-$host-$1-menu.png"
  xdotool key Escape
  xsession_wait 15 hidden "$menu" || { echo "$1: the tray menu did not close" >&2; exit 1; }
}

# "×" and then "▲" (67, 191): true when the window stayed and grew (the growth proves the click
# on "×" was handled before); false when "×" hid it, once it is back.
grown() { xsession_geometry "$MAIN_WID" && [ "$GW" -gt "$base_w" ]; }
grown_or_hidden() { hidden "$MAIN_WID" || grown; }
cross_keeps_window() {
  xsession_geometry "$MAIN_WID"
  base_w=$GW
  xsession_click_du "$MAIN_WID" 177 211 0 78 63
  xsession_click_du "$MAIN_WID" 177 211 0 67 191
  if xsession_wait 10 grown_or_hidden && viewable "$MAIN_WID"; then
    return 0
  fi
  xsession_wait 15 viewable "$MAIN_WID" || { echo "$host: the window hidden with no panel did not come back" >&2; exit 1; }
  return 1
}

for host in ${TESSALY_TRAY_HOSTS:-trayer lxpanel xfce4_panel}; do
  tray_prog_dir $'[DISP]\nX=300\nY=200\n'
  e2e_launch
  # No notification area since the start: "×" keeps the window.
  cross_keeps_window || { echo "$host: \"×\" hid the window with no notification area" >&2; exit 1; }

  "xsession_start_$host"
  xsession_wait 30 icon_shown || { echo "$host: no icon in the panel that came after the program" >&2; xsession_dump; exit 1; }
  echo "$host: the icon came ($ICON_AT)"
  # xfce4-panel offers both protocols at once: an icon made once the panel is there takes the
  # StatusNotifier one, as Qt prefers it; one made before the panel came could only use XEmbed.
  [ "$host" != xfce4_panel ] || [ "$ICON_AT" = sn ] ||
    { echo "$host: the icon was made for XEmbed, not in the StatusNotifier protocol the panel offers" >&2; exit 1; }
  xsession_screenshot "$ARTIFACTS/panel-later-$wm-$host.png"
  check_icon_works first

  xsession_wait 15 icon_shown
  xsession_stop_panel
  xsession_wait 15 icon_gone || { echo "$host: the icon stayed after the panel ended" >&2; exit 1; }
  xsession_wait 15 program_has_no_icon || { echo "$host: the program kept its icon after the panel ended" >&2; xsession_dump; exit 1; }
  # Without the panel "×" keeps the window again, once the program has seen the panel go (it waits
  # for the panels to settle): until then "×" may still hide it, and it comes back by itself.
  kept=0
  for attempt in 1 2 3 4 5; do
    if cross_keeps_window; then kept=1; break; fi
    echo "$host: \"×\" hid the window before the program had seen the panel go (attempt $attempt)"
  done
  [ "$kept" = 1 ] || { echo "$host: \"×\" still hides the window after the panel ended" >&2; exit 1; }

  "xsession_start_$host"
  xsession_wait 30 icon_shown || { echo "$host: the icon did not come back into the restarted panel" >&2; xsession_dump; exit 1; }
  echo "$host: the icon came back ($ICON_AT)"
  xsession_screenshot "$ARTIFACTS/panel-later-$wm-$host-again.png"
  check_icon_works again
  xsession_stop_panel
  e2e_stop_program
  E2E_PIDS=()  # ended and waited for
done
echo "the icon came into each panel started after the program and came back after its restart"
