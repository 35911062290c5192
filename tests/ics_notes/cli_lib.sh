# Sourced by the command-line tests of the iCalendar export and import: program directories with
# a copy of the real program, runs of it without a display, and what they printed.
#   cli_setup BINARY                 a scratch directory removed at exit; sets CLI_BIN, CLI_TMP
#   cli_prog_dir NAME                a program directory with the program; prints its path
#   cli_run DIR ARGS...              runs DIR/tessaly without DISPLAY in DIR; sets STATUS, OUT, ERR
#   cli_note DIR NAME TEXT REST      writes DIR/data/NAME: TEXT (UTF-8, stored in code page 932),
#                                    then REST (",colour,kind,icon") as they are
#   cli_fail MESSAGE                 says what went wrong, with the last run, and ends the test
set -euo pipefail

cli_setup() {
  CLI_BIN=$1
  CLI_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-ics-XXXXXX")
  trap 'rm -rf "$CLI_TMP"' EXIT
  # The lock of these runs is their own, apart from any gadget the user runs.
  export TESSALY_INSTANCE_DIR=$CLI_TMP/lock
  # The machine's zone the expected days are for.
  export TZ=Asia/Tokyo
}

cli_prog_dir() {
  local dir=$CLI_TMP/$1
  mkdir -p "$dir" && cp "$CLI_BIN" "$dir/tessaly" && printf '%s\n' "$dir"
}

cli_run() {
  local dir=$1
  shift
  STATUS=0
  (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 ./tessaly "$@") >"$CLI_TMP/out" 2>"$CLI_TMP/err" || STATUS=$?
  OUT=$(cat "$CLI_TMP/out")
  ERR=$(cat "$CLI_TMP/err")
}

cli_note() {
  local dir=$1 name=$2 text=$3 rest=$4
  mkdir -p "$(dirname "$dir/data/$name")"
  { printf '%s' "$text" | iconv -f UTF-8 -t CP932; printf '%s' "$rest"; } > "$dir/data/$name"
}

cli_fail() {
  printf '%s\nlast run: status %s\nstdout:\n%s\nstderr:\n%s\n' "$1" "${STATUS:-}" "${OUT:-}" "${ERR:-}" >&2
  exit 1
}

# The bytes of every file under a directory, by name, to compare two directories or one before
# and after.
cli_listing() {
  (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}
