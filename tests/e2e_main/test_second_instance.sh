#!/usr/bin/env bash
# A second start shows "already running" once and ends with status 0; the first copy keeps
# exactly one main window and one tray icon. So it is also after the running copy's lock file, or
# its whole directory, was removed. A lock that cannot be taken for another reason (its
# place is a directory, or a directory of the wrong kind) is told on standard error, with status 1
# and no window.
# Arguments: the tessaly binary, the artifacts directory.
set -euo pipefail
source "$(dirname "$0")/main_lib.sh"
main_setup "$1" "$2"

main_prog_dir
main_launch
first=$PROG_PID
xsession_wait 15 main_tray_icons_are "$first" 1 || { echo "the first copy shows no tray icon" >&2; exit 1; }

# refused_start WHAT: a copy started now shows "already running" and nothing else, ends with
# status 0 once it is answered, and the first copy keeps its one window and one tray icon.
refused_start() {
  main_start_copy
  second=$PID
  xsession_wait_window "$second" 30 > /dev/null || { echo "$1: the second copy showed no message" >&2; exit 1; }
  xsession_screenshot "$ARTIFACTS/second-instance-message-$2.png"
  xsession_wait 10 main_windows_are "$second" 1 || { echo "$1: the second copy shows more than its message" >&2; exit 1; }
  xsession_wait 10 main_tray_icons_are "$second" 0 || { echo "$1: the second copy added a tray icon" >&2; exit 1; }
  main_answer_box "$second"
  main_wait_end "$second" 15 || { echo "$1: the second copy did not end after its message" >&2; exit 1; }
  [ "$MAIN_STATUS" = 0 ] || { echo "$1: the second copy ended with status $MAIN_STATUS" >&2; exit 1; }

  xsession_wait 10 main_windows_are "$first" 1 || { echo "$1: the first copy lost or gained windows" >&2; exit 1; }
  xsession_wait 10 main_tray_icons_are "$first" 1 || { echo "$1: the first copy does not show exactly one tray icon" >&2; exit 1; }
}
refused_start "a second start" plain
# A cleaner (or the user) removes the running copy's lock file, then its whole directory: a copy
# started after that makes them anew and is still refused.
rm "$TESSALY_INSTANCE_DIR"/*.lock
refused_start "after the lock file was removed" file-removed
rm -rf "$TESSALY_INSTANCE_DIR"
refused_start "after the lock directory was removed" directory-removed
[ -d "$TESSALY_INSTANCE_DIR" ] || { echo "the second copy did not make the lock directory anew" >&2; exit 1; }

# Places where no lock can be had: each start ends at once, says why and shows nothing.
places=$(mktemp -d "${TMPDIR:-/tmp}/tessaly-lock-e2e.XXXXXX")
E2E_DIRS+=("$places")
mkdir -m 700 "$places/lock-is-a-directory" "$places/lock-is-a-directory/MurvoTessaly_App_Mutex.lock"
mkdir -m 755 "$places/open-to-others"
for place in lock-is-a-directory open-to-others; do
  main_prog_dir
  TESSALY_INSTANCE_DIR="$places/$place" main_start_copy
  main_wait_end "$PID" 30 || { echo "$place: the program still runs" >&2; exit 1; }
  [ "$MAIN_STATUS" = 1 ] || { echo "$place: the program ended with status $MAIN_STATUS" >&2; exit 1; }
  grep -q "single-instance lock.*$places/$place" "$PROG_DIR/stdout.log" ||
    { echo "$place: the program did not say why: $(cat "$PROG_DIR/stdout.log")" >&2; exit 1; }
done
echo "second start refused once, also after the lock file or directory was removed; one window and one tray icon remain; a lock that cannot be had is told"
