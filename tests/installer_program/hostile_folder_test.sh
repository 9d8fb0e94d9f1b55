#!/usr/bin/env bash
# "Patcher" of the assembled zozez.exe in real terminals (tmux, 80 x 25), in
# folders that a player or a second installer makes hostile:
#   - the image moved to zozez.smc and linked back as krv.smc: refused, the
#     image still there;
#   - files of the player's under the names the installer works with (the
#     release's zozez.ips, a zozez.tmp, a vtips.exe): the translated image is
#     made, and they are as they were;
#   - a work folder left by an earlier run whose files are links to the
#     player's files: the links go with it, never what they lead to;
#   - an archive cut short, alone in the folder: named with its line;
#   - an archive's member named in 60,000 characters: each line shows the name
#     shortened, and the header stays;
#   - a folder that the player cannot write to (as the user "nobody" when the
#     test runs as root), with and without the image: one line each, nothing
#     touched, the program goes on;
#   - krv.smc a link that leads nowhere: one line, nothing created;
#   - the folder locked by another process: refused, nothing touched; once the
#     lock is free, the same installer makes the translated image;
#   - two installers in one folder, Enter in both at once: one makes the
#     translated image, the other does the same after it or refuses.
#   hostile_folder_test.sh DISTRIBUTION_FILE SAMPLE_IMAGE TRANSLATED_IMAGE
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
unset TMUX
distribution=$(realpath "$1")
image=$(realpath "$2")
translated=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../support/tmux.sh"
tmux_test_start zozez-hostile-test
chmod 755 "$work" # the user "nobody" reaches the read-only folder through it
cleanup_more() { chmod -R u+w "$work" 2>/dev/null || true; }
on_failure() {
  local session
  for session in $(tm list-sessions -F '#{session_name}' 2>/dev/null); do
    echo "--- pane $session:"
    screen_of "$session"
  done
  ls -laR "$work"
}

success="Patch appliqué avec succès !"
busy="Une autre installation est en cours dans ce dossier. Attendez qu'elle se termine"
linked="La rom krv.smc porte le nom du résultat zozez.smc, ou y mène par un lien : elle"
read_only="Écriture impossible dans ce dossier : zozez.smc n'a pas été créé."
missing="La rom (krv.smc) est introuvable dans ce dossier : placez-la dans le même dossie"
dangling="krv.smc est un lien vers un fichier introuvable : rien n'a été modifié."

# The pane's text; the messages looked for lie on one row.
screen_of() { tm capture-pane -p -t "$1"; }
shows() { screen_of "$1" | grep -qF -- "$2"; }
menu_is_back() { # SESSION: entry 1 selected again in its bar
  [ "$(tm capture-pane -p -e -t "$1" | python3 "$here/pane_cells.py" 11 32 47)" = "Patcher         |15 on 1" ]
}
# A folder holding the distribution file and the sample image.
new_folder() {
  mkdir "$work/$1"
  cp "$distribution" "$work/$1/zozez.exe"
  cp "$image" "$work/$1/krv.smc"
}
listing() { (cd "$work/$1" && ls -A | tr '\n' ' '); }
# Starts zozez.exe (after an optional command prefix) in a session of its own; waits for the menu.
start_installer() { # SESSION FOLDER [PREFIX...]
  local session=$1 folder=$2
  shift 2
  tm new-session -d -s "$session" -x 80 -y 25 -c "$work/$folder" \
    "env -u COMSPEC $* ./zozez.exe; sleep 600"
  tm set -g status off >/dev/null
  wait_until "the menu in $session" shows "$session" "Quitter"
}
# Enter on "Patcher"; waits for TEXT and for the menu over it.
patch_and_expect() { # SESSION TEXT
  tm send-keys -t "$1" Enter
  wait_until "'$2' in $1" shows "$1" "$2"
  wait_until "the menu back in $1" menu_is_back "$1"
}

