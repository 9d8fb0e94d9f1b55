#!/usr/bin/env bash
# The Windows installer as a player runs it, under Wine in a real terminal
# (tmux, 80 x 25): the distribution file and the sample image in a folder of
# their own, zozez.exe started there with the system's cmd.exe as COMSPEC.
# Checks the refusal of a window that is too small, the first screen, an image
# of the wrong length and a wrong dump with their CRC32, "Patcher" (the
# translated image, no temporary file left), "Légalité" and "Quitter", the
# failure report of an image that is a folder, a headerless dump given as the
# first argument (dropped on zozez.exe), and a read-only krv.smc patched twice
# by an ordinary user; after each run the terminal's mode is as before. Wine ends a
# console program on Ctrl-C whatever its mode, so none is sent.
#   installer_wine_test.sh WINE_RUN DISTRIBUTION_FILE SAMPLE_IMAGE TRANSLATED_IMAGE
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
wine_run=$(realpath "$1")
distribution=$(realpath "$2")
image=$(realpath "$3")
translated=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../support/tmux.sh"
tmux_test_start zozez-installer-wine-test
folder=$work/folder # only the player's files: what the pane records goes to $work
prefix_command="" # runs the installer as an ordinary user, with a Wine prefix of that user's own
cleanup_more() {
  if [ -n "$prefix_command" ]; then
    # shellcheck disable=SC2086
    $prefix_command sh -c 'WINEPREFIX=$ZOZEZ_WINEPREFIX wineserver -k' 2>/dev/null || true
  fi
}

on_failure() {
  echo "--- folder:"
  ls -la "$folder" 2>/dev/null || true
}

# Wine's console draws colour 7 on 0 as the terminal's default colours, and clears the blanks at
# the end of a row instead of writing them: -N keeps those blanks in the capture.
cells() {
  tm capture-pane -p -e -N -t t | python3 "$here/pane_cells.py" "$1" "$2" "$3" |
    sed -E 's/\|default on /|7 on /; s/ on default$/ on 0/'
}
source "$here/installer_screen.sh"

