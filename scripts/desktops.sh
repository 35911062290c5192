#!/usr/bin/env bash
# The desktops beyond what the test command runs: the test command runs one scenario under each
# desktop (tests/e2e_desktops, CTest label "desktops": GNOME's mutter and KDE's kwin on X11, a
# Wayland session through XWayland); this runs that scenario and then every real-input test
# (tests/e2e_real_input, which the test command runs under openbox and xfwm4) under each of
# those desktops, and prints one line a test and desktop.
#   bash scripts/desktops.sh [DESKTOP...]   mutter, kwin, wayland (all three when none is named)
# TESSALY_BUILD_DIR names the build directory (build). The screenshots and logs go to
# BUILD/e2e-artifacts/desktops/<desktop>/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

desktops=("$@")
[ ${#desktops[@]} -gt 0 ] || desktops=(mutter kwin wayland)
for desktop in "${desktops[@]}"; do
  case $desktop in
    mutter|kwin|wayland) ;;
    *) echo "usage: $0 [mutter|kwin|wayland]..." >&2; exit 2 ;;
  esac
done

bash scripts/deps.sh
build=${TESSALY_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"

failed=0
pattern=$(IFS='|'; echo "${desktops[*]}")
ctest --test-dir "$build" --output-on-failure -L desktops -R "\\.($pattern)\$" || failed=1

# The real-input tests need the tools CTest hands them.
export TESSALY_XSELECTION=$here/$build/tests-bin/tessaly_xselection
export TESSALY_TEMPLATE_RECTS=$here/$build/tests-bin/tessaly_template_rects
export TESSALY_XWMSTATE=$here/$build/tests-bin/tessaly_xwmstate
export TESSALY_XSHOWDESKTOP=$here/$build/tests-bin/tessaly_xshowdesktop
results=()
for desktop in "${desktops[@]}"; do
  artifacts=$here/$build/e2e-artifacts/desktops/$desktop
  mkdir -p "$artifacts"
  for script in tests/e2e_real_input/test_*.sh; do
    name=$(basename "$script" .sh)
    start=$(date +%s)
    status=0
    TESSALY_WM=$desktop timeout 1200 bash "$script" "$here/$build/bin/tessaly" "$artifacts" \
      >"$artifacts/$name.out" 2>&1 || status=$?
    case $status in
      0) verdict=passed ;;
      77) verdict=skipped ;;
      *) verdict="FAILED: $(grep -v '^[[:space:]]' "$artifacts/$name.out" | grep -v '^pass' | head -n 1)"; failed=1 ;;
    esac
    results+=("$(printf '%-8s %-30s %4ss  %s' "$desktop" "$name" $(( $(date +%s) - start )) "$verdict")")
    echo "${results[-1]}"
  done
done
echo
printf '%s\n' "${results[@]}"
exit $failed
