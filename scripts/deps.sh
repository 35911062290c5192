#!/usr/bin/env bash
# Installs the Debian packages Tessaly needs, skipping those already installed. Runs apt-get as
# root (directly, or through sudo), with one update first.
#   bash scripts/deps.sh                     everything: building, running and every test
#   bash scripts/deps.sh --run-only          only building and running the gadget
#   bash scripts/deps.sh --run-only --virtual-display
#                                            the same, plus a private virtual display for
#                                            machines without one (scripts/run.sh)
#   bash scripts/deps.sh --bench             everything, plus what the benchmarks compare against
set -euo pipefail

# Building the gadget; libical reads and writes the iCalendar files of --export-ics and --import-ics.
build_packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libx11-dev libxcb1-dev libxext-dev libxfixes-dev
  libical-dev)
# What the gadget uses while it runs: Qt's Japanese texts and the fonts it draws with.
run_packages=(qt6-translations-l10n fonts-ipafont-gothic)
# A virtual X display with a window manager and a tray host, and the tools that wait for a
# window and take a screenshot (scripts/xsession.sh). scripts/programs.txt names every program the
# tests, scripts/run.sh and the benchmark start, with the package of these lists that brings it.
display_packages=(xvfb xauth openbox trayer xdotool x11-utils imagemagick)
# The tests: GoogleTest, Google Benchmark, clang for the sanitizers and fuzzing, the desktop-entry
# validator and xwd; xrandr, Xephyr and xfwm4 (in a D-Bus session of its own) for screens that
# change and a second window manager; xcompmgr, the compositor the transparent background is
# tested under; xclip to read a message box's copied text; faketime for the runs on other dates
# (scripts/test-dates.sh) and debootstrap for the fresh-machine check (scripts/fresh-check.sh);
# Node.js for the holiday data the default holiday list is checked
# against; Python for the check of the include graph (scripts/check-layers.py) and of the
# programs table (scripts/programs.txt), and python3-icalendar, the second reader of an exported
# iCalendar file; GNOME's window manager mutter (also the Wayland compositor, with XWayland) and
# KDE's kwin for the desktop matrix, with python3-tk for the flat desktop window under mutter; procps for ending a session's processes, git for copying
# the source tree, binutils for reading the installed program's build id and qtpaths6 for Qt's
# plugin folder; dunst, the notification daemon the desktop notification is tested against (on a
# session bus of its own, dbus-daemon); lxpanel and xfce4-panel, the panels the tray icon is tested
# with as they come and go, and gdbus (libglib2.0-bin) to read their StatusNotifier items.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev desktop-file-utils x11-apps
  x11-xserver-utils xserver-xephyr xfwm4 xfconf dbus-daemon lxpanel xfce4-panel libglib2.0-bin mutter kwin-x11
  xwayland xcompmgr xclip faketime debootstrap nodejs python3 python3-icalendar python3-tk procps git binutils qt6-base-dev-tools
  dunst)
# npm is Debian's package, unless the installed nodejs package brings npm itself (and then
# conflicts with it).
command -v npm >/dev/null 2>&1 || test_packages+=(npm)
# The benchmark command (scripts/bench.sh) adds the program it compares idle use against.
bench_packages=(conky-std)

run_only=0 display=0 bench=0
for arg in "$@"; do
  case "$arg" in
    --run-only) run_only=1 ;;
    --virtual-display) display=1 ;;
    --bench) bench=1 ;;
    *) echo "usage: $0 [--run-only [--virtual-display] | --bench]" >&2; exit 2 ;;
  esac
done
packages=("${build_packages[@]}" "${run_packages[@]}")
if [ "$run_only" = 1 ]; then
  [ "$bench" = 0 ] || { echo "deps.sh: --run-only and --bench exclude each other" >&2; exit 2; }
  [ "$display" = 0 ] || packages+=("${display_packages[@]}")
else
  packages+=("${display_packages[@]}" "${test_packages[@]}")
  [ "$bench" = 0 ] || packages+=("${bench_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
# A fresh machine often runs its own package updates at first boot: wait for their lock rather
# than fail.
apt=(apt-get -o DPkg::Lock::Timeout=900)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
