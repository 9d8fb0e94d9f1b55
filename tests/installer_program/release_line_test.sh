#!/usr/bin/env bash
# A release's installer with its line (two add-ons, an earlier version, a DAT with a revision)
# as a player runs it, in a real terminal (tmux, 80 x 25), on Linux or under Wine: the add-ons'
# screen and its keys (the arrows around both ends, Space and Enter on an add-on, Escape back to
# the menu with nothing made); every combination of the two add-ons, byte for byte, with the
# line that names them; the earlier version's translated image, with and without its header,
# as zozez.smc (replaced under its own name) and given, updated; the untranslated image still
# preferred in a folder; this version's image still "déjà traduite"; and the revision that the
# DAT names, refused by its name.
#   release_line_test.sh DISTRIBUTION_FILE FIXTURES [WINE_RUN]
# FIXTURES holds krv.smc (the group's image), combination-N.smc (the translation with the
# add-ons whose bits N sets, with header), earlier.smc (version 1.0's translated image, with
# header) and rev1.sfc (a revision of the cartridge that the DAT names).
set -euo pipefail
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
distribution=$(realpath "$1")
fixtures=$(realpath "$2")
wine_run=${3:+$(realpath "$3")}
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../support/tmux.sh"
tmux_test_start zozez-release-line-test

folder=$work/folder
on_failure() {
  echo "--- folder:"
  ls -la "$folder" 2>/dev/null || true
}
if [ -n "$wine_run" ]; then
  # Wine's console draws colour 7 on 0 as the terminal's default colours, and clears the blanks
  # at the end of a row instead of writing them: -N keeps those blanks in the capture.
  cells() {
    tm capture-pane -p -e -N -t t | python3 "$here/pane_cells.py" "$1" "$2" "$3" |
      sed -E 's/\|default on /|7 on /; s/ on default$/ on 0/'
  }
else
  cells() { tm capture-pane -p -e -t t | python3 "$here/pane_cells.py" "$1" "$2" "$3"; }
fi
source "$here/installer_screen.sh"

titles="Titres d'origine"
font="Police élégante"
# The bars are as wide as the widest line, "[ ] Titres d'origine": 20 columns.
add_on_bar() { cells "$1" 32 51; }
padded() { python3 -c 'import sys; print(sys.argv[1].ljust(20), end="")' "$1"; }
# The add-ons' screen: "[X]" or "[ ]" for each add-on as CHOSEN says (two characters, "X" or
# " "), the bar on CURSOR (1, 2, or 3 for "Installer").
expect_add_ons() { # CHOSEN CURSOR
  local i colours text
  expect_header
  expect_row 5 ""
  expect_row 6 "Options : ESPACE ou ENTREE coche ou décoche, ECHAP revient au menu."
  for i in 1 2 3; do
    colours="0 on 7"
    [ "$i" = "$2" ] && colours="15 on 1"
    case $i in
      1) text="[${1:0:1}] $titles" ;;
      2) text="[${1:1:1}] $font" ;;
      3) text="Installer" ;;
    esac
    [ "$(add_on_bar $((10 + i)))" = "$(padded "$text")|$colours" ] ||
      fail "add-on bar $i: '$(add_on_bar $((10 + i)))', expected '$(padded "$text")|$colours'"
  done
}
add_ons_are() { # CHOSEN CURSOR
  (expect_add_ons "$1" "$2") >/dev/null 2>&1
}

