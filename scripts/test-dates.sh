#!/usr/bin/env bash
# Runs the test suite on a table of dates that have broken date-bound tests before: the first
# and the last day of a month, the turn of the year, a leap day, a weekend, a holiday of the
# default list, a month that needs six rows, and ten seconds before a month ends. Each date is a
# clock set forward or back for the whole run (libfaketime, Debian's faketime), so the display
# server, the window manager, the program and the test scripts all read the same time, which
# then runs on. The monotonic clock stays real: Qt's timers and CTest's time limits need it.
#   bash scripts/test-dates.sh                     every date, every test but the holiday-data
#                                                  ones (they fetch a package and read no clock)
#   bash scripts/test-dates.sh -R e2e_notes        CTest's options after the script's name select
#                                                  the tests
#   TESSALY_DATES="2027-03-01 12:00:00" bash scripts/test-dates.sh
#                                                  other dates, one per line
# It builds build/ (TESSALY_BUILD_DIR names another) and ends with one line per date and a
# summary; the status is that of the worst date. The ordinary test command runs on the real date.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

# One date a line: the time it is set to, and why it is in the table.
default_dates='2027-01-01 12:00:00|the 1st of a month, a holiday (New Year), a Friday
2027-03-01 12:00:00|the 1st of a month with the 2nd beside it in the first row
2027-01-31 12:00:00|the last day of a month, a Sunday
2027-12-31 12:00:00|31 December: the second page shows January of the next year
2028-02-29 12:00:00|a leap day
2027-03-06 12:00:00|a Saturday
2027-03-07 12:00:00|a Sunday
2027-05-03 12:00:00|a holiday of the default list (Constitution Day)
2027-10-31 12:00:00|a month that needs six rows (October 2027 begins on a Friday), its last day
2027-04-30 23:59:50|ten seconds before the end of a month'
dates=${TESSALY_DATES:-$default_dates}

faketime_library() { dpkg -L libfaketime 2>/dev/null | grep '/libfaketimeMT\.so\.1$' | head -n 1; }
[ -n "$(faketime_library)" ] || bash scripts/deps.sh
library=$(faketime_library)
[ -n "$library" ] || { echo "libfaketime is not installed: 'bash scripts/deps.sh' installs it (package faketime)" >&2; exit 1; }

build=${TESSALY_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"
# The holiday-data tests read no clock, and they fetch a package whose download a clock years
# away could fail on (certificates), so they run only when asked for.
skip='|holiday_data'
[ $# -eq 0 ] || skip=
jobs=$(nproc)
e2e_jobs=$(( jobs < 4 ? jobs : 4 ))
logs="$build/date-runs"
mkdir -p "$logs"

results=() worst=0
while IFS= read -r line; do
  [ -n "$line" ] || continue
  when=${line%%|*}
  why=${line#*|}
  [ "$why" != "$line" ] || why=
  # A constant offset, not a start time: every process of the run shares one clock, whenever it
  # starts.
  offset=$(( $(date -d "$when" +%s) - $(date +%s) ))
  log="$logs/$(date -d "$when" +%Y%m%d-%H%M%S).log"
  echo "== $when ${why:+($why)}"
  status=0
  (
    # The library itself, not the faketime command: that one shares a semaphore among all the
    # processes of the run, which every stat() takes, and a test that kills a process at a random
    # moment (the crash-safety check) can leave it taken, so that every later stat() hangs. File
    # times stay real.
    export LD_PRELOAD=$library${LD_PRELOAD:+:$LD_PRELOAD}
    export FAKETIME="$( [ "$offset" -ge 0 ] && echo "+$offset" || echo "$offset")"
    export FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
    bash -c '
      echo "the clock reads $(date "+%Y-%m-%d %H:%M:%S")"
      build=$1; jobs=$2; e2e_jobs=$3; skip=$4; shift 4
      ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE "e2e$skip" "$@" &&
        ctest --test-dir "$build" --output-on-failure -j "$e2e_jobs" -L e2e "$@"
    ' run "$build" "$jobs" "$e2e_jobs" "$skip" "$@"
  ) > "$log" 2>&1 || status=$?
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tr '\n' ';' | sed 's/;$//')
  if [ "$status" = 0 ]; then
    results+=("passed  $when  $summary")
  else
    worst=1
    results+=("FAILED  $when  $summary (see $log)")
    grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted)\)' "$log" | sed 's/^/          /' || true
  fi
  echo "${results[-1]}"
done <<< "$dates"

echo
echo "Dates:"
printf '  %s\n' "${results[@]}"
exit "$worst"
