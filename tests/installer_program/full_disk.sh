# shellcheck shell=bash
# "Patcher" on a disk that fills at every step of the work, for the installer tests; source it
# after tests/support/tmux.sh and installer_screen.sh. The sourcing script has mounted a small
# tmpfs at $disk, made the player's folder $folder in it with zozez.exe and krv.smc and nothing
# else, started the installer there, and defines `menu_is_back`.
#
# sweep_full_disk STEP DISTRIBUTION IMAGE TRANSLATED: for each room left on the disk, from none
# up, by STEP bytes and at each boundary between the pieces that the work writes (the mark, the
# copy, the patch, the tool, the tool's growth of the copy), Patcher in the same installer. Each
# run short of room must say "Disque plein", leave no zozez.smc and no work folder, and leave the
# player's files as they were; the sweep ends with the first run that makes the translated
# image, and must have met the tool itself stopped by the full disk on the way.

page_up() { echo $((($1 + 4095) / 4096 * 4096)); }
room_left() { local free size; read -r free size < <(stat -f -c '%a %S' "$disk"); echo $((free * size)); }

# Leaves ROOM bytes free on the disk, the rest taken by a file beside the player's folder.
leave_room() { # ROOM
  local filler=$disk/filler
  : > "$filler"
  local take=$(($(room_left) - $1))
  [ "$take" -le 0 ] || fallocate -l "$take" "$filler"
}

full_disk_line="Disque plein : zozez.smc n'a pas été créé. Libérez de la place et recommencez."
action_outcome() { # "full", "success", or nothing while the action runs
  if pane_has "$full_disk_line"; then echo full; elif pane_has "Patch appliqué avec succès !"; then echo success; fi
}
action_said_how_it_ended() {
  [ -n "$(action_outcome)" ] || tm capture-pane -p -t t | grep -qE "n'a pas été créé|n'a pas pu|Hit any key"
}

sweep_full_disk() { # STEP DISTRIBUTION IMAGE TRANSLATED
  local step=$1 distribution=$2 image=$3 translated=$4 pieces=$work/pieces
  mkdir -p "$pieces"
  python3 "$here/../release/extract_piece.py" "$distribution" patch "$pieces/patch"
  python3 "$here/../release/extract_piece.py" "$distribution" tool "$pieces/tool"
  # What the work writes, in order: the mark, the copy, the patch, the tool, and the copy's
  # growth to the translated image.
  local -a writes=(4096 "$(stat -c %s "$image")" "$(stat -c %s "$pieces/patch")"
    "$(stat -c %s "$pieces/tool")" $(($(stat -c %s "$translated") - $(stat -c %s "$image"))))
  local -a rooms=() total=0 write
  for write in "${writes[@]}"; do
    total=$((total + $(page_up "$write")))
    rooms+=($((total - 4096)) "$total")
  done
  for ((room = 0; room <= total + 4 * step; room += step)); do rooms+=("$room"); done
  mapfile -t rooms < <(printf '%s\n' "${rooms[@]}" | sort -n -u)
  local runs=0 tool_stopped=0 outcome="" room
  for room in "${rooms[@]}"; do
    # Légalité in between: the screen then holds nothing of the run before.
    tm send-keys -t t Down Enter
    wait_until "Légalité's text" pane_has "Légalement, vous devez posseder"
    tm send-keys -t t Up
    wait_until "Patcher selected" menu_is_back
    leave_room "$room"
    tm send-keys -t t Enter
    wait_until "the end of the action with $room bytes of room" action_said_how_it_ended
    wait_until "the menu after the action" menu_is_back
    outcome=$(action_outcome)
    runs=$((runs + 1))
    cmp -s "$folder/krv.smc" "$image" || fail "krv.smc has changed ($room bytes of room)"
    cmp -s "$folder/zozez.exe" "$distribution" || fail "zozez.exe has changed ($room bytes of room)"
    if [ "$outcome" = success ]; then
      cmp -s "$folder/zozez.smc" "$translated" || fail "zozez.smc is not the translated image"
      break
    fi
    [ "$outcome" = full ] || fail "no line about the full disk with $room bytes of room"
    # No zozez.smc, no work folder, nothing else.
    local left
    left=$(cd "$folder" && ls -A | tr '\n' ' ')
    [ "$left" = "krv.smc zozez.exe " ] || fail "the folder holds $left ($room bytes of room)"
    if pane_has "Application de zozez.ips"; then tool_stopped=$((tool_stopped + 1)); fi
  done
  echo "$runs runs, the tool stopped by the full disk in $tool_stopped, the last with $room bytes of room"
  [ "$outcome" = success ] || fail "no run made the translated image"
  [ "$tool_stopped" -gt 0 ] || fail "the full disk never stopped the tool itself"
}
