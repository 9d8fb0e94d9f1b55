#!/usr/bin/env bash
# The Windows installer used the hard way, under Wine in a real terminal (tmux,
# 80 x 25), each run in a folder of its own with zozez.exe and the sample image:
#   - a work folder left by an earlier run whose files are Unix links to the
#     player's files: the next run removes what is its own and never what a
#     link leads to;
#   - an archive in ZIP64 form, alone in the folder: named with its line;
#   - an archive's member named in 60,000 characters: shown shortened, under
#     the header;
#   - a disk that fills at every step of the work (a small tmpfs, mounted only
#     when the test runs as root, see full_disk.sh);
#   - a run ended while its tool works (SLOW_COMSPEC stands in for the command
#     interpreter and takes its time over the tool's line): by the console's
#     interrupt event, which Wine gives to every program of the console on
#     Ctrl-C as Windows gives the close event when the window closes, the work
#     folder goes at once; by the terminal's closing, which ends every program
#     of Wine outright without an event, the next run removes it. Either way an
#     earlier zozez.smc stays as it was.
#   hostile_wine_test.sh WINE_RUN DISTRIBUTION_FILE SAMPLE_IMAGE TRANSLATED_IMAGE SLOW_COMSPEC
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
wine_run=$(realpath "$1")
distribution=$(realpath "$2")
image=$(realpath "$3")
translated=$(realpath "$4")
slow_comspec="Z:$(realpath "$5" | tr / '\\')"
here=$(cd "$(dirname "$0")" && pwd)
unset TMUX

source "$here/../support/tmux.sh"
tmux_test_start zozez-hostile-wine-test
mounted=""
cleanup_more() {
  if [ -n "$mounted" ]; then umount "$mounted" 2>/dev/null || umount -l "$mounted" || true; fi
}

folder="" # the current run's player's folder
# Where the stand-in interpreter says that the tool's run has begun.
started="Z:${work//\//\\}\\started"
session="" # the current pane's terminal session
on_failure() {
  echo "--- folder:"
  ls -laR "$folder" 2>/dev/null || true
  if [ -n "$session" ]; then
    echo "--- the pane's programs:"
    ps -o pid,stat,args -s "$session" || true
  fi
}
cells() { tm capture-pane -p -e -N -t t | python3 "$here/pane_cells.py" "$1" "$2" "$3" |
  sed -E 's/\|default on /|7 on /; s/ on default$/ on 0/'; }
source "$here/installer_screen.sh"
source "$here/full_disk.sh"

# What the installer writes into its work folders, that the next run knows them by.
mark="Dossier de travail de l'installation de la traduction de Korvath (zozez.exe).
Il est supprimé à la fin de l'installation, ou par la suivante.
"

# A fresh player's folder $work/NAME with zozez.exe and krv.smc.
new_folder() {
  folder=$work/$1
  mkdir -p "$folder"
  cp "$distribution" "$folder/zozez.exe"
  cp "$image" "$folder/krv.smc"
}
listing() { (cd "$folder" && ls -A | tr '\n' ' '); }
# Starts zozez.exe in the current folder in a fresh pane, with the system's cmd.exe as its
# command interpreter or the one given; waits for the menu. "done" appears in $work when it has
# ended. Wine sets COMSPEC itself: another interpreter is set by the system's cmd.exe, which then
# starts zozez.exe in the same console.
start_installer() { # [COMSPEC]
  local program="zozez.exe"
  [ -z "${1:-}" ] || program="cmd /c 'set COMSPEC=$1&& zozez.exe'"
  stop_tmux_server
  rm -f "$work/done"
  tm new-session -d -s t -x 80 -y 25 -c "$folder" \
    "ZOZEZ_STARTED='$started' '$wine_run' $program; touch '$work/done'; sleep 600"
  tm set -g status off >/dev/null
  wait_until "the menu" bar_is 16 "Quitter         |0 on 7"
}
menu_is_back() { bar_is 11 "Patcher         |15 on 1"; }
# The action has said how it ended: its success, or a line that says what was not done.
action_ended() { tm capture-pane -p -t t | grep -qE "Patch appliqué avec succès !|n'a pas été|introuvable"; }

echo "== a work folder left with links to the player's files in it"
# Wine shows a Unix link to a file as the file itself and deletes what it leads to: the names
# that a run makes, zozez.tmp and zozez.ips here, lead to the player's files.
new_folder leftover
printf "the player's" > "$folder/précieux.txt"
left=$folder/zozez-travail-0a1b2c3d4e5f
mkdir "$left"
printf '%s' "$mark" > "$left/zozez-travail.txt"
ln -s ../précieux.txt "$left/zozez.tmp"
ln -s ../krv.smc "$left/zozez.ips"
printf 'half' > "$left/vtips.exe"
start_installer
tm send-keys -t t Enter
wait_until "the end of the action" action_ended
wait_until "the menu after the action" menu_is_back
pane_has "Patch appliqué avec succès !" || fail "no success"
[ "$(cat "$folder/précieux.txt")" = "the player's" ] || fail "précieux.txt was removed or changed"
cmp -s "$folder/krv.smc" "$image" || fail "krv.smc was removed or changed"
cmp -s "$folder/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"
[ ! -e "$left/vtips.exe" ] || fail "the earlier run's own file is still there"
[ "$(readlink "$left/zozez.tmp")" = ../précieux.txt ] || fail "the link has changed"