echo "== the image moved to zozez.smc and linked back as krv.smc"
new_folder linked
(cd "$work/linked" && mv krv.smc zozez.smc && ln -s zozez.smc krv.smc)
start_installer linked linked
patch_and_expect linked "$linked"
shows linked "Opération en cours" && fail "the refused action went on"
cmp -s "$work/linked/zozez.smc" "$image" || fail "the image has changed or gone"
[ "$(readlink "$work/linked/krv.smc")" = zozez.smc ] || fail "krv.smc is no longer the link"
[ "$(listing linked)" = "krv.smc zozez.exe zozez.smc " ] || fail "the folder holds: $(listing linked)"

echo "== files of the player's under the names the installer works with"
new_folder players
python3 "$here/../release/extract_piece.py" "$distribution" patch "$work/players/zozez.ips"
printf 'my notes' >"$work/players/zozez.tmp"
printf 'my tool' >"$work/players/vtips.exe"
(cd "$work/players" && sha256sum * >"$work/players.sums")
start_installer players players
patch_and_expect players "$success"
(cd "$work/players" && sha256sum --quiet -c "$work/players.sums") || fail "the player's files have changed"
cmp -s "$work/players/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"
[ "$(listing players)" = "krv.smc vtips.exe zozez.exe zozez.ips zozez.smc zozez.tmp " ] ||
  fail "the folder holds: $(listing players)"

echo "== a work folder left with links to the player's files in it"
# The names that a run makes lead to the player's files: the links go, never what they lead to.
new_folder leftover
printf "the player's" >"$work/leftover/précieux.txt"
left=$work/leftover/zozez-travail-0a1b2c3d4e5f
mkdir "$left"
printf '%s' "Dossier de travail de l'installation de la traduction de Korvath (zozez.exe).
Il est supprimé à la fin de l'installation, ou par la suivante.
" >"$left/zozez-travail.txt"
ln -s ../précieux.txt "$left/zozez.tmp"
ln -s ../krv.smc "$left/zozez.ips"
printf 'half' >"$left/vtips.exe"
start_installer leftover leftover
patch_and_expect leftover "$success"
[ "$(cat "$work/leftover/précieux.txt")" = "the player's" ] || fail "précieux.txt has changed"
cmp -s "$work/leftover/krv.smc" "$image" || fail "krv.smc has changed"
cmp -s "$work/leftover/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"
[ "$(listing leftover)" = "krv.smc précieux.txt zozez.exe zozez.smc " ] ||
  fail "the folder holds: $(listing leftover)"

echo "== an archive cut short, alone in the folder"
# No image is found: the archive that could not be read is named, as when it is given.
new_folder cut-archive
rm "$work/cut-archive/krv.smc"
python3 - "$image" "$work/cut-archive/Korvath (Japan).zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Korvath (Japan).sfc", open(sys.argv[1], "rb").read()[512:])
data = open(sys.argv[2], "rb").read()
open(sys.argv[2], "wb").write(data[:-40])
PY
start_installer cut-archive cut-archive
patch_and_expect cut-archive "Impossible de lire Korvath (Japan).zip : l'archive est endommagée. Téléchargez-l"
[ "$(listing cut-archive)" = "Korvath (Japan).zip zozez.exe " ] ||
  fail "the folder holds: $(listing cut-archive)"

