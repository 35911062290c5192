#!/usr/bin/env bash
# Every command of the README's shell blocks, as the README gives it, in a copy of the source tree
# and with a home directory of its own, in the README's order (the uninstaller last):
# - the run command, without a display: it builds the gadget alone, starts it on a virtual display
#   and saves a screenshot; ended by SIGTERM, by Ctrl+C (SIGINT to its process group), by SIGHUP
#   and by the gadget's own end, it leaves none of its processes and no temporary folder;
# - the install recipe (a stripped program in ~/.local), the launcher, autostart, the iconv round
#   trip, the input-method checks, the launcher with an input method and with a scale factor, and
#   the uninstaller, which keeps the user's files.
# Every other command is run as typed, in the README's order, and must succeed, so none goes
# untried; the only ones not run are the test command itself and those that install input
# methods or change the user's session.
# timeout: 2400
# Arguments: the tessaly binary (only its display helpers are used), the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/desktop_lib.sh"
programs_need identify readelf ps qtpaths6
desktop_setup "$1" "$2"
fail() { echo "$*" >&2; exit 1; }
log="$ARTIFACTS/readme-commands.log"
: > "$log"

# At most four processors, as a build beside other work should take; nproc in the README's
# commands then says four too.
if [ "$(nproc)" -gt 4 ]; then
  cpus=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ if (NF == 2) for (i = $1; i <= $2; i++) print i; else print $1 }' | shuf -n 4 | paste -sd,)
  taskset -pc "$cpus" $$ > /dev/null
fi

# The commands run as a user types them: a build directory chosen for the test command that runs
# this test is not theirs.
unset TESSALY_BUILD_DIR TESSALY_FUZZ_BUILD_DIR
# The source tree as a fresh clone has it: the tracked files and new ones not ignored.
src="$WORK/src"
mkdir -p "$src"
if git -C "$desktop_here" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  while IFS= read -r -d '' f; do
    [ -e "$desktop_here/$f" ] && (cd "$desktop_here" && cp --parents -P -- "$f" "$src/")
  done < <(git -C "$desktop_here" ls-files -z --cached --others --exclude-standard)
else
  tar -C "$desktop_here" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$src" -xf -
fi

export HOME="$WORK/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME
# ~/.local/bin is on the PATH of a login once it exists.
export PATH="$HOME/.local/bin:$PATH"
prefix="$HOME/.local"
program_dir="$prefix/lib/tessaly"
cd "$src"

mapfile -t commands < <(awk '/^```sh$/ { on = 1; next } /^```/ { on = 0 } on' README.md |
  sed -E 's/[[:space:]]+#.*$//' | grep -v '^[[:space:]]*$')
[ "${#commands[@]}" -gt 10 ] || fail "only ${#commands[@]} commands found in the README"

# run_script HOW: the run command without a display, ended by HOW (term, int, hup or gadget);
# checks that it ran the gadget and that nothing of it is left afterwards.
run_script() {
  local how=$1 out="$ARTIFACTS/readme-run-$1.log" tmp="$WORK/run-tmp" pid sid gadget i status=0 left
  mkdir -p "$tmp"
  # As from a terminal: in a session of its own, with the default reaction to the signals that a
  # command started in the background by this script would otherwise ignore.
  env --default-signal=INT,QUIT,HUP,TERM -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$tmp" setsid bash scripts/run.sh > "$out" 2>&1 &
  pid=$!
  # The first run builds the gadget.
  for i in $(seq 1 $((1500 * 5))); do
    grep -q '^Screenshot: ' "$out" && break
    kill -0 "$pid" 2>/dev/null || { cat "$out" >&2; fail "the run command ended before it showed the gadget"; }
    sleep 0.2
  done
  grep -q '^Screenshot: ' "$out" || { cat "$out" >&2; fail "the run command did not show the gadget in time"; }
  cat "$out" >> "$log"
  [ "$(identify -format '%m %w %h' "$src/build-release/screenshot.png")" = "PNG 1280 800" ] ||
    fail "the run command saved no screenshot of the display"
  sid=$(ps -o sid= -p "$pid" | tr -d ' ')
  [ "$sid" = "$pid" ] || fail "the run command is not the leader of its own session"
  for name in Xvfb openbox trayer tessaly; do
    ps -o comm= -s "$sid" | grep -qx "$name" || fail "the run command has no $name running"
  done
  [ -n "$(ls -A "$tmp")" ] || fail "the run command made no temporary folder"
  case "$how" in
    term) kill -TERM "$pid" ;;
    int) kill -INT -- "-$pid" ;;      # Ctrl+C reaches the whole foreground process group
    hup) kill -HUP -- "-$pid" ;;      # so does the hang-up of its terminal
    gadget)
      gadget=$(ps -o pid=,comm= -s "$sid" | awk '$2 == "tessaly" { print $1 }')
      kill -TERM "$gadget" ;;
  esac
  for i in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the run command did not end on $how"
  wait "$pid" || status=$?
  case "$how" in
    term) [ "$status" = 143 ] ;;
    int) [ "$status" = 130 ] ;;
    hup) [ "$status" = 129 ] ;;
    gadget) true ;;
  esac || fail "the run command ended on $how with status $status"
  left=$(ps -o pid=,comm= -s "$sid" || true)
  if [ -n "$left" ]; then
    kill $(awk '{ print $1 }' <<<"$left") 2>/dev/null || true  # this test's own leftovers
    fail "ended on $how, the run command left running: $left"
  fi
  left=$(ls -A "$tmp")
  [ -z "$left" ] || fail "ended on $how, the run command left in its temporary directory: $left"
  echo "run command ended by $how: nothing left" >> "$log"
}

