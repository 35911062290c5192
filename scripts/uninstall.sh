#!/usr/bin/env bash
# Removes what `cmake --install build --prefix PREFIX` placed, and nothing of the user's:
#   bash scripts/uninstall.sh [PREFIX]        (PREFIX defaults to ~/.local)
# The program directory PREFIX/lib/tessaly/ keeps the user's holiday.csv, tessaly.ini and data/
# (the notes); the script lists what it left there. An autostart entry that starts this
# prefix's launcher is removed too, since it could only fail once the program is gone.
set -euo pipefail

prefix=${1:-${HOME:?HOME is not set}/.local}
[ $# -le 1 ] || { echo "usage: $0 [PREFIX]" >&2; exit 2; }
[ -d "$prefix" ] || { echo "uninstall: $prefix is not a directory" >&2; exit 1; }
prefix=$(cd -- "$prefix" && pwd -P)
program_dir="$prefix/lib/tessaly"

removed=0
remove() {
  if [ -f "$1" ] || [ -L "$1" ]; then
    rm -f -- "$1"
    echo "removed $1"
    removed=$((removed + 1))
  fi
}

# The launcher is only removed when it is ours: another program of that name may have taken
# the place since.
launcher="$prefix/bin/tessaly"
if [ -f "$launcher" ] && grep -q '^# Tessaly launcher' "$launcher" 2>/dev/null; then
  remove "$launcher"
elif [ -e "$launcher" ]; then
  echo "kept $launcher: it is not the Tessaly launcher"
fi
remove "$prefix/bin/tessaly-autostart"
remove "$prefix/bin/tessaly-holidays"
remove "$program_dir/tessaly"
remove "$prefix/share/applications/tessaly.desktop"
for icon in "$prefix"/share/icons/hicolor/*/apps/tessaly.png; do
  remove "$icon"
done

config_home=${XDG_CONFIG_HOME:-}
case "$config_home" in /*) ;; *) config_home="${HOME:-}/.config" ;; esac
autostart="$config_home/autostart/tessaly.desktop"
if [ -f "$autostart" ] && grep -Fq "TryExec=${launcher//\\/\\\\}" "$autostart"; then
  remove "$autostart"
fi

if [ -d "$program_dir" ]; then
  rmdir -- "$program_dir" 2>/dev/null && echo "removed $program_dir/" || {
    echo "kept your files in $program_dir/:"
    (cd -- "$program_dir" && ls -A1)
  }
fi
[ "$removed" -gt 0 ] || echo "nothing of Tessaly was installed in $prefix"
