#!/usr/bin/env bash
# tools/release.sh as a translation group runs it, on the sample patch and image:
# the five published items (both distribution files, the patch, SHA256SUMS, the
# players' note with the image's checksums), the translated image's size and
# checksums printed, the Windows file's resources, the Linux file installing the
# expected image in a real terminal; a corrected patch with an older date and an
# awkward name shipped in place of the old one; no image checksums without an image;
# the same files from a second build root; then a release folder that is a file, a
# refused image, a damaged patch and a damaged build each leave nothing to ship.
#   release_test.sh SAMPLE_DIR BUILD_ROOT
# BUILD_ROOT holds the release's own build folders, apart from the normal build's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sample=$(realpath "$1")
mkdir -p "$2"
ZOZEZ_RELEASE_BUILD_ROOT=$(realpath "$2")
export ZOZEZ_RELEASE_BUILD_ROOT

# Wine, for the Windows builds' assembler and the Windows tool, in one prefix for every
# release of the test: the one that the caller names (tools/test.sh: the checkout's), else
# one beside the build roots.
export ZOZEZ_WINEPREFIX=${ZOZEZ_WINEPREFIX:-$ZOZEZ_RELEASE_BUILD_ROOT/wine-prefix}

work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  # Wine's server outlives the programs it ran: end it with the test.
  if [ -d "$ZOZEZ_WINEPREFIX" ]; then WINEPREFIX="$ZOZEZ_WINEPREFIX" wineserver -k 2>/dev/null || true; fi
}
trap cleanup EXIT
out=$work/out
linux=$out/linux/zozez.exe
windows=$out/windows/zozez.exe
note=$out/LISEZMOI.txt
published=(linux/zozez.exe windows/zozez.exe zozez.ips SHA256SUMS LISEZMOI.txt)

fail() {
  echo "FAIL: $*"
  exit 1
}
# Runs the release in $work, keeping its standard output and error apart.
release() {
  local status=0
  (cd "$work" && "$root/tools/release.sh" --out "$out" "$@") >"$work/stdout" 2>"$work/stderr" ||
    status=$?
  echo "$status"
}
show_run() {
  echo "--- stdout:"
  tr '\r' '\n' <"$work/stdout" | tail -n 40
  echo "--- stderr:"
  tail -n 20 "$work/stderr"
}
expect_success() { # STATUS
  [ "$1" = 0 ] || { show_run; fail "exit status $1"; }
}
expect_refusal() { # STATUS LINE: exit status 1, LINE as the last line of standard error, nothing left
  local status=$1 line=$2 item
  [ "$status" = 1 ] || { show_run; fail "exit status $status, expected 1"; }
  [ "$(tail -n 1 "$work/stderr")" = "$line" ] || { show_run; fail "expected the line: $line"; }
  for item in "${published[@]}"; do
    if [ -e "$out/$item" ]; then fail "$item is left in $out"; fi
  done
  [ -z "$(find "$out" -mindepth 1 -not -name linux -not -name windows)" ] ||
    fail "a temporary file is left in $out: $(find "$out" -mindepth 1)"
}
# The distribution file: the program's signature first, the patch last.
expect_distribution_file() { # FILE SIGNATURE
  [ -f "$1" ] || { show_run; fail "$1 was not made"; }
  [ "$(head -c ${#2} "$1")" = "$2" ] || fail "$1 does not begin with $2"
  cmp -s <(tail -c "$(stat -c %s "$sample/zozez.ips")" "$1") "$sample/zozez.ips" ||
    fail "$1 does not end with the patch"
}
# The five items, each listed with its size, and checksums that hold.
expect_published_items() {
  local item
  for item in "${published[@]}"; do
    [ -f "$out/$item" ] || { show_run; fail "$item was not published"; }
    grep -qE "^$out/$item +$(stat -c %s "$out/$item") bytes$" "$work/stdout" ||
      fail "no line for $item with its size"
  done
  (cd "$out" && sha256sum --strict -c SHA256SUMS) >"$work/sums" 2>&1 || fail "$(cat "$work/sums")"
  [ "$(wc -l <"$out/SHA256SUMS")" = 3 ] || fail "SHA256SUMS does not list exactly three files"
}
# The patch pieces of both files, read through their layout records, and the published
# patch are PATCH byte for byte.
expect_shipped_patch() { # PATCH
  local file
  for file in "$linux" "$windows"; do
    python3 "$here/extract_piece.py" "$file" patch "$work/piece.ips"
    cmp -s "$work/piece.ips" "$1" || fail "$file does not carry $1"
  done
  cmp -s "$out/zozez.ips" "$1" || fail "zozez.ips is not $1"
}