echo "== an archive member named in 60,000 characters"
# A damaged member under that name, then the right image under it: each line shows the name cut
# to its start and its end around "...", and the header stays on the screen.
new_folder long-name
rm "$work/long-name/krv.smc"
member="Korvath $(printf 'A%.0s' $(seq 59970)) (Japan).sfc"
# The name as the lines show it: its first 28 and last 29 characters around "...".
shown="Korvath.zip:${member:0:16}...${member: -29}"
zip_member() { # ARCHIVE DAMAGED(0|1)
  python3 - "$image" "$1" "$member" "$2" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr(sys.argv[3], open(sys.argv[1], "rb").read()[512:])
if sys.argv[4] == "1":
    data = bytearray(open(sys.argv[2], "rb").read())
    data[len(data) // 2] ^= 0xFF  # inside the deflated bytes
    open(sys.argv[2], "wb").write(data)
PY
}
header_stays() { # SESSION
  [ "$(screen_of "$1" | head -4)" = "Veltrane - Traduction de Korvath
Utiliser ↑↓ pour naviguer. ENTREE pour séléctionner
VTPatch version 1.0 - Programme d'installation réalisé par Orvendal
Copyright (c) 2000 Veltrane - Tous droits réservés" ] || fail "the header is gone"
}
zip_member "$work/long-name/Korvath.zip" 1
start_installer long-name long-name
patch_and_expect long-name "Impossible de lire Korvath.zip:Korvath AAAA"
header_stays long-name
screen_of long-name | paste -sd '' | grep -qF "Impossible de lire $shown" ||
  fail "no refusal that names the archive's member as shown"
zip_member "$work/long-name/Korvath.zip" 0
patch_and_expect long-name "$success"
header_stays long-name
shows long-name "Rom utilisée : $shown" || fail "no line that names the member as shown"
cmp -s "$work/long-name/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"

echo "== a folder that cannot be written to, with and without the image"
for case in with without; do
  new_folder "readonly-$case"
  [ "$case" = with ] || rm "$work/readonly-$case/krv.smc"
  printf 'old image' >"$work/readonly-$case/zozez.smc"
  if [ "$(id -u)" = 0 ]; then
    # Permissions do not hold root back: the installer runs as "nobody" in root's folder.
    chmod 755 "$work/readonly-$case"
    start_installer "readonly-$case" "readonly-$case" setpriv --reuid=nobody --regid=nogroup --clear-groups
  else
    chmod 555 "$work/readonly-$case"
    start_installer "readonly-$case" "readonly-$case"
  fi
  expected=$read_only
  [ "$case" = with ] || expected=$missing
  patch_and_expect "readonly-$case" "$expected"
  shows "readonly-$case" "Path/File access error" && fail "the program ended"
  [ "$(cat "$work/readonly-$case/zozez.smc")" = "old image" ] || fail "zozez.smc has changed"
done
[ "$(listing readonly-without)" = "zozez.exe zozez.smc " ] ||
  fail "the folder holds: $(listing readonly-without)"

echo "== krv.smc a link that leads nowhere"
new_folder dangling
rm "$work/dangling/krv.smc"
ln -s "$work/elsewhere/krv.smc" "$work/dangling/krv.smc"
mkdir "$work/elsewhere"
start_installer dangling dangling
patch_and_expect dangling "$dangling"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "a file was created through the link"
[ "$(listing dangling)" = "krv.smc zozez.exe " ] || fail "the folder holds: $(listing dangling)"

echo "== the folder locked by another process"
new_folder locked
tm new-session -d -s holder -c "$work/locked" "flock . sh -c 'echo held; read line'; sleep 600"
wait_until "the lock taken" shows holder "held"
start_installer locked locked
patch_and_expect locked "$busy"
[ "$(listing locked)" = "krv.smc zozez.exe " ] || fail "the folder holds: $(listing locked)"
cmp -s "$work/locked/krv.smc" "$image" || fail "krv.smc has changed"
tm send-keys -t holder Enter # the holder ends and the lock is free
wait_until "the lock given back" flock --nonblock "$work/locked" true
patch_and_expect locked "$success"
cmp -s "$work/locked/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"

echo "== two installers in one folder, Enter in both"
new_folder shared
start_installer first shared
start_installer second shared
tm send-keys -t first Enter \; send-keys -t second Enter
outcome() { # SESSION: "success" or "busy" once its action has ended
  if shows "$1" "$success"; then echo success; elif shows "$1" "$busy"; then echo busy; fi
}
action_ended() { [ -n "$(outcome "$1")" ]; }
for session in first second; do
  wait_until "the end of the action in $session" action_ended $session
  wait_until "the menu back in $session" menu_is_back $session
done
echo "first: $(outcome first), second: $(outcome second)"
[ "$(outcome first)" = success ] || [ "$(outcome second)" = success ] || fail "no installer succeeded"
cmp -s "$work/shared/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"
cmp -s "$work/shared/krv.smc" "$image" || fail "krv.smc has changed"
[ "$(listing shared)" = "krv.smc zozez.exe zozez.smc " ] || fail "the folder holds: $(listing shared)"

echo "PASS"