# Starts zozez.exe (with ARGUMENT, if any) in a fresh pane, in FOLDER.
start() { # FOLDER [ARGUMENT]
  stop_tmux_server
  rm -f "$work/done"
  local command="env -u COMSPEC '$work/zozez.exe'"
  [ -z "$wine_run" ] || command="'$wine_run' '$work/zozez.exe'"
  [ $# -lt 2 ] || command+=" '$2'"
  tm new-session -d -s t -x 80 -y 25 -c "$1" "$command; touch '$work/done'; sleep 600"
  tm set -g status off >/dev/null
  wait_until "the menu" pane_has "Quitter"
}
# Patcher, up to the add-ons' screen.
to_add_ons() {
  tm send-keys -t t Enter
  wait_until "the add-ons' screen" add_ons_are "  " 3
}
# From the add-ons' screen, chooses the add-ons whose bits BITS sets and goes on: the bar goes
# down from "Installer" around to each add-on to choose, then on down to "Installer".
install_with() { # BITS
  local chosen="  " moves=0
  if [ $(($1 & 1)) != 0 ]; then
    tm send-keys -t t Down Space
    chosen="X "
    wait_until "the first add-on chosen" add_ons_are "$chosen" 1
    moves=1
  fi
  if [ $(($1 & 2)) != 0 ]; then
    [ "$moves" = 1 ] && tm send-keys -t t Down || tm send-keys -t t Down Down
    tm send-keys -t t Space
    chosen="${chosen:0:1}X"
    wait_until "the second add-on chosen" add_ons_are "$chosen" 2
    moves=2
  fi
  case $moves in
    1) tm send-keys -t t Down Down ;;
    2) tm send-keys -t t Down ;;
  esac
  wait_until "the bar on Installer" add_ons_are "$chosen" 3
  tm send-keys -t t Enter
  wait_until "the success line" pane_has "Patch appliqué avec succès !"
  wait_until "the menu after the action" bar_is 11 "Patcher         |15 on 1"
}
# True when a row shows TEXT where the menu, drawn over what the action printed, does not cover
# it: columns 1-31 and 48-80.
shows_around_menu() { # TEXT
  local row expected shown
  expected=$(python3 -c 'import sys; t = sys.argv[1].ljust(80); print(t[:31] + "|" + t[47:].rstrip())' "$1")
  for row in $(seq 6 24); do
    shown=$(tm capture-pane -p -t t | sed -n "${row}p" |
      python3 -c 'import sys; t = sys.stdin.read().rstrip("\n").ljust(80); print(t[:31] + "|" + t[47:].rstrip())')
    [ "$shown" = "$expected" ] && return 0
  done
  return 1
}
# A text printed from row FIRST on, as it wraps at column 80.
expect_text() { # FIRST TEXT
  local shown
  shown=$(tm capture-pane -p -t t | sed -n "$1,\$p" |
    python3 -c 'import sys; n = len(sys.argv[1]); rows = sys.stdin.read().split("\n"); print("".join(r.ljust(80) for r in rows)[:n], end="")' "$2")
  [ "$shown" = "$2" ] || fail "from row $1: '$shown', expected '$2'"
}
folder_holds() { # NAMES...
  local left
  left=$(cd "$folder" && ls -A | tr '\n' ' ')
  [ "$left" = "$* " ] || fail "the folder holds: $left"
}
fresh_folder() { # FILE=NAME...
  rm -rf "$folder"
  mkdir "$folder"
  local pair
  for pair; do cp "${pair%%=*}" "$folder/${pair#*=}"; done
}

cp "$distribution" "$work/zozez.exe"
tail -c +513 "$fixtures/earlier.smc" >"$work/earlier.sfc"

echo "== the add-ons' screen and its keys; Escape makes nothing"
fresh_folder "$fixtures/krv.smc=krv.smc"
start "$folder"
to_add_ons
expect_add_ons "  " 3
expect_empty_rows 7 10
expect_empty_rows 14 24
tm send-keys -t t Down
wait_until "the bar around to the first add-on" add_ons_are "  " 1
tm send-keys -t t Space
wait_until "Space chooses it" add_ons_are "X " 1
tm send-keys -t t Enter
wait_until "Enter on an add-on leaves it out again" add_ons_are "  " 1
tm send-keys -t t Up
wait_until "the bar around to Installer" add_ons_are "  " 3
tm send-keys -t t Up
wait_until "the bar on the second add-on" add_ons_are "  " 2
tm send-keys -t t Enter
wait_until "Enter chooses it" add_ons_are " X" 2
# Space on "Installer" changes nothing; a letter neither.
tm send-keys -t t Down Space a
sleep 0.5
expect_add_ons " X" 3
tm send-keys -t t Escape
if [ -n "$wine_run" ]; then
  # Wine's console holds an Escape typed in a terminal back, as the start of a sequence, until
  # more keys come: more are typed until it passes (the menu takes them as any other key).
  for _ in 1 2 3 4 5; do
    for _ in $(seq 20); do bar_is 11 "Patcher         |15 on 1" && break 2; sleep 0.1; done
    tm send-keys -t t a Escape Escape
  done
