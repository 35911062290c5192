#!/usr/bin/env bash
# test_panel_comes_later.sh under xfwm4 (with its compositor) instead of openbox.
# Arguments: the tessaly binary, the artifacts directory.
# timeout: 900
TESSALY_WM=xfwm4 exec bash "$(dirname "$0")/test_panel_comes_later.sh" "$@"
