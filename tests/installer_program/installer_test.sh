#!/usr/bin/env bash
# The installer as a player runs it, in a real terminal (tmux, 80 x 25): the
# distribution file and the sample image in a folder of their own, ./zozez.exe
# started there. Checks the first screen (text and colours), patches with
# "Patcher", checks the folder, quits with "Quitter" (reached by the up arrow's
# wrap from entry 1), and checks that the farewell text stays on screen and
# that the terminal's mode afterwards equals its mode before. Then patches a
# headerless dump given as the first argument, started from another folder, and
# gives paths that hold no image: each is refused in one line naming it.
#   installer_test.sh DISTRIBUTION_FILE SAMPLE_IMAGE TRANSLATED_IMAGE
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
distribution=$(realpath "$1")
image=$(realpath "$2")
translated=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../support/tmux.sh"
tmux_test_start zozez-installer-test
folder=$work/folder # only the player's files: what the pane records goes to $work

on_failure() {
  echo "--- folder:"
  ls -la "$folder" 2>/dev/null || true
}

# "TEXT|FOREGROUND on BACKGROUND" of columns FIRST to LAST of ROW, colours as the front end numbers them.
cells() { tm capture-pane -p -e -t t | python3 "$here/pane_cells.py" "$1" "$2" "$3"; }
source "$here/installer_screen.sh"

mkdir "$folder"
cp "$distribution" "$folder/zozez.exe"
cp "$image" "$folder/krv.smc"
# No COMSPEC: the front end's own command interpreter runs its command lines.
tm new-session -d -s t -x 80 -y 25 -c "$folder" \
  "stty size > '$work/size'; stty -g > '$work/before'; env -u COMSPEC ./zozez.exe;
   echo \$? > '$work/status'; stty -g > '$work/after'; touch '$work/done'; sleep 600"
tm set -g status off >/dev/null

echo "== the first screen: the header and the menu, nothing else"
wait_until "the menu" pane_has "Quitter"
[ "$(cat "$work/size")" = "25 80" ] || fail "the terminal is $(cat "$work/size") (rows columns), not 25 80"
expect_header
expect_empty_rows 5 10
for i in 1 2 3 4 5 6; do expect_row $((10 + i)) "$(printf '%31s' "")${labels[i - 1]%% *}"; done
expect_menu 1
expect_empty_rows 17 25

echo "== Patcher"
tm send-keys -t t Enter
# The front end's refusals say "introuvable", the tool's failures "invalide" or "erreur".
action_ended() { tm capture-pane -p -t t | grep -qE "Patch appliqué avec succès !|introuvable|invalide|erreur"; }
wait_until "the end of the action" action_ended
pane_has "Patch appliqué avec succès !" || fail "no success line"
# The menu is drawn once the action has deleted the tool and the patch.
expect_patcher_succeeded

echo "== Quitter, reached with the up arrow from entry 1"
tm send-keys -t t Up
wait_until "entry 6 selected" bar_is 16 "Quitter         |15 on 1"
expect_menu 6
tm send-keys -t t Enter
wait_until "the end" ended
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status")"
[ -s "$work/before" ] && cmp -s "$work/before" "$work/after" ||
  fail "terminal mode changed: $(cat "$work/before") -> $(cat "$work/after")"

echo "== the farewell text stays on screen"
expect_farewell
expect_empty_rows 8 25
# The cursor is visible again, at column 1 of the row below the text, where the prompt goes.
cursor=$(tm display -p -t t '#{cursor_flag} #{cursor_y} #{cursor_x}')
[ "$cursor" = "1 7 0" ] || fail "cursor (visible, row from 0, column from 0): $cursor"

echo "== a headerless dump given as the first argument, from another folder"
# The work happens in the image's folder: the result lands beside it, the pieces come from the
# program's own file wherever it stands, and one line names the image used.
stop_tmux_server
mkdir "$work/roms" "$work/elsewhere"
tail -c +513 "$image" > "$work/roms/Korvath (Japan).sfc"
rm -f "$work/done"
tm new-session -d -s t -x 80 -y 25 -c "$work/elsewhere" \
  "env -u COMSPEC '$folder/zozez.exe' '$work/roms/Korvath (Japan).sfc'; touch '$work/done'; sleep 600"
tm set -g status off >/dev/null
wait_until "the menu" pane_has "Quitter"
tm send-keys -t t Enter
wait_until "the success line" pane_has "Patch appliqué avec succès !"
wait_until "the menu after the action" bar_is 11 "Patcher         |15 on 1"
expect_row 6 "Rom utilisée : Korvath (Japan).sfc"
expect_row 7 "Application de zozez.ips..."
cmp -s "$work/roms/zozez.smc" "$translated" || fail "roms/zozez.smc is not the translated image"
left=$(cd "$work/roms" && ls -A | tr '\n' ' ')
[ "$left" = "Korvath (Japan).sfc zozez.smc " ] || fail "roms/ holds: $left"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the current folder was written to"

echo "== paths given that hold no image: one line naming each, and nothing falls back"
# The current folder holds the right image: none of these may use it.
cp "$image" "$work/elsewhere/krv.smc"
mkdir "$work/roms/dossier"
mkfifo "$work/roms/tube.sfc"
given_cases=(
  "$work/nowhere/Korvath.sfc|Le dossier de $work/nowhere/Korvath.sfc est introuvable"
  "$work/roms/absente.sfc|Le fichier absente.sfc est introuvable : vérifiez son nom et son dossier."
  "$work/roms/dossier|dossier est un dossier, pas une rom : rien n'a été modifié."
  "$work/roms/tube.sfc|tube.sfc n'est pas un fichier ordinaire, pas une rom : rien n'a été modifié."
  "/dev/zero|zero n'est pas un fichier ordinaire, pas une rom : rien n'a été modifié."
)
for case in "${given_cases[@]}"; do
  given=${case%%|*}
  stop_tmux_server
  tm new-session -d -s t -x 80 -y 25 -c "$work/elsewhere" \
    "env -u COMSPEC '$folder/zozez.exe' '$given'; sleep 600"
  tm set -g status off >/dev/null
  wait_until "the menu" pane_has "Quitter"
  tm send-keys -t t Enter
  wait_until "the refusal for $given" pane_has "${case#*|}"
  wait_until "the menu after the refusal" bar_is 11 "Patcher         |15 on 1"
done
left=$(cd "$work/elsewhere" && ls -A | tr '\n' ' ')
[ "$left" = "krv.smc " ] || fail "elsewhere/ holds: $left"
left=$(cd "$work/roms" && ls -A | tr '\n' ' ')
[ "$left" = "Korvath (Japan).sfc dossier tube.sfc zozez.smc " ] || fail "roms/ holds: $left"

echo "PASS"
