#!/bin/sh
# Tessaly launcher, installed as <prefix>/bin/tessaly. The program keeps its settings, holiday
# list and notes beside its own file, in <prefix>/lib/tessaly/, and finds that directory from its
# real path; this script starts it there, wherever the launcher itself is called from.
set -eu
self=$(readlink -f -- "$0")
program_dir=$(cd -- "$(dirname -- "$self")/../lib/tessaly" 2>/dev/null && pwd -P) || program_dir=
if [ -z "$program_dir" ] || [ ! -x "$program_dir/tessaly" ]; then
  echo "tessaly: the program is missing beside this launcher (expected it in $(dirname -- "$self")/../lib/tessaly/)" >&2
  exit 127
fi
if [ ! -w "$program_dir" ]; then
  echo "tessaly: $program_dir is not writable: settings and notes cannot be saved there" >&2
fi
exec "$program_dir/tessaly" "$@"
