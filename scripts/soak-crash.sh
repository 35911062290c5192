#!/usr/bin/env bash
# The long run of the crash-safety test: the save driver, which saves day notes and the settings
# through the program's own save code, is killed with SIGKILL at random moments, and after every
# kill each file must hold its old or its new content byte for byte, with nothing left behind that
# a reader would take for data.
#   bash scripts/soak-crash.sh [KILLS]    default 1000 kills
# TESSALY_BUILD_DIR names the build directory (default build); it is configured and the test
# built there first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

kills=${1:-1000}
[[ "$kills" =~ ^[0-9]+$ ]] && [ "$kills" -gt 0 ] || { echo "usage: $0 [KILLS]" >&2; exit 2; }
build=${TESSALY_BUILD_DIR:-build}

bash scripts/deps.sh
mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/soak-configure.log" 2>&1 ||
  { cat "$build/soak-configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target test_reliability tessaly_save_driver
TESSALY_CRASH_KILLS=$kills "$build/tests-bin/test_reliability" --gtest_filter='CrashSafety.*'
