#!/usr/bin/env bash
# tessaly-holidays check: on a list holding every kind of fault it prints exactly the expected
# report and exits with 1, without touching the file; the default list passes; a checker placed
# as the install places it checks the program directory's list when no file is named; a missing
# file exits with 2.
# Arguments: the tessaly-holidays binary, the source tree.
set -euo pipefail
checker=$1 root=$2
here="$root/tests/holiday_data"
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-checker.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

# The fixture is kept as UTF-8 for review; the program's lists are code page 932 with CR LF.
sed 's/$/\r/' "$here/checker_faults.utf8.csv" | iconv -f UTF-8 -t CP932 > "$work/holiday.csv"
chmod a-w "$work/holiday.csv"
before=$(sha256sum < "$work/holiday.csv")
status=0
(cd "$work" && "$checker" check holiday.csv) > "$work/report" || status=$?
[ "$status" = 1 ] || fail "the faulty list gave exit status $status, expected 1"
diff -u "$here/checker_faults.expected" "$work/report" >&2 || fail "the report differs from checker_faults.expected"
[ "$(sha256sum < "$work/holiday.csv")" = "$before" ] || fail "the checker changed the file"
[ -z "$(find "$work" -mindepth 1 -newer "$work/holiday.csv" ! -name report)" ] || fail "the checker left files behind"

"$checker" check "$root/res/holiday.csv" > "$work/shipped" || fail "the default list has faults: $(cat "$work/shipped")"
grep -q ' rules, no faults$' "$work/shipped" || fail "unexpected report on the default list: $(cat "$work/shipped")"

# <prefix>/bin/tessaly-holidays and <prefix>/lib/tessaly/holiday.csv, as installed.
mkdir -p "$work/prefix/bin" "$work/prefix/lib/tessaly"
cp "$checker" "$work/prefix/bin/tessaly-holidays"
cp "$work/holiday.csv" "$work/prefix/lib/tessaly/holiday.csv"
status=0
(cd / && "$work/prefix/bin/tessaly-holidays" check) > "$work/default" || status=$?
[ "$status" = 1 ] || fail "the default list of the program directory gave exit status $status, expected 1"
grep -qF "$work/prefix/lib/tessaly/holiday.csv:4: " "$work/default" || fail "not the program directory's list: $(head -n 2 "$work/default")"

status=0
"$checker" check "$work/none.csv" 2> "$work/missing" || status=$?
[ "$status" = 2 ] || fail "a missing file gave exit status $status, expected 2"
grep -q 'no such file' "$work/missing" || fail "no message for a missing file"
echo "the checker reports every kind of fault, passes the default list and reads only"