# launch COMMAND: a README command that starts the installed gadget; waits for its window.
launch() {
  (cd "$WORK" && exec env $1) >> "$log" 2>&1 &
  PROG_PID=$!
  E2E_PIDS+=("$PROG_PID")
  MAIN_WID=$(xsession_wait_window "$PROG_PID" 30) || fail "'$1' mapped no window"
  [ "$(readlink "/proc/$PROG_PID/exe")" = "$program_dir/tessaly" ] || fail "'$1' ran $(readlink "/proc/$PROG_PID/exe")"
  xsession_geometry "$MAIN_WID"
}

width_1x=
uninstall=
ran=0
for cmd in "${commands[@]}"; do
  echo "\$ $cmd" >> "$log"
  case "$cmd" in
    'bash scripts/run.sh')
      for how in term int hup gadget; do
        run_script "$how"
      done
      cp "$src/build-release/screenshot.png" "$ARTIFACTS/readme-run-screenshot.png"
      ;;
    'bash scripts/test.sh')
      echo "(not run: the test command runs this test)" >> "$log"
      continue ;;
    'sudo apt-get install '* | 'im-config -n '*)
      echo "(not run: installs input methods or changes the user's session)" >> "$log"
      continue ;;
    'tessaly' | 'QT_IM_MODULE='*' tessaly' | 'QT_SCALE_FACTOR='*' tessaly')
      launch "$cmd"
      case "$cmd" in
        tessaly)
          width_1x=$GW
          xsession_wait 10 test -d "$program_dir/data" || fail "the installed gadget did not create its data folder" ;;
        QT_SCALE_FACTOR=2*)
          [ -n "$width_1x" ] && [ "$GW" -ge $((2 * width_1x - 2)) ] ||
            fail "at scale 2 the window is $GW pixels wide, at scale 1 ${width_1x:-unknown}" ;;
      esac
      desktop_stop_program
      ;;
    'tessaly-uninstall')
      uninstall=$cmd  # last, once every other command has used the installed gadget
      continue ;;
    *)
      # As typed into a shell: unset variables expand to nothing.
      set +u
      status=0
      eval "$cmd" >> "$log" 2>&1 || status=$?
      set -u
      [ "$status" = 0 ] || { tail -n 30 "$log" >&2; fail "README command failed ($status): $cmd"; }
      case "$cmd" in
        'cmake --install '*)
          [ -x "$program_dir/tessaly" ] || fail "the install recipe placed no program in $program_dir"
          if readelf -S -W "$program_dir/tessaly" | grep -Eq ' \.(symtab|debug_[a-z]+) '; then
            fail "the installed program carries symbols or debug information"
          fi
          [ -x "$prefix/bin/tessaly-uninstall" ] || fail "the install placed no uninstaller" ;;
        'tessaly-autostart on')
          [ -f "$HOME/.config/autostart/tessaly.desktop" ] || fail "autostart on wrote no entry" ;;
        'tessaly-autostart status')
          tail -n 2 "$log" | grep -q '^on: ' || fail "autostart status does not say on" ;;
        'tessaly-autostart off')
          [ ! -e "$HOME/.config/autostart/tessaly.desktop" ] || fail "autostart off left the entry" ;;
        'iconv -f UTF-8 '*)
          cmp -s holiday.csv "$src/res/holiday.csv" || fail "the iconv round trip changed holiday.csv" ;;
        'ls "$(qtpaths6 --plugin-dir)/platforminputcontexts"')
          tail -n 5 "$log" | grep -qx libibusplatforminputcontextplugin.so || fail "no IBus plugin listed" ;;
      esac
      ;;
  esac
  ran=$((ran + 1))
done
[ -n "$uninstall" ] || fail "the README names no uninstaller"
cd "$WORK"
printf '1,255,1,134' > "$program_dir/data/20260101.dat"
eval "$uninstall" >> "$log" 2>&1 || fail "README command failed: $uninstall"
left=$(cd "$prefix" && find . \( -type f -o -type l \) | sort | tr '\n' ' ')
[ "$left" = "./lib/tessaly/data/20260101.dat ./lib/tessaly/holiday.csv ./lib/tessaly/holiday.txt ./lib/tessaly/tessaly.ini " ] ||
  fail "after uninstalling $prefix holds: $left"
[ ! -e "$HOME/.config/autostart/tessaly.desktop" ] || fail "the autostart entry outlived the uninstall"
echo "ran $((ran + 1)) README commands"
