#!/usr/bin/env bash
# The installer on a zip archive of 16,000 members, in a real terminal (tmux, 80 x 25): 15,999
# that declare an image's length, then the headerless sample image, written for the run by
# tests/support/make_zips.py. Given as the first argument from another folder, and met in the
# image's folder, "Patcher" finds the last member, names it, and makes the translated zozez.smc;
# nothing else is left in the folder.
#   many_members_test.sh DISTRIBUTION_FILE SAMPLE_IMAGE TRANSLATED_IMAGE [WINE_RUN]
# With WINE_RUN (tools/wine_run.sh), the Windows zozez.exe runs under Wine.
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
distribution=$(realpath "$1")
image=$(realpath "$2")
translated=$(realpath "$3")
runner=()
if [ $# -ge 4 ]; then runner=("$(realpath "$4")"); fi
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../support/tmux.sh"
tmux_test_start zozez-many-members-test
source "$here/installer_screen.sh"

archive_name="Korvath (16000).zip"
mkdir "$work/roms" "$work/elsewhere"
python3 "$here/../support/make_zips.py" many "$image" "$work/roms/$archive_name" 16000
cp "$distribution" "$work/elsewhere/zozez.exe"

# Runs zozez.exe from FOLDER (with the image ARGUMENT, if any), chooses "Patcher", waits for the
# success line and the menu, and quits.
patch_in() { # FOLDER PROGRAM [ARGUMENT]
  local where=$1 program=$2 argument=${3:-}
  stop_tmux_server
  rm -f "$work/done"
  tm new-session -d -s t -x 80 -y 25 -c "$where" \
    "env -u COMSPEC ${runner[*]:+'${runner[0]}'} '$program' ${argument:+\"$argument\"}; touch '$work/done'; sleep 600"
  tm set -g status off >/dev/null
  wait_until "the menu" pane_has "Quitter"
  tm send-keys -t t Enter
  wait_until "the success line" pane_has "Patch appliqué avec succès !"
  wait_until "the menu after the action" pane_has "Quitter"
  expect_row 6 "Rom utilisée : $archive_name:Korvath (Japan).sfc"
  tm send-keys -t t Up
  sleep 0.2
  tm send-keys -t t Enter
  wait_until "the end" ended
}

echo "== the archive given as the first argument, from another folder"
given=$work/roms/$archive_name
if [ ${#runner[@]} -gt 0 ]; then given="Z:${given//\//\\}"; fi
patch_in "$work/elsewhere" "$work/elsewhere/zozez.exe" "$given"
cmp -s "$work/roms/zozez.smc" "$translated" || fail "roms/zozez.smc is not the translated image"
left=$(cd "$work/roms" && ls -A | tr '\n' ' ')
[ "$left" = "$archive_name zozez.smc " ] || fail "roms/ holds: $left"

echo "== the archive met in the folder"
rm "$work/roms/zozez.smc"
mv "$work/elsewhere/zozez.exe" "$work/roms/"
patch_in "$work/roms" ./zozez.exe
cmp -s "$work/roms/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"
left=$(cd "$work/roms" && ls -A | tr '\n' ' ')
[ "$left" = "$archive_name zozez.exe zozez.smc " ] || fail "the folder holds: $left"

echo "PASS"