# The tool and the patch taken out of FILE by its layout record, as the installer
# does; the tool, started by RUNNER (none, or Wine), turns the image into the translation.
expect_pieces_that_patch() { # FILE [RUNNER...]
  local file=$1 dir
  shift
  dir=$work/pieces/$(basename "$(dirname "$file")")
  mkdir -p "$dir"
  python3 "$here/extract_piece.py" "$file" tool "$dir/vtips.exe"
  python3 "$here/extract_piece.py" "$file" patch "$dir/zozez.ips"
  cmp -s "$dir/zozez.ips" "$sample/zozez.ips" || fail "$file does not carry the patch"
  chmod +x "$dir/vtips.exe"
  cp "$sample/krv.smc" "$dir/zozez.smc"
  (cd "$dir" && "$@" ./vtips.exe a zozez.ips zozez.smc) >"$dir/log" 2>&1 ||
    fail "the tool in $file failed: $(tr '\r' '\n' <"$dir/log" | tail -n 3)"
  cmp -s "$dir/zozez.smc" "$sample/zozez_translated.smc" ||
    fail "the tool in $file does not give the translated image"
}

echo "== a release of the sample patch, checked on the sample image"
cp "$sample/zozez.ips" "$sample/krv.smc" "$work/"
status=$(release zozez.ips --image krv.smc)
expect_success "$status"
expect_distribution_file "$linux" $'\x7fELF'
expect_distribution_file "$windows" MZ
expect_published_items
expect_shipped_patch "$sample/zozez.ips"
if grep -q '^warning' "$work/stderr"; then fail "a warning although the image was given"; fi
# Lines 1-2: the cartridge data's sums; 3-6: the translated image as the release prints
# it; 7: its length as the note writes it.
sums=$(python3 - "$sample/krv.smc" "$sample/zozez_translated.smc" <<'EOF'
import hashlib, sys, zlib
cartridge = open(sys.argv[1], "rb").read()[512:]
data = open(sys.argv[2], "rb").read()
print(f"  CRC32  {zlib.crc32(cartridge):08X}")
print(f"  SHA-1  {hashlib.sha1(cartridge).hexdigest().upper()}")
print(f"Translated image (krv.smc patched): {len(data)} bytes")
print(f"  CRC32  {zlib.crc32(data):08X}")
print(f"  MD5    {hashlib.md5(data).hexdigest().upper()}")
print(f"  SHA-1  {hashlib.sha1(data).hexdigest().upper()}")
print(f"{len(data):,}".replace(",", " "))
EOF
)
expected=$(sed -n 3,6p <<<"$sums")
printed=$(grep -A3 '^Translated image' "$work/stdout")
[ "$printed" = "$expected" ] || fail "printed:"$'\n'"$printed"$'\n'"expected:"$'\n'"$expected"
grep -qE '^Done in [0-9]+\.[0-9] s$' "$work/stdout" || fail "no time taken"
mkdir "$work/first"
cp "$linux" "$work/first/linux.exe"
cp "$windows" "$work/first/windows.exe"

echo "== the players' note names the image that the patch fits and the translated image"
iconv -f UTF-8 -t UTF-8 "$note" >/dev/null || fail "LISEZMOI.txt is not UTF-8"
for line in 1 2 4 5 6; do
  grep -qxF -- "$(sed -n ${line}p <<<"$sums")" "$note" ||
    fail "LISEZMOI.txt lacks the line: $(sed -n ${line}p <<<"$sums")"
done
for text in "$(sed -n 7p <<<"$sums") octets" "avec ou sans son en-tête de" "chmod +x zozez.exe" \
  "./zozez.exe" "80 x 25" "« Informations" "« Exécuter quand même »" "zozez.ips" \
  "http://veltrane.example.org"; do
  grep -qF -- "$text" "$note" || fail "LISEZMOI.txt does not say: $text"
done

echo "== the Windows file tells Windows what it is"
python3 "$here/windows_resources.py" "$windows" >"$work/resources"
for line in "version CompanyName=Veltrane" "version ProductName=VTPatch" "version FileVersion=1.0" \
  "version ProductVersion=1.0" 'manifest <requestedExecutionLevel level="asInvoker" uiAccess="false"/>'; do
  grep -qxF -- "$line" "$work/resources" || fail "the Windows file's resources lack: $line"
done
grep -qF '>true</longPathAware>' "$work/resources" || fail "the Windows file is not long-path aware"

echo "== the tools inside the released files patch the image"
expect_pieces_that_patch "$linux"
if command -v wine >/dev/null; then
  expect_pieces_that_patch "$windows" "$root/tools/wine_run.sh"
else
  echo "wine is not installed: the Windows tool is not run"
fi
echo "== the released Linux file installs the translated image"
bash "$root/tests/installer/installer_test.sh" "$linux" "$sample/krv.smc" "$sample/zozez_translated.smc"