echo "== an archive in ZIP64 form, alone in the folder"
# No image is found: the archive that could not be read is named, as when it is given.
new_folder zip64
rm "$folder/krv.smc"
python3 - "$image" "$folder/Korvath (Japan).zip" <<'PY'
import sys, zipfile
zipfile.ZIP64_LIMIT = 1000  # a ZIP64 end record, as an archiver writes for large sets
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("Korvath (Japan).sfc", "w", force_zip64=True) as member:
        member.write(open(sys.argv[1], "rb").read()[512:])
PY
start_installer
tm send-keys -t t Enter
wait_until "the refusal" pane_has "Impossible de lire Korvath (Japan).zip : l'archive est au format ZIP64."
wait_until "the menu after the refusal" menu_is_back
[ "$(listing)" = "Korvath (Japan).zip zozez.exe " ] || fail "the folder holds: $(listing)"

echo "== an archive member named in 60,000 characters"
# The line that names it shows its start and its end around "...", and the header stays.
new_folder long-name
rm "$folder/krv.smc"
member="Korvath $(printf 'A%.0s' $(seq 59970)) (Japan).sfc"
python3 - "$image" "$folder/Korvath.zip" "$member" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr(sys.argv[3], open(sys.argv[1], "rb").read()[512:])
PY
start_installer
tm send-keys -t t Enter
wait_until "the end of the action" action_ended
wait_until "the menu after the action" menu_is_back
pane_has "Patch appliqué avec succès !" || fail "no success"
expect_header
expect_row 6 "Rom utilisée : Korvath.zip:${member:0:16}...${member: -29}"
cmp -s "$folder/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"

echo "== a disk that fills at every step of the work"
# A small tmpfs, which Wine's server must see too: mounted for the whole system, so only as root.
if [ "$(id -u)" = 0 ]; then
  disk=$work/disk
  mkdir "$disk"
  mount -t tmpfs -o size=16m tmpfs "$disk"
  mounted=$disk
  folder=$disk/player
  mkdir "$folder"
  cp "$distribution" "$folder/zozez.exe"
  cp "$image" "$folder/krv.smc"
  start_installer
  sweep_full_disk $((512 * 1024)) "$distribution" "$image" "$translated"
  stop_tmux_server
else
  echo "not root: no tmpfs can be mounted for Wine's server; skipped"
fi

# The work folders in the current run's folder.
work_folders() { (cd "$folder" && ls -d zozez-travail-* 2>/dev/null | wc -l); }
# The Windows programs of the pane's terminal session: the installer, Wine's console host, the
# stand-in interpreter (names are cut to 15 characters).
windows_programs_gone() { ! ps -o comm= -s "$session" | grep -q '\.ex'; }

for ending in interrupt closed-terminal; do
  echo "== a run ended while its tool works: $ending"
  new_folder "ended-$ending"
  printf 'earlier result' > "$folder/zozez.smc"
  rm -f "$work/started"
  start_installer "$slow_comspec"
  session=$(tm display -p -t t '#{pane_pid}')
  tm send-keys -t t Enter
  wait_until "the tool's run" [ -e "$work/started" ]
  compgen -G "$folder/zozez-travail-*/zozez.tmp" >/dev/null || fail "no copy in a work folder"
  if [ "$ending" = interrupt ]; then
    tm send-keys -t t C-c
  else
    stop_tmux_server
  fi
  # The system's cmd.exe, which started the installer, may end before it.
  wait_until "the end of the console's programs" windows_programs_gone
  if [ "$ending" = interrupt ]; then
    [ "$(work_folders)" = 0 ] || fail "the interrupted run left its work folder"
  fi
  [ "$(cat "$folder/zozez.smc")" = "earlier result" ] || fail "the earlier zozez.smc has changed"
  cmp -s "$folder/krv.smc" "$image" || fail "krv.smc has changed"
  echo "work folders left: $(work_folders)"
  # The next run removes whatever is left, and makes the translated image.
  start_installer
  tm send-keys -t t Enter
  wait_until "the end of the action" action_ended
  wait_until "the menu after the action" menu_is_back
  pane_has "Patch appliqué avec succès !" || fail "no success after the ended run"
  cmp -s "$folder/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"
  [ "$(listing)" = "krv.smc zozez.exe zozez.smc " ] || fail "the folder holds: $(listing)"
done

echo "PASS"
