#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12 machine, not on this one, where packages
# installed earlier by hand can hide a missing install step: builds a clean Debian 12 root with
# debootstrap, puts a clean clone of the committed HEAD in it, and runs there, as root and
# without a display, first the run command (until it has saved its screenshot, then ended with
# SIGTERM as Ctrl+C would) and then the test command, to its end.
#   bash scripts/fresh-check.sh            the whole check; needs root (debootstrap, chroot, mount)
#   FRESH_DIR=DIR bash scripts/fresh-check.sh
#                                          the root and the logs in DIR (default build-fresh/)
#   FRESH_TEST_ENV="TESSALY_SKIP_FUZZ=1" bash scripts/fresh-check.sh
#                                          variables for the test command inside the root
# The root gets the machine's own package sources (and their keys), and the certificate bundle
# that NODE_EXTRA_CA_CERTS names, if any, so that apt and npm reach what they reach here. Every
# step's time is printed at the end; the logs, the run command's screenshot and the test
# command's output stay in the directory. The status is that of the first command that failed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

[ "$(id -u)" -eq 0 ] || { echo "fresh-check.sh needs root (debootstrap, chroot and mount)" >&2; exit 2; }
if ! command -v debootstrap >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

out=${FRESH_DIR:-$here/build-fresh}
case "$out" in /*) ;; *) out="$here/$out" ;; esac
root="$out/root"
extra_certs=/usr/local/share/fresh-check/extra-ca-certificates.crt
mkdir -p "$out"

# The processes started inside the root: those whose root directory is the root's.
root_processes() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && echo "${p#/proc/}"
  done
  return 0
}
# Ends whatever still runs inside the root, then unmounts what this script mounted there,
# innermost first. Runs at any exit, and before a root left by an earlier run is removed.
release_root() {
  local pids i m
  pids=$(root_processes)
  if [ -n "$pids" ]; then
    kill $pids 2>/dev/null || true
    for i in $(seq 1 50); do
      [ -n "$(root_processes)" ] || break
      sleep 0.1
    done
    pids=$(root_processes)
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
  fi
  for m in $(awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts | sort -r); do
    umount -l "$m" 2>/dev/null || true
  done
}
trap release_root EXIT
# A stop by a signal ends the script through its exit trap too, so no mount of the root stays.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

times=()
step() {  # NAME COMMAND...: runs COMMAND, records how long it took
  local name=$1 start status=0
  shift
  start=$(date +%s)
  echo "== $name"
  "$@" || status=$?
  times+=("$(printf '%-36s %5d s  %s' "$name" $(( $(date +%s) - start )) "$([ "$status" = 0 ] && echo passed || echo "FAILED ($status)")")")
  return "$status"
}
report() {
  echo
  echo "Fresh Debian 12 root, $(nproc) processors:"
  printf '  %s\n' "${times[@]}"
}

make_root() {
  release_root
  rm -rf "$root"
  debootstrap --variant=minbase bookworm "$root" > "$out/debootstrap.log" 2>&1 ||
    { tail -n 30 "$out/debootstrap.log" >&2; return 1; }
  # The package sources of this machine, and the keys they are signed with.
  local f key
  rm -f "$root/etc/apt/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    mkdir -p "$root$(dirname "$f")"
    cp "$f" "$root$f"
    for key in $(sed -n 's/.*[Ss]igned-[Bb]y[:=] *\([^] ]*\).*/\1/p' "$f"); do
      [ -f "$key" ] && { mkdir -p "$root$(dirname "$key")"; cp "$key" "$root$key"; }
    done
  done
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # Beside the root's own certificates, where no package's update of them overwrites it.
  if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
    mkdir -p "$root/usr/local/share/fresh-check"
    cp "$NODE_EXTRA_CA_CERTS" "$root$extra_certs"
  fi
  # A clean clone of what is committed, with the shared folder beside it as CI has it.
  mkdir -p "$root/srv/fresh"
  git clone -q "$here" "$root/srv/fresh/tessaly"
  if [ -d "$here/../shared" ]; then
    cp -r "$here/../shared" "$root/srv/fresh/shared"
  fi
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mkdir -p "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
}

# COMMAND inside the root, as a login of root there would run it: a clean environment.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$extra_certs} \
    /bin/bash -c "cd /srv/fresh/tessaly && $1"
}

# The run command without a display: it must say where its screenshot is; then it is ended as
# Ctrl+C ends it, and must leave nothing running.
run_command() {
  local log="$out/run-command.log" pid i
  : > "$log"
  in_root "exec setsid bash scripts/run.sh" > "$log" 2>&1 < /dev/null &
  pid=$!
  for i in $(seq 1 3600); do
    grep -q '^Screenshot: ' "$log" && break
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; echo "the run command ended before its screenshot" >&2; return 1; }
    sleep 0.5
  done
  grep -q '^Screenshot: ' "$log" || { tail -n 30 "$log" >&2; echo "no screenshot after 30 minutes" >&2; return 1; }
  local shot
  shot=$(sed -n 's/^Screenshot: //p' "$log")
  cp "$root$shot" "$out/screenshot.png" || { echo "the screenshot $shot is not there" >&2; return 1; }
  # SIGINT to its process group (setsid made it one of its own), as the terminal's Ctrl+C sends it.
  local p group=
  for p in $(root_processes); do
    tr '\0' ' ' < "/proc/$p/cmdline" 2>/dev/null | grep -q 'bash scripts/run.sh' || continue
    group=$(ps -o pgid= -p "$p" | tr -d ' ')
    break
  done
  [ -n "$group" ] || { echo "the run command is not running" >&2; return 1; }
  kill -INT -- "-$group"
  for i in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { echo "the run command did not end on Ctrl+C" >&2; return 1; }
  wait "$pid" 2>/dev/null || true
  local left
  left=$(root_processes)
  [ -z "$left" ] || { echo "the run command left processes running:" >&2; ps -o pid,args -p $left >&2; return 1; }
  echo "screenshot: $out/screenshot.png"
}

test_command() {
  in_root "CI=true ${FRESH_TEST_ENV:-} bash scripts/test.sh" > "$out/test-command.log" 2>&1 < /dev/null ||
    { tail -n 60 "$out/test-command.log" >&2; return 1; }
  grep -E 'tests passed|passed, [0-9]+ failed' "$out/test-command.log" || true
}

status=0
step "a clean Debian 12 root" make_root || { report; exit 1; }
step "bash scripts/run.sh (no display)" run_command || status=$?
step "bash scripts/test.sh" test_command || { [ "$status" != 0 ] || status=$?; }
report
exit "$status"