echo "== a corrected patch that claims to be older, with an awkward name, is the one shipped"
awkward="-fr; \$x 'q\".ips"
# The first record's byte (0x40 in the copier header) changed: still a whole patch.
python3 - "$sample/zozez.ips" "$work/$awkward" <<'EOF'
import sys
patch = bytearray(open(sys.argv[1], "rb").read())
assert patch[5:10] == b"\0\0\0\0\x01" and patch[10] == 0x40
patch[10] = 0x41
open(sys.argv[2], "wb").write(patch)
EOF
touch -d 2000-01-01 "$work/$awkward"
status=$(release --image krv.smc -- "$awkward")
expect_success "$status"
expect_published_items
expect_shipped_patch "$work/$awkward"
grep -qxF "== Release of $awkward" "$work/stdout" || fail "the release does not name $awkward"

echo "== without an image: one warning, and no image checksums in the note"
status=$(release zozez.ips)
expect_success "$status"
expect_published_items
expect_shipped_patch "$sample/zozez.ips"
[ "$(grep -c '^warning' "$work/stderr")" = 1 ] &&
  grep -q "^warning: .*length only.*no image checksums" "$work/stderr" || fail "not one warning line"
grep -qF "l'image n'a pas" "$note" || fail "LISEZMOI.txt does not say that the image was not checked"
if grep -qE 'CRC32|SHA-1|MD5' "$note"; then fail "LISEZMOI.txt gives checksums without an image"; fi

echo "== the same inputs give the same files from another build root"
status=$(ZOZEZ_RELEASE_BUILD_ROOT=$ZOZEZ_RELEASE_BUILD_ROOT/other-root release zozez.ips --image krv.smc)
expect_success "$status"
for system in linux windows; do
  cmp "$work/first/$system.exe" "$out/$system/zozez.exe" ||
    fail "two build roots give different $system files: $(cmp -l "$work/first/$system.exe" "$out/$system/zozez.exe" | head -n 5)"
done

echo "== a release folder that is a file is refused before anything is built"
touch "$work/not-a-folder"
status=0
(cd "$work" && "$root/tools/release.sh" --out not-a-folder zozez.ips) >"$work/stdout" 2>"$work/stderr" ||
  status=$?
[ "$status" = 1 ] && [ "$(cat "$work/stderr")" = "not-a-folder: ce n'est pas un dossier" ] ||
  { show_run; fail "exit status $status, or not the one line expected"; }
if grep -q "Building" "$work/stdout"; then fail "the release went on building"; fi
[ -f "$work/not-a-folder" ] && [ ! -s "$work/not-a-folder" ] || fail "the file was changed"

echo "== a patch in the release folder is refused, and kept"
status=$(release out/zozez.ips)
[ "$status" = 1 ] && [ "$(cat "$work/stderr")" = "out/zozez.ips: ce fichier est dans le dossier de la version, qui le remplace ; copiez-le ailleurs" ] ||
  { show_run; fail "exit status $status, or not the one line expected"; }
cmp -s "$out/zozez.ips" "$sample/zozez.ips" || fail "the patch was not kept"

echo "== an image of another length is refused"
head -c 2097663 "$sample/krv.smc" >"$work/short.smc"
status=$(release zozez.ips --image short.smc)
expect_refusal "$status" "short.smc: l'image fait 2097663 octets ; le programme d'installation n'accepte que 2097664 octets (avec l'en-tête de copieur de 512 octets)"

echo "== a patch cut inside a record is refused before anything else is built"
status=$(release zozez.ips)
expect_success "$status"
# The cut leaves the first record's offset without its size.
head -c 8 "$sample/zozez.ips" >"$work/cut.ips"
status=$(release cut.ips --image krv.smc)
expect_refusal "$status" "cut.ips: le patch s'arrête au milieu d'un enregistrement (offset 0x5)"
grep -q "Building the Linux" "$work/stdout" && fail "the release went on building"

echo "== a build of a damaged patch takes away the earlier zozez.exe"
build=$ZOZEZ_RELEASE_BUILD_ROOT/build-release
[ -f "$build/build.ninja" ] || fail "the release did not build in $build"
cmake -S "$root" -B "$build" "-DZOZEZ_PATCH=$work/cut.ips" >/dev/null
cmake --build "$build" --target distribution_file >"$work/stdout" 2>&1 &&
  fail "the build of a damaged patch succeeded"
grep -q "cut.ips: le patch s'arrête au milieu" "$work/stdout" || fail "the assembler did not say why"
[ ! -e "$build/distribution/zozez.exe" ] || fail "the earlier zozez.exe is still in $build"

echo "PASS"
