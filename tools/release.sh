#!/usr/bin/env bash
# A translation group's release in one command: checks the patch, builds the
# distribution file for Linux and for Windows with it, and, given the group's own
# image, checks that the patch applies and prints the translated image's checksums.
#   tools/release.sh PATCH [--image IMAGE] [--out DIR]
# ("--" ends the options: a patch named "-fr.ips" comes after it.)
# Writes into DIR (release/ in the project's folder): linux/zozez.exe,
# windows/zozez.exe, zozez.ips (the checked patch), SHA256SUMS and LISEZMOI.txt (the
# players' note). Each file is read back before it is shipped: its patch piece must
# be the checked patch, byte for byte. A failed release leaves none of the five in
# DIR, not even those of an earlier release. The build folders build-release/ and
# build-release-windows/ are kept, so that a second run only rebuilds what changed;
# they go into $ZOZEZ_RELEASE_BUILD_ROOT when it is set, else into the project's folder.
set -euo pipefail

usage() {
  echo "usage: tools/release.sh PATCH [--image IMAGE] [--out DIR]" >&2
  exit 2
}

root=$(cd "$(dirname "$0")/.." && pwd)
patch_name="" image_name="" out_name="$root/release"
take_patch_name() {
  if [ -n "$patch_name" ] || [ -z "$1" ]; then usage; fi
  patch_name=$1
}
while [ $# -gt 0 ]; do
  case "$1" in
    --image) [ $# -ge 2 ] || usage; image_name=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || usage; out_name=$2; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) take_patch_name "$1"; shift ;;
  esac
done
# After "--", every argument is a name, even one that begins with "-".
while [ $# -gt 0 ]; do take_patch_name "$1"; shift; done
[ -n "$patch_name" ] || usage

started=$(date +%s%N)
out=$(realpath -m -- "$out_name")
build_root=$(realpath -m -- "${ZOZEZ_RELEASE_BUILD_ROOT:-$root}")
linux_build=$build_root/build-release
windows_build=$build_root/build-release-windows
# What a release publishes, relative to the release folder.
published=(linux/zozez.exe windows/zozez.exe zozez.ips SHA256SUMS LISEZMOI.txt)
# Set when this release made the release folder.
made_out=""
# Where the release is put together, inside the release folder: then each item moves
# into place whole.
staging=""
# A temporary folder for the snapshot of the image and its patched copy.
work=""
# Set once this release holds its build folders.
locked=""
# Set once this release has taken the earlier release's items away: from then on, a
# failure leaves none in the release folder.
claimed=""

# One line that says what is wrong with the group's files, then the end of the release.
refuse() {
  echo "$1" >&2
  exit 1
}

# The Windows build runs its assembler under Wine, in a prefix kept with the build.
export ZOZEZ_WINEPREFIX=$windows_build/wine-prefix

# The items in the release folder change under a lock on the folder: two releases into
# one folder may not mix their items.
remove_published() {
  (flock 8 && cd -- "$out" && rm -f -- "${published[@]}") 8<"$out"
}
move_staged_into_place() {
  (
    flock 8
    mkdir -p -- "$out/linux" "$out/windows"
    for item in "${published[@]}"; do mv -fT -- "$staging/$item" "$out/$item"; done
  ) 8<"$out"
}

finish() {
  local status=$?
  [ -z "$work" ] || rm -rf -- "$work"
  [ -z "$staging" ] || rm -rf -- "$staging"
  # Wine's server outlives the programs it ran: end it with the release that used it.
  if [ -n "$locked" ] && [ -d "$ZOZEZ_WINEPREFIX" ]; then
    WINEPREFIX="$ZOZEZ_WINEPREFIX" wineserver -k 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ] && [ -n "$claimed" ]; then
    # Nobody may ship a file that a failed release, or an earlier one, left behind.
    remove_published || true
    rmdir -- "$out/linux" "$out/windows" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ] && [ -n "$made_out" ]; then rmdir -- "$out" 2>/dev/null || true; fi
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# The release folder, checked before anything is built: a folder, or one that can be
# made, where files can be written.
if [ -e "$out" ] && [ ! -d "$out" ]; then refuse "$out_name: ce n'est pas un dossier"; fi
if [ ! -d "$out" ]; then
  mkdir -p -- "$out" 2>/dev/null || refuse "$out_name: impossible de créer ce dossier"
  made_out=1
fi
staging=$(mktemp -d -- "$out/.release.XXXXXX" 2>/dev/null) ||
  refuse "$out_name: impossible d'écrire dans ce dossier"
# The earlier release's items go, but never the group's own files with them.
for name in "$patch_name" "$image_name"; do
  for item in "${published[@]}"; do
    if [ -n "$name" ] && [ "$name" -ef "$out/$item" ]; then
      refuse "$name: ce fichier est dans le dossier de la version, qui le remplace ; copiez-le ailleurs"
    fi
  done
done
claimed=1
remove_published

"$root/tools/install_dependencies.sh" --release

# The inputs reach cmake and ninja only as copies under fixed names in each build
# folder, whatever the group named them; a copy is rewritten when, and only when, its
# bytes change, so that the build sees every change of content and only those, however
# old the group's file claims to be.
input_patch() { echo "$1/release-inputs/zozez.ips"; }
input_image() { echo "$1/release-inputs/krv.smc"; }
stage_input() { # SNAPSHOT COPY
  mkdir -p -- "$(dirname "$2")"
  if ! cmp -s -- "$1" "$2"; then
    cp -- "$1" "$2.new"
    mv -f -- "$2.new" "$2"
  fi
}

# Only what the distribution file needs: no tests, no benchmarks, and neither
# GoogleTest nor Google Benchmark even when they are installed. An existing folder is
# reused when it was made for the same inputs (with an image or without).
configure() { # BUILD [CMAKE ARGUMENT...]
  local build=$1 image=""
  shift
  [ -z "$image_name" ] || image=$(input_image "$build")
  if [ -f "$build/build.ninja" ] &&
    [ "$(sed -n 's/^ZOZEZ_PATCH:[A-Z]*=//p' "$build/CMakeCache.txt")" = "$(input_patch "$build")" ] &&
    [ "$(sed -n 's/^ZOZEZ_IMAGE:[A-Z]*=//p' "$build/CMakeCache.txt")" = "$image" ] &&
    grep -q '^ZOZEZ_IMAGE:' "$build/CMakeCache.txt"; then
    return
  fi
  cmake -S "$root" -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DZOZEZ_TESTS=OFF \
    -DZOZEZ_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON "-DZOZEZ_PATCH=$(input_patch "$build")" \
    "-DZOZEZ_IMAGE=$image" "$@"
}

mkdir -p -- "$linux_build"
# Two releases at once would build into the same folders.
exec 9>"$linux_build/release.lock"
if ! flock -n 9; then
  echo "Another release is building in $build_root: waiting for it."
  flock 9
fi
locked=1

echo "== Checking $patch_name"
# The group's files are read once, into the release: everything after checks, builds
# and ships these very bytes, whatever happens to the group's files meanwhile.
[ -e "$patch_name" ] || refuse "$patch_name: patch introuvable"
[ -f "$patch_name" ] || refuse "$patch_name: ce n'est pas un fichier"
patch=$staging/zozez.ips
cp -- "$patch_name" "$patch"
work=$(mktemp -d)
image=$work/krv.smc
if [ -n "$image_name" ]; then
  [ -e "$image_name" ] || refuse "$image_name: image introuvable"
  [ -f "$image_name" ] || refuse "$image_name: ce n'est pas un fichier"
  cp -- "$image_name" "$image"
fi
# Both builds' copies of the inputs, before either build is configured.
for build in "$linux_build" "$windows_build"; do
  stage_input "$patch" "$(input_patch "$build")"
  if [ -n "$image_name" ]; then
    stage_input "$image" "$(input_image "$build")"
  else
    rm -f -- "$(input_image "$build")"
  fi
done

configure "$linux_build"
cmake --build "$linux_build" --target check_patch check_distribution
# check_patch names the file it reads; the group knows it by its own name.
if ! checked=$(cd -- "$staging" && "$linux_build/distribution/check_patch" zozez.ips 2>&1); then
  refuse "$patch_name${checked#zozez.ips}"
fi
echo "$patch_name${checked#zozez.ips}"

image_length=2097664
if [ -n "$image_name" ]; then
  length=$(stat -c %s -- "$image")
  [ "$length" -eq "$image_length" ] ||
    refuse "$image_name: l'image fait $length octets ; le programme d'installation n'accepte que $image_length octets (avec l'en-tête de copieur de 512 octets)"
fi

echo "== Building the Linux distribution file in $linux_build"
cmake --build "$linux_build" --target distribution_file vtips

# The CRC-32 of standard input, in upper-case hexadecimal: a gzip stream ends with the
# CRC-32 of its data, least significant byte first.
crc32_of_input() {
  local b0 b1 b2 b3
  read -r b0 b1 b2 b3 < <(gzip -1 -c | tail -c 8 | od -An -N4 -tx1)
  [ -n "$b3" ] || refuse "somme CRC32 impossible à calculer"
  echo "${b3^^}${b2^^}${b1^^}${b0^^}"
}
upper_hex_digest() { # COMMAND: the digest that COMMAND prints for standard input
  local digest
  digest=$("$1" | cut -d' ' -f1)
  echo "${digest^^}"
}

translated_length="" crc32="" md5="" sha1="" cartridge_crc32="" cartridge_sha1=""
if [ -n "$image_name" ]; then
  echo "== Applying $patch_name to a copy of $image_name"
  cp -- "$image" "$work/zozez.smc"
  (cd -- "$staging" && "$linux_build/vtips/vtips" a zozez.ips "$work/zozez.smc") ||
    refuse "$patch_name: le patch ne s'applique pas à $image_name"
  translated_length=$(stat -c %s -- "$work/zozez.smc")
  crc32=$(crc32_of_input <"$work/zozez.smc")
  md5=$(upper_hex_digest md5sum <"$work/zozez.smc")
  sha1=$(upper_hex_digest sha1sum <"$work/zozez.smc")
  # The image as the installer knows it: its cartridge data, without the copier header.
  cartridge_crc32=$(tail -c +513 -- "$image" | crc32_of_input)
  cartridge_sha1=$(tail -c +513 -- "$image" | upper_hex_digest sha1sum)
fi

echo "== Building the Windows distribution file in $windows_build"
configure "$windows_build" --toolchain "$root/cmake/windows-x86_64.cmake"
cmake --build "$windows_build" --target distribution_file vtips

# Each file read back through its layout record, as the installer will read it: it must
# carry the tool just built, the checked patch and what the release knows of the image.
mkdir -- "$staging/linux" "$staging/windows"
cp -- "$linux_build/distribution/zozez.exe" "$staging/linux/zozez.exe"
cp -- "$windows_build/distribution/zozez.exe" "$staging/windows/zozez.exe"
image_files=()
[ -z "$image_name" ] || image_files=("$image" "$work/zozez.smc")
for system in linux windows; do
  tool=$linux_build/vtips/vtips
  [ "$system" = linux ] || tool=$windows_build/vtips/vtips.exe
  (cd -- "$staging" && "$linux_build/distribution/check_distribution" "$system/zozez.exe" "$tool" \
    zozez.ips "${image_files[@]}") || exit 1
done

(cd -- "$staging" && sha256sum linux/zozez.exe windows/zozez.exe zozez.ips >SHA256SUMS)
image_sums=()
[ -z "$image_name" ] ||
  image_sums=("$cartridge_crc32" "$cartridge_sha1" "$translated_length" "$crc32" "$md5" "$sha1")
"$root/tools/release_note.sh" "${image_sums[@]}" >"$staging/LISEZMOI.txt"

# Each item appears whole: a rename within the release folder.
move_staged_into_place

echo "== Release of $patch_name"
for item in "${published[@]}"; do
  printf '%-60s %10s bytes\n' "$out/$item" "$(stat -c %s -- "$out/$item")"
done
if [ -n "$image_name" ]; then
  echo "Translated image ($image_name patched): $translated_length bytes"
  echo "  CRC32  $crc32"
  echo "  MD5    $md5"
  echo "  SHA-1  $sha1"
else
  echo "warning: no --image: the installer will test the image's length only, and LISEZMOI.txt carries no image checksums" >&2
fi
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
printf 'Done in %d.%d s\n' $((elapsed_ms / 1000)) $((elapsed_ms % 1000 / 100))
