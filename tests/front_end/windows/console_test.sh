#!/usr/bin/env bash
# Runs the console tests under Wine inside a tmux pane of 80 x 25, so that
# they have a real console; their report goes to a file and is shown here.
#   console_test.sh WINE_RUN TEST_PROGRAM
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
wine_run=$(realpath "$1")
program=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../support/tmux.sh"
tmux_test_start zozez-console-test

tm new-session -d -s t -x 80 -y 25 -c "$work" \
  "'$wine_run' '$program' > '$work/report' 2>&1; echo \$? > '$work/status'; sleep 600"
tm set -g status off >/dev/null
wait_until "the tests to end" test -s "$work/status"
tr -d '\r' < "$work/report"
exit "$(cat "$work/status")"
