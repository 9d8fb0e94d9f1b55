#!/usr/bin/env bash
# A translation group's release in one command: checks the patch, builds the
# distribution file for Linux and for Windows with it, and, given the group's own
# image, checks that the patch applies and prints the translated image's checksums.
#   tools/release.sh PATCH [--image IMAGE] [--out DIR]
# Writes DIR/linux/zozez.exe and DIR/windows/zozez.exe (DIR: release/ in the
# project's folder). A failed release leaves neither file in DIR, not even those of
# an earlier release. The build folders build-release/ and build-release-windows/
# are kept, so that a second run only rebuilds what changed; they go into
# $ZOZEZ_RELEASE_BUILD_ROOT when it is set, else into the project's folder.
set -euo pipefail

usage() {
  echo "usage: tools/release.sh PATCH [--image IMAGE] [--out DIR]" >&2
  exit 2
}

root=$(cd "$(dirname "$0")/.." && pwd)
patch_name="" image_name="" out="$root/release"
while [ $# -gt 0 ]; do
  case "$1" in
    --image) [ $# -ge 2 ] || usage; image_name=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || usage; out=$2; shift 2 ;;
    -*) usage ;;
    *) [ -z "$patch_name" ] || usage; patch_name=$1; shift ;;
  esac
done
[ -n "$patch_name" ] || usage

started=$(date +%s%N)
patch=$(realpath -m -- "$patch_name")
out=$(realpath -m -- "$out")
build_root=$(realpath -m -- "${ZOZEZ_RELEASE_BUILD_ROOT:-$root}")
linux_build=$build_root/build-release
windows_build=$build_root/build-release-windows
shipped=("$out/linux/zozez.exe" "$out/windows/zozez.exe")
# A temporary folder for the patched copy of the image.
work=""
# Set once this release holds its build folders.
locked=""

# One line that says what is wrong with the group's files, then the end of the release.
refuse() {
  echo "$1" >&2
  exit 1
}

# The Windows build runs its assembler under Wine, in a prefix kept with the build.
export ZOZEZ_WINEPREFIX=$windows_build/wine-prefix

finish() {
  local status=$?
  [ -z "$work" ] || rm -rf -- "$work"
  # Wine's server outlives the programs it ran: end it with the release that used it.
  if [ -n "$locked" ] && [ -d "$ZOZEZ_WINEPREFIX" ]; then
    WINEPREFIX="$ZOZEZ_WINEPREFIX" wineserver -k 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ]; then
    # Nobody may ship a file that a failed release, or an earlier one, left behind.
    rm -f -- "${shipped[@]}" "${shipped[0]}.partial" "${shipped[1]}.partial"
  fi
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

rm -f -- "${shipped[@]}"

"$root/tools/install_dependencies.sh" --release

# Only what the distribution file needs: no tests, no benchmarks, and neither
# GoogleTest nor Google Benchmark even when they are installed.
configure() { # BUILD [CMAKE ARGUMENT...]; an existing folder for the same patch is reused
  local build=$1
  shift
  if [ -f "$build/build.ninja" ] && grep -qxF "ZOZEZ_PATCH:FILEPATH=$patch" "$build/CMakeCache.txt"; then
    return
  fi
  cmake -S "$root" -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DZOZEZ_TESTS=OFF \
    -DZOZEZ_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON "-DZOZEZ_PATCH=$patch" "$@"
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
configure "$linux_build"
cmake --build "$linux_build" --target check_patch
"$linux_build/distribution/check_patch" "$patch_name" || exit 1

image_length=2097664
if [ -n "$image_name" ]; then
  [ -e "$image_name" ] || refuse "$image_name: image introuvable"
  [ -f "$image_name" ] || refuse "$image_name: ce n'est pas un fichier"
  length=$(stat -L -c %s -- "$image_name")
  [ "$length" -eq "$image_length" ] ||
    refuse "$image_name: l'image fait $length octets ; le programme d'installation n'accepte que $image_length octets (avec l'en-tête de copieur de 512 octets)"
fi

echo "== Building the Linux distribution file in $linux_build"
cmake --build "$linux_build" --target distribution_file

translated_length="" crc32="" md5="" sha1=""
if [ -n "$image_name" ]; then
  echo "== Applying $patch_name to a copy of $image_name"
  work=$(mktemp -d)
  cp -- "$image_name" "$work/zozez.smc"
  "$linux_build/vtips/vtips" a "$patch" "$work/zozez.smc" ||
    refuse "$patch_name: le patch ne s'applique pas à $image_name"
  translated_length=$(stat -c %s -- "$work/zozez.smc")
  # A gzip stream ends with the CRC-32 of its data, least significant byte first.
  read -r b0 b1 b2 b3 < <(gzip -1 -c -- "$work/zozez.smc" | tail -c 8 | od -An -N4 -tx1)
  crc32=$b3$b2$b1$b0
  [ ${#crc32} -eq 8 ] || refuse "$image_name: somme CRC32 impossible à calculer"
  md5=$(md5sum <"$work/zozez.smc" | cut -d' ' -f1)
  sha1=$(sha1sum <"$work/zozez.smc" | cut -d' ' -f1)
fi

echo "== Building the Windows distribution file in $windows_build"
configure "$windows_build" --toolchain "$root/cmake/windows-x86_64.cmake"
cmake --build "$windows_build" --target distribution_file

# Each file appears whole or not at all.
publish() { # SOURCE DESTINATION
  mkdir -p -- "$(dirname "$2")"
  cp -- "$1" "$2.partial"
  mv -f -- "$2.partial" "$2"
}
publish "$linux_build/distribution/zozez.exe" "${shipped[0]}"
publish "$windows_build/distribution/zozez.exe" "${shipped[1]}"

echo "== Release of $patch_name"
for file in "${shipped[@]}"; do
  printf '%-60s %10s bytes\n' "$file" "$(stat -c %s -- "$file")"
done
if [ -n "$image_name" ]; then
  echo "Translated image ($image_name patched): $translated_length bytes"
  echo "  CRC32  ${crc32^^}"
  echo "  MD5    ${md5^^}"
  echo "  SHA-1  ${sha1^^}"
fi
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
printf 'Done in %d.%d s\n' $((elapsed_ms / 1000)) $((elapsed_ms % 1000 / 100))
