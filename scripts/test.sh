#!/usr/bin/env bash
# The one command that runs every test on a fresh Debian machine: installs what the build and
# the tests need, checks the include graph against the layers, builds the program and its tests,
# runs them all through CTest, then builds and runs the suite again, end-to-end tests included,
# under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and gives every fuzz
# target a short run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

bash scripts/deps.sh

# The include graph first: an include against the layers fails the run before anything is built.
python3 scripts/check-layers.py
# Every program the tests start is named with its package, and that package is in the lists just
# installed: a missing one fails here, not as a silent wait inside a test.
python3 scripts/check-programs.py

jobs=$(nproc)
build=${TESSALY_BUILD_DIR:-build}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"
# The end-to-end tests each run the real program on a private X display; they run after the
# others and a few at a time, so that a loaded machine does not starve their windows.
e2e_jobs=$(( jobs < 4 ? jobs : 4 ))
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE e2e
ctest --test-dir "$build" --output-on-failure -j "$e2e_jobs" -L e2e

if [ "${TESSALY_SKIP_SANITIZERS:-0}" != 1 ]; then
  asan=${build}-asan
  cmake -S . -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON -DTESSALY_BENCH=OFF > "$asan.configure.log" 2>&1 || { cat "$asan.configure.log"; exit 1; }
  cmake --build "$asan" -j "$jobs"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions="$here/tests/lsan.supp"
  ctest --test-dir "$asan" --output-on-failure -j "$jobs" -LE e2e
  # The end-to-end tests again, on the sanitized program: the X11 code and the real desktop's
  # paths run under the sanitizers too, and a report fails the test whose program made it.
  ctest --test-dir "$asan" --output-on-failure -j "$e2e_jobs" -L e2e
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
fi

# A short run of every fuzz target (clang, libFuzzer); scripts/fuzz.sh --long is the long run.
if [ "${TESSALY_SKIP_FUZZ:-0}" != 1 ]; then
  TESSALY_FUZZ_BUILD_DIR=${build}-fuzz bash scripts/fuzz.sh --short
fi
