#!/usr/bin/env bash
# "Patcher" of the assembled zozez.exe in a real terminal (tmux, 80 x 25) on a
# small tmpfs that fills at every step of the work (see full_disk.sh): each run
# short of room says "Disque plein", leaves no zozez.smc and no work folder,
# and leaves the player's files as they were. The test runs in a mount
# namespace of its own (as root, or as a user mapped to root), where it mounts
# the tmpfs; where none can be made, it is skipped.
#   full_disk_test.sh DISTRIBUTION_FILE SAMPLE_IMAGE TRANSLATED_IMAGE
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
if [ -z "${ZOZEZ_OWN_MOUNTS:-}" ]; then
  for how in -m -rm; do
    if unshare "$how" true 2>/dev/null; then
      exec env ZOZEZ_OWN_MOUNTS=1 unshare "$how" bash "$0" "$@"
    fi
  done
  echo "no mount namespace can be made here: skipped"
  exit 77
fi
unset TMUX
distribution=$(realpath "$1")
image=$(realpath "$2")
translated=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../support/tmux.sh"
tmux_test_start zozez-full-disk-test
disk=$work/disk
folder=$disk/player
# A program of the pane may still be ending (a sanitized one takes its time): let it go lazily.
cleanup_more() { umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null || true; }
on_failure() {
  echo "--- disk:"
  ls -laR "$disk" 2>/dev/null || true
  df -B1 "$disk" || true
}
cells() { tm capture-pane -p -e -t t | python3 "$here/pane_cells.py" "$1" "$2" "$3"; }
source "$here/installer_screen.sh"
source "$here/full_disk.sh"
menu_is_back() { bar_is 11 "Patcher         |15 on 1"; }

mkdir "$disk"
# Room for the program and the image, whatever the build (a sanitized one is several times larger),
# and 16 MiB for the work: each run then fills the disk to the room it leaves.
size_mib=$(( ($(stat -c %s "$distribution") + $(stat -c %s "$image")) / 1048576 + 16 ))
mount -t tmpfs -o "size=${size_mib}m" tmpfs "$disk"
mkdir "$folder"
cp "$distribution" "$folder/zozez.exe"
cp "$image" "$folder/krv.smc"
tm new-session -d -s t -x 80 -y 25 -c "$folder" "env -u COMSPEC ./zozez.exe; sleep 600"
tm set -g status off >/dev/null
wait_until "the menu" pane_has "Quitter"
sweep_full_disk $((64 * 1024)) "$distribution" "$image" "$translated"
echo "PASS"
