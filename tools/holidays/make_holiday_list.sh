#!/usr/bin/env bash
# Makes the default holiday list from the holiday data of the npm package @holiday-jp/holiday_jp,
# at the version package-lock.json pins, installing that package first when it is missing:
#   bash tools/holidays/make_holiday_list.sh [OUT_DIR]
#       writes OUT_DIR/holiday.utf8.csv (UTF-8, LF) and OUT_DIR/holiday.csv (code page 932, CR LF);
#       OUT_DIR defaults to res/ of this source tree
#   bash tools/holidays/make_holiday_list.sh --source FILE
#       writes every holiday of the data to FILE as "YYYY-MM-DD,name" (UTF-8), for comparing
#   bash tools/holidays/make_holiday_list.sh --install
#       only installs the package
# TESSALY_HOLIDAY_MODULES names the directory that holds (or gets) the package's node_modules/;
# by default this folder. Needs node, npm and iconv.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
modules=${TESSALY_HOLIDAY_MODULES:-$here}
source "$root/scripts/programs.sh"
programs_need node npm

usage() {
  echo "usage: $0 [OUT_DIR] | --source FILE | --install" >&2
  exit 2
}

# The package as the lock file pins it; npm ci checks its integrity against the lock.
install_data() {
  local want have=
  want=$(node -e 'const l = require(process.argv[1]); console.log(l.packages["node_modules/@holiday-jp/holiday_jp"].version)' \
    "$here/package-lock.json")
  mkdir -p "$modules"
  modules=$(cd "$modules" && pwd)
  if [ -f "$modules/node_modules/@holiday-jp/holiday_jp/package.json" ]; then
    have=$(node -e 'console.log(require(process.argv[1]).version)' "$modules/node_modules/@holiday-jp/holiday_jp/package.json")
  fi
  if [ "$have" != "$want" ] || ! cmp -s "$here/package-lock.json" "$modules/package-lock.json"; then
    if [ "$modules" != "$here" ]; then
      cp "$here/package.json" "$here/package-lock.json" "$modules/"
    fi
    (cd "$modules" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  fi
}

run_generator() {
  TESSALY_HOLIDAY_MODULES="$modules" node "$here/make_holiday_list.js" "$1"
}

case "${1:-}" in
  --install)
    [ $# -eq 1 ] || usage
    install_data
    ;;
  --source)
    [ $# -eq 2 ] || usage
    install_data
    run_generator source > "$2.tmp"
    mv "$2.tmp" "$2"
    ;;
  -*) usage ;;
  *)
    [ $# -le 1 ] || usage
    out=${1:-$root/res}
    mkdir -p "$out"
    install_data
    run_generator list > "$out/holiday.utf8.csv.tmp"
    sed 's/$/\r/' "$out/holiday.utf8.csv.tmp" | iconv -f UTF-8 -t CP932 > "$out/holiday.csv.tmp"
    mv "$out/holiday.utf8.csv.tmp" "$out/holiday.utf8.csv"
    mv "$out/holiday.csv.tmp" "$out/holiday.csv"
    ;;
esac
