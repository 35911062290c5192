#!/usr/bin/env bash
# The session helpers signal only the processes the test itself started and that still run: a
# child that has ended is reaped at once, and on a busy machine its process number soon belongs
# to some other process (another test's program), which a late SIGTERM would end without a word.
# Here a process of another shell stands in for that stranger; it must outlive every helper that
# ends a test's processes.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/../support/e2e_lib.sh"

fail() { echo "$1" >&2; exit 1; }
stranger=$(bash -c 'sleep 120 >/dev/null 2>&1 & echo $!')
trap 'kill "$stranger" 2>/dev/null || true' EXIT
# Running, not a zombie: a process whose parent has gone may stay one where nothing reaps it.
stranger_runs() { ! e2e_process_gone "$stranger"; }
stranger_runs || fail "the stand-in process did not start"

xsession_end "a process of the test" "$stranger" 1
stranger_runs || fail "xsession_end ended a process this shell never started"

xsession_end_processes "$stranger"
stranger_runs || fail "xsession_end_processes ended a process this shell never started"

PROG_PID=$stranger
e2e_stop_program
stranger_runs || fail "e2e_stop_program ended a process this shell never started"

# A child that has ended is only reaped; one that runs is ended.
sleep 0 &
ended=$!
xsession_wait 5 xsession_not_own "$ended" || fail "a child that ended still counts as running"
xsession_end "an ended child" "$ended" 1
sleep 120 &
own=$!
xsession_own "$own" || fail "a running child does not count as the shell's own"
xsession_end "a running child" "$own" 5
xsession_own "$own" && fail "xsession_end left the shell's own child running"
# A process a child started (xfwm4 inside its D-Bus session) is the test's own as well.
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-own.XXXXXX")
bash -c 'sleep 120 & echo $! > "$1"; wait' sh "$work/pid" &
parent=$!
xsession_wait 5 test -s "$work/pid" || fail "the grandchild did not start"
grandchild=$(cat "$work/pid")
rm -rf "$work"
xsession_own "$grandchild" || fail "a process a child started does not count as the shell's own"
xsession_end "a grandchild" "$grandchild" 5
xsession_own "$grandchild" && fail "xsession_end left the grandchild running"
wait "$parent" 2>/dev/null || true
stranger_runs || fail "the stand-in process ended"
echo "only the test's own running processes were signalled"
