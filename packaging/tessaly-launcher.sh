#!/bin/sh
# Tessaly launcher, installed as <prefix>/bin/tessaly. The program keeps its settings, holiday
# list and notes beside its own file, in <prefix>/lib/tessaly/, and finds that directory from its
# real path; this script starts it there, wherever the launcher itself is called from. The
# program itself tells the user when that directory cannot be written.
set -eu
self=$(readlink -f -- "$0")
program_dir=$(cd -- "$(dirname -- "$self")/../lib/tessaly" 2>/dev/null && pwd -P) || program_dir=
if [ -z "$program_dir" ] || [ ! -x "$program_dir/tessaly" ]; then
  echo "tessaly: the program is missing beside this launcher (expected it in $(dirname -- "$self")/../lib/tessaly/)" >&2
  exit 127
fi
exec "$program_dir/tessaly" "$@"
