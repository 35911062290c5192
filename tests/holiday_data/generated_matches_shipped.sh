#!/usr/bin/env bash
# The default holiday list in res/ is exactly what tools/holidays/make_holiday_list.sh makes from
# the pinned holiday data: nobody edited it by hand, and the data was not changed without it.
# Arguments: the directory the holiday data is installed in, the source tree.
set -euo pipefail
modules=$1 root=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-holidays.XXXXXX")
trap 'rm -rf "$out"' EXIT
TESSALY_HOLIDAY_MODULES=$modules bash "$root/tools/holidays/make_holiday_list.sh" "$out"
status=0
for f in holiday.csv holiday.utf8.csv; do
  if ! cmp -s "$out/$f" "$root/res/$f"; then
    echo "res/$f is not what the generator makes; regenerate it with bash tools/holidays/make_holiday_list.sh" >&2
    as_text=(cat)
    [ "$f" = holiday.csv ] && as_text=(iconv -f CP932 -t UTF-8)
    diff <("${as_text[@]}" "$root/res/$f") <("${as_text[@]}" "$out/$f") | head -n 20 >&2 || true
    status=1
  fi
done
[ "$status" = 0 ] && echo "res/holiday.csv and res/holiday.utf8.csv are what the generator makes"
exit "$status"
