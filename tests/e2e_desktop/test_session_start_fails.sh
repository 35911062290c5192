#!/usr/bin/env bash
# A test session whose parts do not come up stops at once and says why: for each part (the window
# manager, xfwm4's D-Bus session, the compositor, the tray host, Xephyr) a stub of that program
# that refuses to start comes first on the PATH, and the session must end with status 1 within
# seconds, naming the part and printing the stub's own log line. A program that is not installed
# stops the session before anything starts, naming its package.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bin=$1 artifacts=$2
mkdir -p "$artifacts"
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-session-fails.XXXXXX")
trap 'rm -rf "$work"' EXIT

stub() {  # NAME: a directory holding a program NAME that prints a line and exits 1
  mkdir -p "$work/stub-$1"
  printf '#!/bin/sh\necho "stub %s refuses to start" >&2\nexit 1\n' "$1" > "$work/stub-$1/$1"
  chmod +x "$work/stub-$1/$1"
  echo "$work/stub-$1"
}

# Starts a session in a shell of its own with PATH and further NAME=VALUE settings; the session
# code to run is the last argument. Sets OUT (its output), STATUS and SECONDS_TAKEN.
session() {  # PATH NAME=VALUE... CODE
  local path=$1 start
  shift
  local code=${*: -1}
  local settings=("${@:1:$#-1}")
  start=$(date +%s)
  STATUS=0
  OUT=$(env PATH="$path" "${settings[@]}" bash -c "source '$here/tests/e2e_desktop/screen_lib.sh'; trap screen_teardown EXIT; $code" 2>&1) ||
    STATUS=$?
  SECONDS_TAKEN=$(($(date +%s) - start))
}

fails_loudly() {  # WHAT MESSAGE
  echo "$OUT" > "$artifacts/session-fails-$1.log"
  [ "$STATUS" = 1 ] || { echo "$1: the session ended with status $STATUS, not 1:" >&2; echo "$OUT" >&2; exit 1; }
  grep -qF "$2" <<<"$OUT" || { echo "$1: no \"$2\" in:" >&2; echo "$OUT" >&2; exit 1; }
  grep -qF "stub $1 refuses to start" <<<"$OUT" || { echo "$1: the program's own log is not shown:" >&2; echo "$OUT" >&2; exit 1; }
  # A refusing program is seen as soon as it has ended, not after the 20 s that a program which
  # comes up slowly is given.
  [ "$SECONDS_TAKEN" -lt 20 ] || { echo "$1: the failure took $SECONDS_TAKEN s" >&2; exit 1; }
  echo "$1 refusing to start stops the session at once: $2"
}

start=xsession_start
session "$(stub openbox):$PATH" "$start"
fails_loudly openbox "openbox did not start"
session "$(stub xfwm4):$PATH" TESSALY_WM=xfwm4 "$start"
fails_loudly xfwm4 "xfwm4 did not start"
session "$(stub dbus-run-session):$PATH" TESSALY_WM=xfwm4 "$start"
fails_loudly dbus-run-session "the D-Bus session for xfwm4 (dbus-run-session) did not start"
session "$(stub xcompmgr):$PATH" XSESSION_COMPOSITOR=xcompmgr "$start"
fails_loudly xcompmgr "xcompmgr did not start"
session "$(stub trayer):$PATH" "$start"
fails_loudly trayer "the tray host (trayer) did not start"
session "$(stub Xephyr):$PATH" "screen_setup_nested '$bin' '$work/artifacts' 1280x800"
fails_loudly Xephyr "Xephyr did not start"

# Not installed: a PATH with every program of this one except xcompmgr.
mkdir "$work/no-xcompmgr"
IFS=: read -r -a dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  [ -d "$dir" ] || continue
  for program in "$dir"/*; do
    [ -e "$program" ] || continue  # an empty folder of the PATH (a fresh machine's /usr/local/bin)
    name=${program##*/}
    [ "$name" = xcompmgr ] || [ -e "$work/no-xcompmgr/$name" ] || ln -s "$program" "$work/no-xcompmgr/$name"
  done
done
session "$work/no-xcompmgr" XSESSION_COMPOSITOR=xcompmgr "$start"
echo "$OUT" > "$artifacts/session-fails-missing.log"
want='xcompmgr is not installed: `bash scripts/deps.sh` installs it (package xcompmgr)'
[ "$STATUS" = 1 ] && grep -qF "$want" <<<"$OUT" || { echo "a missing xcompmgr was not named:" >&2; echo "$OUT" >&2; exit 1; }
# Nothing was started: no display came up before the question.
! grep -q 'did not start' <<<"$OUT" || { echo "the session started before it asked:" >&2; echo "$OUT" >&2; exit 1; }
echo "a program that is not installed stops the session before it starts, with its package"
