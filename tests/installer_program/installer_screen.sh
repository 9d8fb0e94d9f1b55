# shellcheck shell=bash
# Checks of the installer's screen in a tmux pane, for the installer tests; source it after
# tests/support/tmux.sh. The sourcing script defines `cells ROW FIRST LAST`, which prints
# "TEXT|FOREGROUND on BACKGROUND" of those columns (how a pane shows colours differs between
# the terminal and Wine's console), and sets `work`, where "done" appears once the program ends.
bar() { cells "$1" 32 47; }
bar_is() { [ "$(bar "$1")" = "$2" ]; }
ended() { [ -e "$work/done" ]; }
expect_row() { # ROW TEXT: the row's text, trailing blanks aside
  local row
  row=$(pane_row "$1")
  [ "$row" = "$2" ] || fail "row $1 is '$row', expected '$2'"
}
expect_empty_rows() { # FIRST LAST
  for row in $(seq "$1" "$2"); do expect_row "$row" ""; done
}
expect_cells() { # ROW FIRST LAST TEXT|COLOURS
  local got
  got=$(cells "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "row $1, columns $2-$3: '$got', expected '$4'"
}

header=(
  "Veltrane - Traduction de Korvath"
  "Utiliser ↑↓ pour naviguer. ENTREE pour séléctionner"
  "VTPatch version 1.0 - Programme d'installation réalisé par Orvendal"
  "Copyright (c) 2000 Veltrane - Tous droits réservés"
)
# As stored: padded to 16 characters (printf would count the bytes of "é").
labels=("Patcher         " "Légalité        " "Informations    " "Visiter         " "Mailer          "
  "Quitter         ")
expect_header() {
  local i
  for i in 0 1 2 3; do expect_row $((i + 1)) "${header[i]}"; done
  expect_cells 1 1 32 "${header[0]}|15 on 0"
  expect_cells 2 1 8 "Utiliser|7 on 0"
}
# The six bars at rows 11-16, columns 32-47, entry SELECTED in 15 on 1 and the others in 0 on 7.
expect_menu() { # SELECTED
  local i colours
  for i in 1 2 3 4 5 6; do
    colours="0 on 7"
    [ "$i" = "$1" ] && colours="15 on 1"
    expect_cells $((10 + i)) 32 47 "${labels[i - 1]}|$colours"
  done
}
# After a Patcher that succeeded: the menu back under the tool's lines, and in `folder` the
# translated image beside the player's files, which are as they were (the sourcing script sets
# `folder`, `image`, `translated` and `distribution`).
expect_patcher_succeeded() {
  local left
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
}
# The farewell text of "Quitter" under the header, on rows 6 and 7: it goes on at column 1 of the
# next row after column 80, in the middle of a word.
expect_farewell() {
  local farewell row6 shown
  farewell="Merci d'utiliser les traductions Veltrane ! N'oubliez pas de visiter notre site (http://veltrane.example.org) pour des mises à jour et nouvelles traductions."
  expect_header
  expect_row 5 ""
  row6=$(cells 6 1 80)
  shown="${row6%|*}$(pane_row 7)"
  [ "$shown" = "$farewell" ] || fail "rows 6-7 show '$shown'"
}
