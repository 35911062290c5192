#!/usr/bin/env bash
# --help prints a usage line and --version the version, each with status 0, opening nothing: no
# window, no single-instance lock (they answer while another copy runs, which would otherwise
# be told "already running" in a message box), no file, and no display needed. Without a display
# (DISPLAY unset, or naming a display nobody serves) the program says it cannot open the display
# on standard error and ends with status 1: no abort, no advice of the toolkit's, no file.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"
log=$ARTIFACTS/command-line.log
: > "$log"

version=$(sed -n 's/^project(Tessaly VERSION \([0-9.]*\).*/\1/p' "$main_here/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }

main_prog_dir $'[DISP]\r\nX=100\r\nY=100\r\n'
listing() { (cd "$PROG_DIR" && find . -print0 | sort -z | xargs -0 sha256sum 2>/dev/null; ls -la "$TESSALY_INSTANCE_DIR"); }
before=$(listing)

# Runs the program in its directory with the given environment changes and arguments; sets
# STATUS, OUT and ERR. A run that waits for anything (a window, a message box) hits the limit.
run() {  # [VAR=VALUE | -u VAR]... -- ARGS...
  local env_args=()
  while [ "$1" != -- ]; do env_args+=("$1"); shift; done
  shift
  STATUS=0
  (cd "$PROG_DIR" && exec env "${env_args[@]}" timeout 20 ./tessaly "$@") >"$XSESSION_DIR/out" 2>"$XSESSION_DIR/err" || STATUS=$?
  OUT=$(cat "$XSESSION_DIR/out") ERR=$(cat "$XSESSION_DIR/err")
  printf '== %s %s\nstatus %s\nstdout:\n%s\nstderr:\n%s\n' "${env_args[*]}" "$*" "$STATUS" "$OUT" "$ERR" >> "$log"
}

check_answers() {  # WHEN
  local display
  for display in "DISPLAY=$DISPLAY" "-u DISPLAY"; do
    # shellcheck disable=SC2086
    run $display -- --help
    [ "$STATUS" = 0 ] && [ -z "$ERR" ] && grep -q '^Usage: tessaly \[--help | --version\]$' <<<"$OUT" ||
      { echo "$1, $display: --help gave status $STATUS, stdout '$OUT', stderr '$ERR'" >&2; exit 1; }
    # shellcheck disable=SC2086
    run $display -- --version
    [ "$STATUS" = 0 ] && [ -z "$ERR" ] && [ "$OUT" = "tessaly $version" ] ||
      { echo "$1, $display: --version gave status $STATUS, stdout '$OUT', stderr '$ERR'" >&2; exit 1; }
  done
}

check_answers "alone"
[ "$(listing)" = "$before" ] || { echo "--help or --version wrote a file or took the lock" >&2; exit 1; }

# The same while a copy runs: it holds the lock, and a second copy that took it would show the
# "already running" box and wait for it.
main_launch
check_answers "beside a running copy"
[ "$(main_visible_windows "$PROG_PID" | wc -l)" = 1 ] || { echo "a window appeared beside the running copy" >&2; exit 1; }
xsession_screenshot "$ARTIFACTS/command-line-beside.png"
main_stop_program
before=$(listing)

# No display: a display number with no server behind it, and no DISPLAY at all.
n=900
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
for case in "DISPLAY=:$n|\":$n\"" "-u DISPLAY|(DISPLAY is not set)"; do
  env_arg=${case%%|*} named=${case#*|}
  # shellcheck disable=SC2086
  run $env_arg --
  [ "$STATUS" = 1 ] || { echo "$env_arg: status $STATUS, expected 1; stderr '$ERR'" >&2; exit 1; }
  [[ "$ERR" == "tessaly: cannot open the display $named"* ]] && [ "$(grep -c . <<<"$ERR")" = 1 ] ||
    { echo "$env_arg: stderr '$ERR'" >&2; exit 1; }
  [ -z "$OUT" ] || { echo "$env_arg: stdout '$OUT'" >&2; exit 1; }
  [ "$(listing)" = "$before" ] || { echo "$env_arg: a file was written or the lock taken" >&2; exit 1; }
done
echo "--help, --version and no display answered without opening anything (log: $log)"
