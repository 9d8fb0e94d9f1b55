#!/usr/bin/env bash
# The Windows installer as a player runs it, under Wine in a real terminal
# (tmux, 80 x 25): the distribution file and the sample image in a folder of
# their own, zozez.exe started there with the system's cmd.exe as COMSPEC.
# Checks the refusal of a window that is too small, the first screen, an image
# of the wrong length, "Patcher" (the translated image, no temporary file
# left), "Légalité" and "Quitter", and the failure report of an image that is
# a folder; after each run the terminal's mode is as before. Wine ends a
# console program on Ctrl-C whatever its mode, so none is sent.
#   installer_wine_test.sh WINE_RUN DISTRIBUTION_FILE SAMPLE_IMAGE TRANSLATED_IMAGE
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
wine_run=$(realpath "$1")
distribution=$(realpath "$2")
image=$(realpath "$3")
translated=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
folder=$work/folder # only the player's files: what the pane records goes to $work
socket="zozez-installer-wine-test-$$"
source "$here/../support/tmux.sh"
cleanup() {
  stop_tmux_server
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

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
start_installer() { # COLUMNS ROWS
  stop_tmux_server
  rm -f "$work/done" "$work/status" "$work/before" "$work/after"
  tm new-session -d -s t -x "$1" -y "$2" -c "$folder" \
    "stty -g > '$work/before'; env -u COMSPEC '$wine_run' zozez.exe; echo \$? > '$work/status';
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

echo "== Patcher with an image of the wrong length"
tm send-keys -t t Enter
wait_until "the refusal" pane_has "introuvable"
expect_row 6 "La rom (krv.smc) est introuvable ou ne correspond pas au patch à appliquer. Véri"
wait_until "the menu after the refusal" bar_is 11 "Patcher         |15 on 1"
[ "$(cd "$folder" && ls -A | tr '\n' ' ')" = "krv.smc zozez.exe " ] || fail "the refusal touched the folder"

echo "== Patcher"
cp "$image" "$folder/krv.smc"
tm send-keys -t t Enter
wait_until "the success line" pane_has "Patch appliqué avec succès !"
wait_until "the menu after the action" bar_is 11 "Patcher         |15 on 1"
expect_header
expect_row 5 ""
expect_row 6 "Application de zozez.ips..."
pane_has "Opération en cours..." && fail "the busy text is still on screen"
expect_menu 1
cmp -s "$folder/zozez.smc" "$translated" || fail "zozez.smc is not the translated sample image"
cmp -s "$folder/krv.smc" "$image" || fail "krv.smc has changed"
cmp -s "$folder/zozez.exe" "$distribution" || fail "zozez.exe has changed"
left=$(cd "$folder" && ls -A | tr '\n' ' ')
[ "$left" = "krv.smc zozez.exe zozez.smc " ] || fail "the folder holds: $left"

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
expect_header
expect_row 5 ""
farewell="Merci d'utiliser les traductions Veltrane ! N'oubliez pas de visiter notre site (http://veltrane.example.org) pour des mises à jour et nouvelles traductions."
row6=$(cells 6 1 80)
shown="${row6%|*}$(pane_row 7)"
[ "$shown" = "$farewell" ] || fail "rows 6-7 show '$shown'"

echo "== an image that is a folder: the failure report, then a key ends the run with status 1"
rm -f "$folder/krv.smc" "$folder/zozez.smc"
mkdir "$folder/krv.smc"
start_installer 80 25
wait_until "the menu" bar_is 16 "Quitter         |0 on 7"
tm send-keys -t t Enter
wait_until "the failure report" pane_has "Hit any key to return to system"
pane_has "Permission denied in module VTPATCH  at address " || fail "no failure line"
# Keys typed during the report's pause are discarded: type until one ends the run.
press_until_ended() {
  ended && return 0
  tm send-keys -t t x
  sleep 0.3
  ended
}
wait_until "the end" press_until_ended
expect_end 1 # the failure report is not a success

echo "PASS"
