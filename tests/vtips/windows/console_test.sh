#!/usr/bin/env bash
# vtips.exe writing to a console (Wine's, in a tmux terminal of 80 x 25): its
# messages go through WriteConsoleW, so accents show whatever the console's
# code page, where UTF-8 bytes would show as other characters.
#   console_test.sh WINE_RUN VTIPS_EXE
set -euo pipefail
wine_run=$1
vtips=$2
command -v tmux >/dev/null || exit 77
export LC_ALL=C.UTF-8
# shellcheck source=tests/support/tmux.sh
source "$(dirname "$0")/../../support/tmux.sh"

work=$(mktemp -d)
socket=vtips-console-$$
trap 'stop_tmux_server; rm -rf "$work"' EXIT
printf 'PATCH\x00\x00\x02\x00\x02abEOF' >"$work/é.ips"
printf '0123456789' >"$work/cible ô.smc"

tm new-session -d -s t -x 80 -y 25 \
  "cd '$work' && '$wine_run' '$vtips' a é.ips 'cible ô.smc'; echo \"status \$?\"; sleep 600"
wait_until "the tool to end" pane_has "status "
pane_has "Application de é.ips..." || fail "the patch's name is not shown as typed"
pane_has "Patch appliqué avec succès !" || fail "the success line is not shown with its accents"
pane_has "status 0" || fail "the tool did not succeed"
[ "$(cat "$work/cible ô.smc")" = 01ab456789 ] || fail "the target was not patched"
echo "PASS: messages with accents on a console"
