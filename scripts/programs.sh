# Sourced by the session helpers, the tests and the benchmark: asks for the programs they are
# about to start, by the table scripts/programs.txt, before anything is started.
#   programs_need PROGRAM...   returns when every PROGRAM is installed; otherwise says which one
#                              is missing and which package installs it, and exits with status 1
#   programs_package PROGRAM   prints PROGRAM's package and list from the table ("PACKAGE LIST")

PROGRAMS_TABLE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/programs.txt"

programs_package() {
  awk -v p="$1" '$1 == p && $1 !~ /^#/ { print $2, $3; found = 1; exit } END { exit !found }' "$PROGRAMS_TABLE"
}

programs_need() {
  local program entry package list how
  for program in "$@"; do
    entry=$(programs_package "$program") ||
      { echo "$program is not in $PROGRAMS_TABLE: name it there with its package" >&2; exit 1; }
    command -v "$program" >/dev/null 2>&1 && continue
    read -r package list <<<"$entry"
    how="bash scripts/deps.sh"
    [ "$list" != bench ] || how="bash scripts/deps.sh --bench"
    echo "$program is not installed: \`$how\` installs it (package $package)" >&2
    exit 1
  done
}
