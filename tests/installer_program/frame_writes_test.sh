#!/usr/bin/env bash
# How many write(2) calls the installer makes to its terminal for one key: the
# assembled zozez.exe runs under strace in a real terminal (tmux, 80 x 25);
# each of Down, Up and Down again must reach the terminal as one write, between
# the read that takes the key and the wait for the next one. The screen after
# the keys is the one the menu draws.
#   frame_writes_test.sh DISTRIBUTION_FILE SAMPLE_IMAGE
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
command -v strace >/dev/null || { echo "strace is not installed: skipped"; exit 77; }
distribution=$(realpath "$1")
image=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../support/tmux.sh"
tmux_test_start zozez-frame-test
folder=$work/folder

on_failure() {
  echo "--- system calls:"
  tail -40 "$work/calls" 2>/dev/null || true
}

cells() { tm capture-pane -p -e -t t | python3 "$here/pane_cells.py" "$1" "$2" "$3"; }
source "$here/installer_screen.sh"

# Tracing may be refused (a container without ptrace): then nothing can be counted.
if ! strace -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here: skipped"
  exit 77
fi

mkdir "$folder"
cp "$distribution" "$folder/zozez.exe"
cp "$image" "$folder/krv.smc"
tm new-session -d -s t -x 80 -y 25 -c "$folder" \
  "env -u COMSPEC strace -qq -o '$work/calls' -e trace=read,write,poll -s 8 ./zozez.exe;
   touch '$work/done'; sleep 600"
tm set -g status off >/dev/null

# The writes to the terminal since the last key was read, once the program waits again: the
# trace's lines after the last read of standard input, which a poll must follow.
writes_for_last_key() {
  python3 - "$work/calls" <<'EOF'
import re, sys
lines = open(sys.argv[1], encoding="latin-1").read().splitlines()
reads = [i for i, line in enumerate(lines) if re.match(r"read\(0, .*\) *= [1-9]", line)]
if not reads:
    sys.exit(1)
after = lines[reads[-1] + 1:]
polls = [i for i, line in enumerate(after) if line.startswith("poll(")]
if not polls:
    sys.exit(1)
print(sum(1 for line in after[:polls[0]] if line.startswith("write(1,")))
EOF
}
waits_after_key() { writes_for_last_key >/dev/null; }
keys_taken() { grep -cE '^read\(0, .*\) *= [1-9]' "$work/calls" || true; }
more_keys_taken() { [ "$(keys_taken)" -gt "$1" ]; }

wait_until "the menu" pane_has "Quitter"
expect_menu 1
keys_read=0
for case in "Down|2" "Up|1" "Down|2"; do
  key=${case%|*}
  selected=${case#*|}
  before=$(keys_taken)
  tm send-keys -t t "$key"
  wait_until "$key read" more_keys_taken "$before"
  wait_until "the wait after $key" waits_after_key
  writes=$(writes_for_last_key)
  echo "$key: $writes write(2) to the terminal"
  [ "$writes" = 1 ] || fail "$key made $writes writes to the terminal, not 1"
  wait_until "entry $selected highlighted" bar_is $((10 + selected)) "${labels[selected - 1]}|15 on 1"
  expect_menu "$selected"
  keys_read=$((keys_read + 1))
done
echo "PASS: one write per key ($keys_read keys)"
