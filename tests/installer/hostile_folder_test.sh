#!/usr/bin/env bash
# "Patcher" of the assembled zozez.exe in real terminals (tmux, 80 x 25), in
# folders that a player or a second installer makes hostile:
#   - the image moved to zozez.smc and linked back as krv.smc: refused, the
#     image still there;
#   - a patch of the player's under the name zozez.ips: refused, never deleted;
#   - old outputs in a folder that the player cannot write to (as the user
#     "nobody" when the test runs as root): refused, the old files as they were;
#   - the image locked by another process: refused, nothing touched; once the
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

work=$(mktemp -d)
chmod 755 "$work" # the user "nobody" reaches the read-only folder through it
socket="zozez-hostile-test-$$"
source "$here/../support/tmux.sh"
cleanup() {
  stop_tmux_server
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
on_failure() {
  local session
  for session in $(tm list-sessions -F '#{session_name}' 2>/dev/null); do
    echo "--- pane $session:"
    screen_of "$session"
  done
  ls -laR "$work"
}

success="Patch appliqué avec succès !"
busy="Une autre installation est en cours dans ce dossier (krv.smc est verrouillé)."
linked="Le fichier zozez.smc, zozez.ips ou vtips.exe est un lien vers krv.smc ou"
leftover="Impossible de supprimer zozez.smc, zozez.ips ou vtips.exe, restés d'une installa"
players_patch="Le fichier zozez.ips n'a pas été créé par l'installation : il n'a pas été effacé"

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

echo "== a patch of the player's under the name zozez.ips"
new_folder players
# A whole patch and three more bytes, which would truncate the image to 4,096 bytes: not the
# installer's own patch, so never deleted.
{ cat "$(dirname "$image")/zozez.ips"; printf '\x00\x10\x00'; } >"$work/players/zozez.ips"
(cd "$work/players" && sha256sum * >"$work/players.sums")
start_installer players players
patch_and_expect players "$players_patch"
shows players "$success" && fail "a success over the player's patch"
(cd "$work/players" && sha256sum --quiet -c "$work/players.sums") || fail "the folder's files have changed"
[ "$(listing players)" = "krv.smc zozez.exe zozez.ips " ] || fail "the folder holds: $(listing players)"

echo "== old outputs in a folder that cannot be written to"
new_folder readonly
# The tool and the patch as an earlier run took them out, and an earlier result.
python3 "$here/../release/extract_piece.py" "$distribution" patch "$work/readonly/zozez.ips"
python3 "$here/../release/extract_piece.py" "$distribution" tool "$work/readonly/vtips.exe"
printf 'old image' >"$work/readonly/zozez.smc"
chmod 666 "$work/readonly/zozez.ips" "$work/readonly/vtips.exe" "$work/readonly/zozez.smc"
(cd "$work/readonly" && sha256sum * >"$work/readonly.sums")
if [ "$(id -u)" = 0 ]; then
  # Permissions do not hold root back: the installer runs as "nobody" in root's folder.
  chmod 755 "$work/readonly"
  start_installer readonly readonly setpriv --reuid=nobody --regid=nogroup --clear-groups
else
  chmod 555 "$work/readonly"
  start_installer readonly readonly
fi
patch_and_expect readonly "$leftover"
shows readonly "$success" && fail "a success over old outputs"
(cd "$work/readonly" && sha256sum --quiet -c "$work/readonly.sums") || fail "the folder's files have changed"
[ "$(listing readonly)" = "krv.smc vtips.exe zozez.exe zozez.ips zozez.smc " ] ||
  fail "the folder holds: $(listing readonly)"

echo "== the image locked by another process"
new_folder locked
tm new-session -d -s holder -c "$work/locked" "flock krv.smc sh -c 'echo held; read line'; sleep 600"
wait_until "the lock taken" shows holder "held"
start_installer locked locked
patch_and_expect locked "$busy"
[ "$(listing locked)" = "krv.smc zozez.exe " ] || fail "the folder holds: $(listing locked)"
cmp -s "$work/locked/krv.smc" "$image" || fail "krv.smc has changed"
tm send-keys -t holder Enter # the holder ends and the lock is free
wait_until "the lock given back" flock --nonblock "$work/locked/krv.smc" true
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