fi
wait_until "the menu after Escape" bar_is 11 "Patcher         |15 on 1"
expect_menu 1
expect_empty_rows 5 10
folder_holds krv.smc

echo "== every combination of the two add-ons, byte for byte"
for bits in 0 1 2 3; do
  fresh_folder "$fixtures/krv.smc=krv.smc"
  start "$folder"
  to_add_ons
  install_with "$bits"
  cmp -s "$folder/zozez.smc" "$fixtures/combination-$bits.smc" ||
    fail "combination $bits: zozez.smc is not the translation with those add-ons"
  folder_holds krv.smc zozez.smc
  case $bits in
    0) pane_has "Options appliquées" && fail "an add-ons' line without add-on" ;;
    1) shows_around_menu "Options appliquées : $titles." || fail "no line naming the add-on" ;;
    2) shows_around_menu "Options appliquées : $font." || fail "no line naming the add-on" ;;
    3) shows_around_menu "Options appliquées : $titles, $font." || fail "no line naming the add-ons" ;;
  esac
done

echo "== version 1.0's translation as zozez.smc, with and without header, updated in its place"
for earlier in "$fixtures/earlier.smc" "$work/earlier.sfc"; do
  fresh_folder "$earlier=zozez.smc"
  start "$folder"
  to_add_ons
  install_with 1
  expect_text 6 "La rom zozez.smc est la traduction en version 1.0 : elle est mise à jour en version 1.1."
  cmp -s "$folder/zozez.smc" "$fixtures/combination-1.smc" || fail "zozez.smc was not updated"
  folder_holds zozez.smc
done

echo "== version 1.0's translation given, with and without header"
for earlier in "$fixtures/earlier.smc" "$work/earlier.sfc"; do
  fresh_folder "$earlier=Korvath FR 1.0.smc"
  start "$work" "$folder/Korvath FR 1.0.smc"
  to_add_ons
  install_with 0
  expect_text 6 "La rom Korvath FR 1.0.smc est la traduction en version 1.0 : elle est mise à jour en version 1.1."
  cmp -s "$folder/zozez.smc" "$fixtures/combination-0.smc" || fail "zozez.smc is not version 1.1"
  cmp -s "$folder/Korvath FR 1.0.smc" "$earlier" || fail "the earlier image changed"
  folder_holds "Korvath FR 1.0.smc" zozez.smc
done

echo "== the untranslated image is still preferred in a folder"
fresh_folder "$fixtures/earlier.smc=zozez.smc" "$fixtures/krv.smc=krv.smc"
start "$folder"
to_add_ons
install_with 0
pane_has "mise à jour" && fail "an update although the untranslated image is there"
cmp -s "$folder/zozez.smc" "$fixtures/combination-0.smc" || fail "zozez.smc is not version 1.1"

echo "== this version's image, with an add-on or not, is already translated"
for bits in 0 3; do
  fresh_folder "$fixtures/combination-$bits.smc=zozez.smc"
  start "$folder" zozez.smc
  tm send-keys -t t Enter
  wait_until "the refusal" pane_has "La rom zozez.smc est déjà traduite : rien n'a été modifié."
  cmp -s "$folder/zozez.smc" "$fixtures/combination-$bits.smc" || fail "zozez.smc changed"
done

echo "== a revision that the DAT names"
fresh_folder "$fixtures/rev1.sfc=krv.smc"
start "$folder"
tm send-keys -t t Enter
wait_until "the refusal" pane_has "Votre rom est « Korvath (Japan) (Rev 1) »"
expect_text 6 "Votre rom est « Korvath (Japan) (Rev 1) » ; le patch demande « Korvath (Japan) »."
crc=$(python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(open(sys.argv[1], "rb").read()))' "$fixtures/rev1.sfc")
pane_has "CRC32 de la rom : $crc ; CRC32 attendu : " || fail "no CRC32 line"
folder_holds krv.smc

echo "PASS"