# Starts zozez.exe in a fresh pane of COLUMNS x ROWS; "done" appears when it has ended, and the
# terminal's mode is kept from before and after. Wine's console host gives the terminal its mode
# back from a process of its own, a moment after the program has ended: the mode after is read
# once it is back, or after 5 s.
start_installer() { # COLUMNS ROWS [FOLDER [PROGRAM [ARGUMENT [PREFIX...]]]]
  local columns=$1 rows=$2 where=${3:-$folder} program=${4:-zozez.exe} argument=${5:-}
  shift 2
  shift $(($# < 3 ? $# : 3))
  stop_tmux_server
  rm -f "$work/done" "$work/status" "$work/before" "$work/after"
  tm new-session -d -s t -x "$columns" -y "$rows" -c "$where" \
    "stty -g > '$work/before'; env -u COMSPEC $* '$wine_run' '$program' ${argument:+\"$argument\"}; echo \$? > '$work/status';
     for _ in \$(seq 50); do [ \"\$(stty -g)\" = \"\$(cat '$work/before')\" ] && break; sleep 0.1; done;
     stty -g > '$work/after'; touch '$work/done'; sleep 600"
  tm set -g status off >/dev/null
}
expect_end() { # STATUS: the program's exit status; the terminal's mode is as it was
  [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status")"
  [ -s "$work/before" ] && cmp -s "$work/before" "$work/after" ||
    fail "terminal mode changed: $(cat "$work/before") -> $(cat "$work/after")"
}

mkdir "$folder"
cp "$distribution" "$folder/zozez.exe"

echo "== a window smaller than 80 x 25 is refused in one line"
start_installer 60 20
wait_until "the refusal" ended
# The line wraps at a blank in the narrow pane: the rows joined with blanks hold it whole.
tm capture-pane -p -t t | paste -sd' ' | grep -qF \
  "La fenêtre de la console doit avoir au moins 80 colonnes et 25 lignes (elle en a 60 x 20)." ||
  fail "no refusal line"
expect_end 1
[ "$(ls -A "$folder")" = "zozez.exe" ] || fail "the refusal touched the folder"

echo "== the first screen: the header and the menu, nothing else"
head -c 1000 "$image" > "$folder/krv.smc"
start_installer 80 25
wait_until "the menu" bar_is 16 "Quitter         |0 on 7"
expect_header
expect_empty_rows 5 10
expect_menu 1
expect_empty_rows 17 25

echo "== Patcher with an image of the wrong length, then a wrong dump of the right length"
# CRC-32 in upper-case hexadecimal: of the whole file, or of the data after a copier header.
crc_of() { python3 -c 'import sys, zlib; d = open(sys.argv[1], "rb").read()[int(sys.argv[2]):]; print("%08X" % zlib.crc32(d))' "$@"; }
expected_crc=$(crc_of "$image" 512)
row_is() { [ "$(pane_row "$1")" = "$2" ]; }
for case in "short|0" "spoilt|512"; do
  if [ "${case%|*}" = spoilt ]; then
    cp "$image" "$folder/krv.smc"
    printf 'X' | dd of="$folder/krv.smc" bs=1 seek=100000 conv=notrunc status=none
  fi
  crc_line="CRC32 de la rom : $(crc_of "$folder/krv.smc" "${case#*|}") ; CRC32 attendu : $expected_crc."
  tm send-keys -t t Enter
  wait_until "the refusal" row_is 9 "$crc_line"
  expect_row 6 "La rom (krv.smc) est introuvable ou ne correspond pas au patch à appliquer. Véri"
  wait_until "the menu after the refusal" bar_is 11 "Patcher         |15 on 1"
  [ "$(cd "$folder" && ls -A | tr '\n' ' ')" = "krv.smc zozez.exe " ] || fail "the refusal touched the folder"
done

echo "== Patcher"
cp "$image" "$folder/krv.smc"
tm send-keys -t t Enter
wait_until "the success line" pane_has "Patch appliqué avec succès !"
expect_patcher_succeeded

echo "== Légalité, one entry down"
tm send-keys -t t Down
wait_until "entry 2 selected" bar_is 12 "Légalité        |15 on 1"
tm send-keys -t t Enter
wait_until "the legal text" pane_has "Légalement, vous devez posseder la cartouche"
wait_until "the menu after the text" bar_is 12 "Légalité        |15 on 1"
expect_header
expect_row 5 ""
expect_menu 2

echo "== Quitter, reached with the up arrow's wrap from entry 1"
tm send-keys -t t Up
wait_until "entry 1 selected" bar_is 11 "Patcher         |15 on 1"
tm send-keys -t t Up
wait_until "entry 6 selected" bar_is 16 "Quitter         |15 on 1"
tm send-keys -t t Enter
wait_until "the end" ended
expect_end 0
expect_farewell

echo "== an image that is a folder: one line, and the program goes on"
rm -f "$folder/krv.smc" "$folder/zozez.smc"
mkdir "$folder/krv.smc"
start_installer 80 25
wait_until "the menu" bar_is 16 "Quitter         |0 on 7"
tm send-keys -t t Enter
wait_until "the refusal" pane_has "krv.smc est un dossier, pas une rom : rien n'a été modifié."
wait_until "the menu after the refusal" bar_is 11 "Patcher         |15 on 1"
[ "$(cd "$folder" && ls -A | tr '\n' ' ')" = "krv.smc zozez.exe " ] || fail "the refusal touched the folder"
tm send-keys -t t Up
wait_until "entry 6 selected" bar_is 16 "Quitter         |15 on 1"
tm send-keys -t t Enter
wait_until "the end" ended
expect_end 0

echo "== a zipped image named in another script, in a folder named so too, dropped on zozez.exe"
# The work folder, the tool's run in it and the result's rename all go through such a path.
zipped="$work/Jeux – é★"
mkdir "$zipped" "$work/elsewhere-zip"
python3 - "$image" "$zipped/コルヴァス ★.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Korvath – Épopée.sfc", open(sys.argv[1], "rb").read()[512:])
PY
start_installer 80 25 "$work/elsewhere-zip" "$folder/zozez.exe" "Z:${zipped//\//\\}\\コルヴァス ★.zip"
wait_until "the menu" bar_is 16 "Quitter         |0 on 7"
tm send-keys -t t Enter
wait_until "the success line" pane_has "Patch appliqué avec succès !"
expect_row 6 "Rom utilisée : ????? ?.zip:Korvath ? Épopée.sfc"
cmp -s "$zipped/zozez.smc" "$translated" || fail "the zipped image's zozez.smc is not the translated image"
left=$(cd "$zipped" && ls -A | tr '\n' ' ')
[ "$left" = "zozez.smc コルヴァス ★.zip " ] || fail "its folder holds: $left"

echo "== a headerless dump dropped on zozez.exe: its path as the first argument"
# Started from another folder, as Explorer starts a program that a file is dropped on.
mkdir "$work/roms" "$work/elsewhere"
tail -c +513 "$image" > "$work/roms/Korvath (Japan).sfc"
start_installer 80 25 "$work/elsewhere" "$folder/zozez.exe" "Z:${work//\//\\}\\roms\\Korvath (Japan).sfc"
wait_until "the menu" bar_is 16 "Quitter         |0 on 7"
tm send-keys -t t Enter
wait_until "the success line" pane_has "Patch appliqué avec succès !"
wait_until "the menu after the action" bar_is 11 "Patcher         |15 on 1"
expect_row 6 "Rom utilisée : Korvath (Japan).sfc"
cmp -s "$work/roms/zozez.smc" "$translated" || fail "roms/zozez.smc is not the translated image"
left=$(cd "$work/roms" && ls -A | tr '\n' ' ')
[ "$left" = "Korvath (Japan).sfc zozez.smc " ] || fail "roms/ holds: $left"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the current folder was written to"

echo "== a read-only krv.smc, as an ordinary user: the result can be patched and replaced"
# Root writes through a read-only file, so the run is an ordinary user's when the test is root's,
# with a Wine prefix of that user's own in a folder that the user owns.
readonly_folder=$work/readonly
mkdir -p "$readonly_folder"
cp "$distribution" "$readonly_folder/zozez.exe"
cp "$image" "$readonly_folder/krv.smc"
chmod 444 "$readonly_folder/krv.smc"
if [ "$(id -u)" = 0 ]; then
  user_home=$work/user-home
  mkdir -p "$user_home"
  chmod 755 "$work"
  chown 65534:65534 "$user_home" "$readonly_folder" "$readonly_folder/zozez.exe" "$readonly_folder/krv.smc"
  user_prefix=$user_home/wine-prefix
  prefix_command="setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR HOME=$user_home ZOZEZ_WINEPREFIX=$user_prefix"
  # The prefix is made once, before the pane starts: that takes a while.
  $prefix_command bash "$wine_run" cmd /c exit 0 </dev/null >/dev/null 2>&1 || fail "no Wine prefix for the user"
fi
for attempt in 1 2; do
  # shellcheck disable=SC2086
  start_installer 80 25 "$readonly_folder" zozez.exe "" $prefix_command
  wait_until "the menu" bar_is 16 "Quitter         |0 on 7"
  tm send-keys -t t Enter
  action_ended() { tm capture-pane -p -t t | grep -qE "Patch appliqué avec succès !|n'a pas été créé|Impossible"; }
  wait_until "the end of the action ($attempt)" action_ended
  wait_until "the menu after the action" bar_is 11 "Patcher         |15 on 1"
  pane_has "n'a pas été créé" && fail "no result on attempt $attempt"
  cmp -s "$readonly_folder/zozez.smc" "$translated" || fail "zozez.smc is not the translated image ($attempt)"
  [ "$(stat -c %A "$readonly_folder/zozez.smc" | cut -c3)" = w ] || fail "zozez.smc is read-only"
  cmp -s "$readonly_folder/krv.smc" "$image" || fail "krv.smc has changed"
done
echo "PASS"
