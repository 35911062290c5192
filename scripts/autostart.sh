#!/usr/bin/env bash
# Starting Tessaly at login, through an XDG autostart entry (~/.config/autostart/tessaly.desktop).
# Installed as <prefix>/bin/tessaly-autostart:
#   tessaly-autostart on       start the installed gadget at every login
#   tessaly-autostart off      stop doing so
#   tessaly-autostart status   tell whether it is on, and what it starts
# The entry starts the launcher beside this script, or else the one on the PATH.
set -euo pipefail

usage() {
  echo "usage: $(basename "$0") on|off|status" >&2
  exit 2
}

# The XDG configuration directory; a relative XDG_CONFIG_HOME is not valid and is ignored.
config_home() {
  case "${XDG_CONFIG_HOME:-}" in
    /*) printf '%s\n' "$XDG_CONFIG_HOME" ;;
    *) printf '%s\n' "${HOME:?HOME is not set}/.config" ;;
  esac
}

entry="$(config_home)/autostart/tessaly.desktop"

find_launcher() {
  local here
  here=$(cd -- "$(dirname -- "$(readlink -f -- "$0")")" && pwd -P)
  if [ -x "$here/tessaly" ] && [ -f "$here/tessaly" ]; then
    printf '%s\n' "$here/tessaly"
  elif command -v tessaly >/dev/null 2>&1; then
    readlink -f -- "$(command -v tessaly)"
  else
    return 1
  fi
}

# The path as one quoted argument of an Exec key (backslash before " ` $ and \, % doubled, and
# the backslashes of the value escaped once more).
exec_arg() {
  local a=$1
  a=${a//\\/\\\\}
  a=${a//\"/\\\"}
  a=${a//\`/\\\`}
  a=${a//\$/\\\$}
  a=${a//%/%%}
  a=${a//\\/\\\\}
  printf '"%s"' "$a"
}

case "${1:-}" in
  on)
    [ $# -eq 1 ] || usage
    launcher=$(find_launcher) || {
      echo "tessaly-autostart: no installed tessaly found (install it first: cmake --install build --prefix ~/.local)" >&2
      exit 1
    }
    mkdir -p -- "$(dirname -- "$entry")"
    tmp=$(mktemp "$(dirname -- "$entry")/.tessaly.desktop.XXXXXX")
    trap 'rm -f -- "$tmp"' EXIT
    {
      echo "[Desktop Entry]"
      echo "Type=Application"
      echo "Name=Tessaly"
      echo "Name[ja]=ソルメ手帳"
      echo "Comment=Starts the Tessaly calendar gadget at login"
      echo "Exec=$(exec_arg "$launcher")"
      echo "TryExec=${launcher//\\/\\\\}"
      echo "Icon=tessaly"
      echo "Terminal=false"
      echo "X-GNOME-Autostart-enabled=true"
    } > "$tmp"
    chmod 644 -- "$tmp"
    mv -f -- "$tmp" "$entry"
    trap - EXIT
    echo "Tessaly starts at login: $entry runs $launcher"
    ;;
  off)
    [ $# -eq 1 ] || usage
    if [ -e "$entry" ] || [ -L "$entry" ]; then
      rm -f -- "$entry"
      echo "Tessaly no longer starts at login (removed $entry)"
    else
      echo "Tessaly does not start at login (there is no $entry)"
    fi
    ;;
  status)
    [ $# -eq 1 ] || usage
    if [ -f "$entry" ]; then
      echo "on: $entry"
      sed -n 's/^Exec=/runs /p' "$entry"
    else
      echo "off"
    fi
    ;;
  *)
    usage
    ;;
esac
