# The release folder (--out) of tools/release.sh, which sources this file: checked before
# anything is built, left alone while the new release is made beside it, then given the new
# release's items in one step under its lock. A failure or a signal at any point before that
# step leaves the earlier release's items exactly as they were, and nothing half-made in the
# folder; once the step is done the release has succeeded.
# Expects: out (the folder, resolved), out_name (as the group wrote it), refuse().

# The items that this release publishes, relative to the release folder, in the order they
# are listed; each is put together and checked in the staging folder before it is added.
items=()
# Set when this release made the release folder.
made_out=""
# The new release, put together beside the release folder: on its file system, so that each
# item moves in with one rename.
staging=""
# Set once the new release's items are in the release folder.
published=""

# Adds an item that stands, checked, in the staging folder.
add_item() { items+=("$1"); }

# The release folder, checked before anything is built: a folder, or one that can be made,
# where files can be written, with room beside it for the new release.
check_out_folder() {
  if [ -e "$out" ] && [ ! -d "$out" ]; then refuse "$out_name: ce n'est pas un dossier"; fi
  if [ ! -d "$out" ]; then
    mkdir -p -- "$out" 2>/dev/null || refuse "$out_name: impossible de créer ce dossier"
    made_out=1
  fi
  # Asked, not tried: nothing is written in the folder before the new release is whole.
  [ -w "$out" ] && [ -x "$out" ] || refuse "$out_name: impossible d'écrire dans ce dossier"
  staging=$(mktemp -d -- "$(dirname -- "$out")/.$(basename -- "$out").new.XXXXXX" 2>/dev/null) ||
    refuse "$out_name: impossible d'écrire à côté de ce dossier, où la version se prépare"
  if [ "$(stat -c %d -- "$staging")" != "$(stat -c %d -- "$out")" ]; then
    refuse "$out_name: ce dossier est sur un autre système de fichiers que celui qui le contient ; choisissez-en un autre"
  fi
}

# The earlier release's items in the release folder, one a line: the files that its
# SHA256SUMS lists, SHA256SUMS, LISEZMOI.txt and the installers. Only plain files inside
# the folder are taken, whatever SHA256SUMS says.
previous_items() {
  local name
  {
    printf '%s\n' linux/zozez.exe windows/zozez.exe zozez.ips SHA256SUMS LISEZMOI.txt
    if [ -f "$out/SHA256SUMS" ]; then sed -nE 's/^[0-9a-f]{64} [ *](.+)$/\1/p' "$out/SHA256SUMS"; fi
  } | while IFS= read -r name; do
    case "$name" in /* | ../* | */../* | */.. | *//*) continue ;; esac
    if [ -f "$out/$name" ] && [ ! -L "$out/$name" ]; then printf '%s\n' "$name"; fi
  done | sort -u
}

# The group's own files may not be items of the release folder, which the release replaces.
refuse_inputs_in_out() { # NAME...
  local name item
  for name; do
    [ -n "$name" ] || continue
    while IFS= read -r item; do
      if [ "$name" -ef "$out/$item" ]; then
        refuse "$name: ce fichier est dans le dossier de la version, qui le remplace ; copiez-le ailleurs"
      fi
    done < <(previous_items)
  done
}

# Under the folder's lock: each earlier item is kept aside (a second link to it), each new
# item renamed in, and only then do the earlier items that are not published again go. A
# rename that fails puts the earlier items back.
swap_items() {
  local previous=$staging/.previous item dir
  local -a old placed=() made_dirs=()
  mapfile -t old < <(previous_items)
  for item in "${old[@]}"; do
    mkdir -p -- "$previous/$(dirname -- "$item")" &&
      { ln -- "$out/$item" "$previous/$item" 2>/dev/null || cp -p -- "$out/$item" "$previous/$item"; } ||
      return 1
  done
  for item in "${items[@]}"; do
    dir=$(dirname -- "$item")
    if [ ! -d "$out/$dir" ]; then mkdir -- "$out/$dir" && made_dirs+=("$out/$dir") || break; fi
    mv -fT -- "$staging/$item" "$out/$item" || break
    placed+=("$item")
  done
  if [ "${#placed[@]}" -ne "${#items[@]}" ]; then
    for item in "${placed[@]}"; do
      if [ -e "$previous/$item" ]; then mv -fT -- "$previous/$item" "$out/$item"; else rm -f -- "$out/$item"; fi
    done
    for dir in "${made_dirs[@]}"; do rmdir -- "$dir" 2>/dev/null || true; done
    return 1
  fi
  for item in "${old[@]}"; do is_item "$item" || rm -f -- "$out/$item"; done
}

# Whether the new release publishes ITEM.
is_item() { # ITEM
  local item
  for item in "${items[@]}"; do [ "$item" != "$1" ] || return 0; done
  return 1
}

# Puts the new release in place of the earlier one, deaf to signals for the few renames
# that it takes; from then on the release has succeeded.
publish() {
  trap '' INT TERM HUP
  (flock 8 && swap_items) 8<"$out" ||
    refuse "$out_name: la nouvelle version n'a pas pu y être mise ; la précédente est restée telle quelle"
  published=1
  # The release is out: a signal now ends the script as the success it is.
  trap 'exit 0' INT TERM HUP
}
