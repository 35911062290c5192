#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in a build directory of their own and runs
# every one of them, as many side by side as there are processors:
#   bash scripts/fuzz.sh --short     20 seconds per target (part of scripts/test.sh)
#   bash scripts/fuzz.sh --long      10 minutes per target
#   bash scripts/fuzz.sh --time N    N seconds per target
# followed by target names (fuzz_profile ...) to run only those.
# A crash, a sanitizer report, a broken check, one input running longer than 10 seconds or a
# process using more than 2 GB fails the run; the input that did it is kept in
# <build>/fuzz-artifacts/<target>/ and the log in <build>/fuzz-logs/<target>.log. Inputs that
# found new paths collect in <build>/fuzz-corpus/<target>/ and are read again by the next run,
# beside the seed files in fuzz/corpus/<target>/.
# TESSALY_FUZZ_BUILD_DIR names the build directory (default build-fuzz).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

usage() {
  echo "usage: $0 [--short | --long | --time SECONDS] [TARGET...]" >&2
  exit 2
}
seconds=20
case "${1:---short}" in
  --short) seconds=20; shift || true ;;
  --long) seconds=600; shift ;;
  --time) seconds=${2:-}; [[ "$seconds" =~ ^[0-9]+$ ]] || usage; shift 2 ;;
  fuzz_*) ;;
  *) usage ;;
esac
wanted=("$@")  # names of targets to run (fuzz_profile ...); none: all

bash scripts/deps.sh  # clang and its fuzzing runtime among them
build=${TESSALY_FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -DTESSALY_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"

mkdir -p "$build/fuzz-logs"
targets=()
for bin in "$build"/fuzz-bin/fuzz_*; do
  name=$(basename "$bin")
  if [ ${#wanted[@]} -gt 0 ] && [[ " ${wanted[*]} " != *" $name "* ]]; then
    continue
  fi
  targets+=("$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no such target: ${wanted[*]}" >&2; exit 2; }

run_one() {
  local name=$1
  local corpus="$build/fuzz-corpus/$name" artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  local seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  # Reports end the run at once; the sanitizers' options make any report fatal.
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz-bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" \
      > "$build/fuzz-logs/$name.log" 2>&1
}

slots=$(nproc)
declare -A pid_of
failed=()
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$slots" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  pid_of[$name]=$!
  running=$((running + 1))
done
for name in "${targets[@]}"; do
  if wait "${pid_of[$name]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-logs/$name.log")
    echo "fuzz: $name: ${runs:-?} inputs in ${seconds} s, no findings"
  else
    failed+=("$name")
    echo "fuzz: $name FAILED; the end of its log ($build/fuzz-logs/$name.log):"
    tail -n 40 "$build/fuzz-logs/$name.log"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: findings in ${failed[*]}"; exit 1; }
