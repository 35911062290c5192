#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tessaly need, skipping those
# already installed. Runs apt-get as root (directly, or through sudo), with one update first.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev libx11-dev libxext-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  fonts-ipafont-gothic
  xvfb xauth openbox trayer xdotool x11-utils x11-apps imagemagick
  xfwm4 xfconf dbus dbus-x11
)
# The benchmark command (scripts/bench.sh) adds the program it compares idle use against.
bench_packages=(conky-std)
if [ "${1:-}" = "--bench" ]; then
  packages+=("${bench_packages[@]}")
fi
if [ "${1:-}" = "--run-only" ]; then
  packages=(cmake g++ make qt6-base-dev qt6-translations-l10n libgl-dev libx11-dev libxext-dev fonts-ipafont-gothic xvfb xauth openbox trayer x11-utils x11-apps imagemagick)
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
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
