#!/usr/bin/env bash
# tools/release.sh as a translation group runs it, on the sample patch and image: the
# published items (both distribution files, the page, which patches the image in a real
# browser, the patch, the two patches for emulators, which
# apply back to the headerless data, SHA256SUMS, the players' note with the image's checksums),
# the source image's and the translated image's sums printed, the Windows file's resources,
# the Linux file installing the expected image in a real terminal; the same release from the
# image without its header; a corrected patch with an older date and an awkward name shipped
# in place of the old one; no image checksums and no emulator patches without an image; the
# same files from a second build root; then a release folder that is a file, a group's file
# inside the release folder, a missing patch, a damaged patch, an image of another length, an
# image already translated, a patch that cuts the image below its header, Windows device names
# as --rom-name, a group's file under an item's name and a signal during the build, each
# leaving the earlier release exactly as it was; a release folder in the project's sources; a
# folder with a group's own SHA256SUMS and a link to another folder, whose files stay; a
# Japanese --rom-name under LC_ALL=C; a signal once the release is out, which changes nothing
# of its success; a release line (two add-ons, two that overlap refused, an earlier version, a
# version, a DAT with a revision: every patch for emulators applied back, the checksum lines and
# their warnings, the note, the released installers on Linux and under Wine); and a damaged
# build that leaves no zozez.exe.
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

# The group's folder, where the releases run and the release folder lies; the test's own
# files (snapshots, stand-ins, the first release) apart from it.
work=$(mktemp -d)
mine=$(mktemp -d)
cleanup() {
  rm -rf "$work" "$mine"
  # Wine's server outlives the programs it ran: end it with the test.
  if [ -d "$ZOZEZ_WINEPREFIX" ]; then WINEPREFIX="$ZOZEZ_WINEPREFIX" wineserver -k 2>/dev/null || true; fi
}
trap cleanup EXIT
out=$work/out
linux=$out/linux/zozez.exe
windows=$out/windows/zozez.exe
page=$out/zozez.html
note=$out/LISEZMOI.txt
rom="Korvath (Japan)"
nbsp=$'\xc2\xa0'
tool=$ZOZEZ_RELEASE_BUILD_ROOT/build-release/vtips/vtips
# The release's record of what it published in a folder, which it alone reads.
record=.zozez-release-items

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
# The release folder as it stands: every entry with its kind, size, inode and date, every
# file's SHA-256; and what stands beside it.
snapshot() {
  (cd "$out" && find . -mindepth 1 -printf '%P %y %s %i %T@\n' | sort &&
    find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
  ls -A "$work" | grep -vxE 'stdout|stderr' || true
}
# Exit status 1, LINE as the last line of standard error, the earlier release exactly as it
# was, and nothing half-made in the release folder or beside it.
expect_refusal() { # STATUS LINE
  local status=$1 line=$2
  [ "$status" = 1 ] || { show_run; fail "exit status $status, expected 1"; }
  [ "$(tail -n 1 "$work/stderr")" = "$line" ] || { show_run; fail "expected the line: $line"; }
  snapshot >"$mine/after"
  diff "$mine/before" "$mine/after" || fail "the earlier release was changed"
}
# The distribution file: the program's signature first, the patch last.
expect_distribution_file() { # FILE SIGNATURE
  [ -f "$1" ] || { show_run; fail "$1 was not made"; }
  [ "$(head -c ${#2} "$1")" = "$2" ] || fail "$1 does not begin with $2"
  cmp -s <(tail -c "$(stat -c %s "$sample/zozez.ips")" "$1") "$sample/zozez.ips" ||
    fail "$1 does not end with the patch"
}
# Exactly these items, each listed with its size, and SHA256SUMS listing all but itself and
# the note, with sums that hold; the release's record beside them lists exactly them, each with
# its size and SHA-256.
expect_published_items() { # ITEM...
  local item
  for item; do
    [ -f "$out/$item" ] || { show_run; fail "$item was not published"; }
    grep -qxF -- "$(printf '%-60s %10s bytes' "$out/$item" "$(stat -c %s "$out/$item")")" "$work/stdout" ||
      fail "no line for $item with its size"
    grep -qxF -- "$(sha256sum <"$out/$item" | cut -d' ' -f1) $(stat -c %s "$out/$item") $item" "$out/$record" ||
      fail "the release's record does not list $item as it is"
  done
  [ "$(grep -c '^[0-9a-f]\{64\} ' "$out/$record")" = $# ] || fail "the record lists more: $(cat "$out/$record")"
  [ "$(find "$out" -type f ! -name "$record" | wc -l)" = $# ] ||
    fail "$out holds: $(cd "$out" && find . -type f)"
  (cd "$out" && sha256sum --strict -c SHA256SUMS) >"$work/sums" 2>&1 || fail "$(cat "$work/sums")"
  [ "$(wc -l <"$out/SHA256SUMS")" = $(($# - 2)) ] || fail "SHA256SUMS does not list the items: $(cat "$out/SHA256SUMS")"
}
# The patch pieces of both files and of the page, read through their layout records, and the
# published patch are PATCH byte for byte.
expect_shipped_patch() { # PATCH
  local file
  for file in "$linux" "$windows" "$page"; do
    python3 "$here/extract_piece.py" "$file" patch "$work/piece.ips"
    cmp -s "$work/piece.ips" "$1" || fail "$file does not carry $1"
  done
  cmp -s "$out/zozez.ips" "$1" || fail "zozez.ips is not $1"
}
# NAME.ips applied by the tool and NAME.bps by a decoder of the test's own, each to the
# cartridge data without header, give the translated image without header.
expect_emulator_patches() { # NAME
  tail -c +513 "$sample/zozez_translated.smc" >"$work/expected.sfc"
  cp "$work/krv.sfc" "$work/by-ips.sfc"
  "$tool" a "$out/$1.ips" "$work/by-ips.sfc" >/dev/null 2>&1 || fail "$1.ips does not apply"
  cmp -s "$work/by-ips.sfc" "$work/expected.sfc" || fail "$1.ips does not give the translation"
  python3 "$here/apply_bps.py" "$out/$1.bps" "$work/krv.sfc" "$work/by-bps.sfc" || fail "$1.bps"
  cmp -s "$work/by-bps.sfc" "$work/expected.sfc" || fail "$1.bps does not give the translation"
  [ "$(stat -c %s "$out/$1.bps")" -le "$(stat -c %s "$sample/zozez.ips")" ] || fail "$1.bps is larger than zozez.ips"
  rm "$work/expected.sfc" "$work/by-ips.sfc" "$work/by-bps.sfc"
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
  rm -rf "$work/pieces"
}

echo "== a release of the sample patch, checked on the sample image"
cp "$sample/zozez.ips" "$sample/krv.smc" "$work/"
tail -c +513 "$sample/krv.smc" >"$work/krv.sfc"
status=$(release zozez.ips --image krv.smc --rom-name "$rom")
expect_success "$status"
expect_distribution_file "$linux" $'\x7fELF'
expect_distribution_file "$windows" MZ
items=(linux/zozez.exe windows/zozez.exe zozez.html zozez.ips "$rom.bps" "$rom.ips" SHA256SUMS
  LISEZMOI.txt)
expect_published_items "${items[@]}"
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
print(f"{len(data):,}".replace(",", "\u00a0"))
EOF
)
expected=$(sed -n 3,6p <<<"$sums")
printed=$(grep -A3 '^Translated image' "$work/stdout")
[ "$printed" = "$expected" ] || fail "printed:"$'\n'"$printed"$'\n'"expected:"$'\n'"$expected"
# The source image's sums, for a ROM database, come before anything is built.
printed=$(sed -n '/^== Building the Linux/q; /^Source image (krv.smc)/,+2p' "$work/stdout" | tail -n 2)
[ "$printed" = "$(sed -n 1,2p <<<"$sums")" ] || fail "the source image's sums are not printed before the build: $printed"
grep -qE '^Done in [0-9]+\.[0-9] s$' "$work/stdout" || fail "no time taken"
mkdir "$mine/first"
cp -r "$out/." "$mine/first/"

echo "== the patches for emulators apply back to the image without header"
expect_emulator_patches "$rom"

echo "== the players' note names the image, the translated image, and the file for each player"
iconv -f UTF-8 -t UTF-8 "$note" >/dev/null || fail "LISEZMOI.txt is not UTF-8"
for line in 1 2 4 5 6; do
  grep -qxF -- "$(sed -n ${line}p <<<"$sums")" "$note" ||
    fail "LISEZMOI.txt lacks the line: $(sed -n ${line}p <<<"$sums")"
done
for text in "$(sed -n 7p <<<"$sums") octets" "avec ou sans son en-tête de" "chmod +x zozez.exe" \
  "./zozez.exe" "80 × 25" "«${nbsp}Informations" "«${nbsp}Exécuter quand même${nbsp}»" \
  "zozez.ips, seulement pour une" "  $rom.bps" "  $rom.ips" "RetroArch prend le .ips avant le .bps" \
  "encore en japonais" "avec son en-tête de copieur, fait" "certutil -hashfile FICHIER SHA256" \
  "Get-FileHash" "sommes de contrôle" "Veltrane${nbsp}: http://veltrane.example.org" \
  "tout autre système${nbsp}: zozez.html." "Rien ne quitte votre ordinateur" \
  "ouvrez zozez.html sur http://veltrane.example.org" "arrive dans vos téléchargements"; do
  grep -qF -- "$text" "$note" || fail "LISEZMOI.txt does not say: $text"
done
python3 - "$note" <<'EOF' || fail "LISEZMOI.txt breaks a rule of French typography or of width"
import re, sys
for number, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    line = line.rstrip("\n")
    faults = [len(line) > 79 and "longer than 79 columns",
              re.search(r"[^\u00a0][:;?!](\s|$)", line) and "no non-breaking space before : ; ? !",
              re.search(r"«[^\u00a0]|[^\u00a0]»", line) and "no non-breaking space inside « »",
              re.search(r"empreinte", line) and "another word than « sommes de contrôle »"]
    for fault in filter(None, faults):
        print(f"line {number}: {fault}: {line}")
        sys.exit(1)
EOF

echo "== the Windows file tells Windows what it is"
python3 "$here/windows_resources.py" "$windows" >"$work/resources"
for line in "version CompanyName=Veltrane" "version ProductName=VTPatch" "version FileVersion=1.0" \
  "version ProductVersion=1.0" 'manifest <requestedExecutionLevel level="asInvoker" uiAccess="false"/>'; do
  grep -qxF -- "$line" "$work/resources" || fail "the Windows file's resources lack: $line"
done
grep -qF '>true</longPathAware>' "$work/resources" || fail "the Windows file is not long-path aware"
rm "$work/resources"

echo "== the tools inside the released files patch the image"
expect_pieces_that_patch "$linux"
if command -v wine >/dev/null; then
  expect_pieces_that_patch "$windows" "$root/tools/wine_run.sh"
else
  echo "wine is not installed: the Windows tool is not run"
fi
echo "== the released Linux file installs the translated image"
bash "$root/tests/installer_program/installer_test.sh" "$linux" "$sample/krv.smc" "$sample/zozez_translated.smc"
echo "== the released page makes the translated image in a real browser"
modules=$ZOZEZ_RELEASE_BUILD_ROOT/page-test-modules
bash "$root/tests/web/run.sh" "$modules"
ZOZEZ_SAMPLE_DIR=$sample bash "$root/tests/web/run.sh" "$modules" "$page" chromium.test.mjs >"$work/page-tests" 2>&1 ||
  { tail -n 40 "$work/page-tests"; fail "the released page failed its tests"; }

echo "== the image without its header gives the same release"
status=$(release zozez.ips --image krv.sfc --rom-name "$rom")
expect_success "$status"
diff -r "$mine/first" "$out" || fail "the release differs from the one made from the headered image"
grep -qF "krv.sfc: sans en-tête de copieur" "$work/stdout" || fail "the release does not say that it adds the header"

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
# Without --rom-name the patches for emulators say what they are, and one line asks for it;
# the earlier release's patches for emulators are gone with it.
expect_published_items linux/zozez.exe windows/zozez.exe zozez.html zozez.ips \
  zozez-sans-entete.bps zozez-sans-entete.ips SHA256SUMS LISEZMOI.txt
[ "$(grep -c -- '--rom-name' "$work/stdout")" = 1 ] || fail "not one line asking for --rom-name"
expect_shipped_patch "$work/$awkward"
grep -qxF "== Release of $awkward" "$work/stdout" || fail "the release does not name $awkward"
rm "$work/$awkward"

echo "== without an image: one warning, no image checksums in the note, no patches for emulators"
status=$(release zozez.ips)
expect_success "$status"
expect_published_items linux/zozez.exe windows/zozez.exe zozez.html zozez.ips SHA256SUMS LISEZMOI.txt
expect_shipped_patch "$sample/zozez.ips"
[ "$(grep -c '^warning' "$work/stderr")" = 1 ] &&
  grep -q "^warning: .*length only.*no image checksums.*no patch for emulators" "$work/stderr" ||
  fail "not one warning line"
grep -qF "l'image n'a pas" "$note" || fail "LISEZMOI.txt does not say that the image was not checked"
if grep -qE 'CRC32|SHA-1|MD5' "$note"; then fail "LISEZMOI.txt gives checksums without an image"; fi

echo "== the same inputs give the same files from another build root"
status=$(ZOZEZ_RELEASE_BUILD_ROOT=$ZOZEZ_RELEASE_BUILD_ROOT/other-root release zozez.ips --image krv.smc --rom-name "$rom")
expect_success "$status"
diff -r "$mine/first" "$out" || fail "two build roots give different releases"

echo "== a release folder that is a file is refused before anything is built"
touch "$work/not-a-folder"
status=0
(cd "$work" && "$root/tools/release.sh" --out not-a-folder zozez.ips) >"$work/stdout" 2>"$work/stderr" ||
  status=$?
[ "$status" = 1 ] && [ "$(cat "$work/stderr")" = "not-a-folder: ce n'est pas un dossier" ] ||
  { show_run; fail "exit status $status, or not the one line expected"; }
if grep -q "Building" "$work/stdout"; then fail "the release went on building"; fi
[ -f "$work/not-a-folder" ] && [ ! -s "$work/not-a-folder" ] || fail "the file was changed"
rm "$work/not-a-folder"

echo "== a patch in the release folder is refused, and kept"
snapshot >"$mine/before"
status=$(release out/zozez.ips)
expect_refusal "$status" "out/zozez.ips: ce fichier est dans le dossier de la version, qui le remplace ; copiez-le ailleurs"

echo "== a typo, a ROM name that is no file name, a damaged patch, a wrong image, an image already translated: the earlier release stays"
# The cut leaves the first record's offset without its size.
head -c 8 "$sample/zozez.ips" >"$work/cut.ips"
head -c 2097663 "$sample/krv.smc" >"$work/short.smc"
cp "$sample/zozez_translated.smc" "$work/translated.smc"
snapshot >"$mine/before"
status=$(release zozez-typo.ips --image krv.smc)
expect_refusal "$status" "zozez-typo.ips: patch introuvable"
status=$(release zozez.ips --image krv.smc --rom-name "Korvath: Japan")
expect_refusal "$status" "--rom-name Korvath: Japan: ce nom ne peut pas être un nom de fichier (ni / \\ : * ? \" < > |, ni point ou espace au début ou à la fin)"
status=$(release cut.ips --image krv.smc)
expect_refusal "$status" "cut.ips: le patch s'arrête au milieu d'un enregistrement (offset 0x5)"
grep -q "Building the Linux" "$work/stdout" && fail "the release went on building"
status=$(release zozez.ips --image short.smc)
expect_refusal "$status" "short.smc: l'image fait 2097663 octets ; le programme d'installation n'accepte que 2097664 octets (avec l'en-tête de copieur de 512 octets) ou 2097152 octets (sans en-tête)"
status=$(release zozez.ips --image translated.smc)
expect_refusal "$status" "translated.smc: le patch ne change rien à cette image : elle est déjà traduite ; il faut l'image d'origine"
rm "$work/cut.ips" "$work/short.smc" "$work/translated.smc"
snapshot >"$mine/before"

echo "== a patch that cuts the image to less than its header is refused before anything is built"
# One record in the copier header, then a truncation length of 100 bytes.
printf 'PATCH\0\0\0\0\001\100EOF\0\0\144' >"$work/tiny.ips"
snapshot >"$mine/before"
status=$(release tiny.ips --image krv.smc --rom-name "$rom")
expect_refusal "$status" "krv.smc: le patch la coupe à 100 octets, sans données de cartouche après son en-tête de copieur de 512 octets : il ne peut pas en faire une image traduite"
if grep -q "Building the Linux" "$work/stdout"; then fail "the release went on building"; fi
rm "$work/tiny.ips"
snapshot >"$mine/before"

echo "== a Windows device name is refused as --rom-name, in any case and with any extension"
for name in CON aux NUL com1 LPT9 con.old Prn.txt; do
  status=$(release zozez.ips --image krv.smc --rom-name "$name")
  expect_refusal "$status" "--rom-name $name: c'est un nom que Windows réserve à un périphérique, qu'aucun programme de Windows ne peut ouvrir comme un fichier ; donnez le nom de la rom, par exemple \"Korvath (Japan)\""
done

echo "== a release folder inside the project's sources is refused, and nothing there changes"
sources_state() { # FOLDER
  (cd "$1" && find . -printf '%P %y %s %T@\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}
page_sources=$root/front_end/page
sources_state "$page_sources" >"$mine/sources-before"
for folder in "$page_sources" "$root/tools/new-folder"; do
  status=0
  (cd "$work" && "$root/tools/release.sh" --out "$folder" zozez.ips) >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" = 1 ] && [ "$(cat "$work/stderr")" = "$folder: ce dossier est dans les sources du projet ($root), que la version ne touche pas ; choisissez-en un autre, ou release/" ] ||
    { show_run; fail "exit status $status, or not the one line expected"; }
  [ ! -e "$root/tools/new-folder" ] || fail "the folder was made in the sources"
done
sources_state "$page_sources" | diff "$mine/sources-before" - || fail "the sources changed"

echo "== a file of the group under an item's name is refused, and stays"
cp "$out/LISEZMOI.txt" "$mine/note"
echo "Notre mot aux joueurs." >>"$out/LISEZMOI.txt"
snapshot >"$mine/before"
status=$(release zozez.ips --image krv.smc --rom-name "$rom")
expect_refusal "$status" "$out/LISEZMOI.txt: la version remplacerait ce fichier, qu'elle n'a pas publié ; déplacez-le hors du dossier"
cp "$mine/note" "$out/LISEZMOI.txt"

echo "== a foreign SHA256SUMS and a folder link: the release reads no list in the folder, and follows no link"
group=$work/group
elsewhere=$work/elsewhere
mkdir -p "$group" "$elsewhere"
echo "1.0 : première version" >"$group/notes-version.txt"
head -c 5000 /dev/urandom >"$elsewhere/old.zip"
ln -s "$elsewhere" "$group/archive"
(cd "$group" && sha256sum notes-version.txt archive/old.zip >SHA256SUMS)
group_files() {
  (cd "$group" && sha256sum notes-version.txt archive/old.zip && readlink archive) && sha256sum "$elsewhere/old.zip"
}
group_files >"$mine/group-files"
cp "$group/SHA256SUMS" "$mine/foreign-sums"
status=0
(cd "$work" && "$root/tools/release.sh" --out "$group" zozez.ips --image krv.smc --rom-name "$rom") >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/stderr")" = "$group/SHA256SUMS: la version remplacerait ce fichier, qu'elle n'a pas publié ; déplacez-le hors du dossier" ] ||
  { show_run; fail "exit status $status, or not the one line expected"; }
cmp -s "$group/SHA256SUMS" "$mine/foreign-sums" || fail "the group's SHA256SUMS changed"
group_files | diff "$mine/group-files" - || fail "the group's files changed"
[ "$(LC_ALL=C ls -A "$group" | tr '\n' ' ')" = "SHA256SUMS archive notes-version.txt " ] || fail "$group holds: $(ls -A "$group")"
# Once the group has moved its list away, the release goes in beside the group's files, twice
# (the second time under another name for emulators, whose earlier patches go); they stay.
mv "$group/SHA256SUMS" "$mine/"
for name in "$rom" "Korvath (Japon)"; do
  status=0
  (cd "$work" && "$root/tools/release.sh" --out "$group" zozez.ips --image krv.smc --rom-name "$name") >"$work/stdout" 2>"$work/stderr" || status=$?
  expect_success "$status"
  group_files | diff "$mine/group-files" - || fail "the group's files changed"
  [ -f "$group/$name.bps" ] && [ -f "$group/zozez.html" ] || fail "the release is not in $group"
done
[ ! -e "$group/$rom.bps" ] && [ ! -e "$group/$rom.ips" ] || fail "the earlier patches for emulators stayed"
[ -L "$group/archive" ] && [ "$(ls -A "$elsewhere")" = old.zip ] || fail "the link or its folder changed"

echo "== a 64-character Japanese --rom-name under LC_ALL=C"
japanese=$(python3 -c 'print("コルヴァスの伝説" * 8, end="")')
[ "$(python3 -c 'import sys; print(len(sys.argv[1]))' "$japanese")" = 64 ] || fail "the name is not 64 characters"
status=0
(cd "$work" && LC_ALL=C "$root/tools/release.sh" --out "$out" zozez.ips --image krv.smc --rom-name "$japanese") \
  >"$work/stdout" 2>"$work/stderr" || status=$?
expect_success "$status"
[ -f "$out/$japanese.bps" ] && [ -f "$out/$japanese.ips" ] || fail "no patches for emulators under the Japanese name"
grep -qxF "  $japanese.bps" "$note" || fail "LISEZMOI.txt does not name $japanese.bps"
status=$(release zozez.ips --image krv.smc --rom-name "$rom")
expect_success "$status"
diff -r "$mine/first" "$out" || fail "the release is not the first one again"
snapshot >"$mine/before"

# Stand-ins that pass everything on to cmake and to wineserver, but first interrupt the
# release that runs them, as Ctrl-C in its terminal would (its whole process group): at the
# Windows build, or at Wine's end after "Done in".
mkdir "$mine/bin"
cat >"$mine/bin/cmake" <<EOF
#!/usr/bin/env bash
if [ -n "\${INTERRUPT_AT_WINDOWS_BUILD:-}" ] && [ "\$1" = --build ] && [[ "\$2" == *-windows ]]; then
  kill -INT 0
  sleep 30
fi
exec $(command -v cmake) "\$@"
EOF
cat >"$mine/bin/wineserver" <<EOF
#!/usr/bin/env bash
if [ -n "\${INTERRUPT_AT_WINE_END:-}" ] && [ "\$1" = -k ]; then kill -INT 0; fi
exec $(command -v wineserver) "\$@"
EOF
chmod +x "$mine/bin/cmake" "$mine/bin/wineserver"
interrupted_release() { # VARIABLE ARGUMENT...
  local variable=$1 status=0
  shift
  (cd "$work" && env "$variable=1" PATH="$mine/bin:$PATH" setsid --wait "$root/tools/release.sh" --out "$out" "$@") \
    >"$work/stdout" 2>"$work/stderr" || status=$?
  echo "$status"
}

echo "== a signal during the build: the earlier release stays"
status=$(interrupted_release INTERRUPT_AT_WINDOWS_BUILD zozez.ips --image krv.smc --rom-name "$rom")
[ "$status" = 1 ] || { show_run; fail "exit status $status, expected 1"; }
grep -q "Building the Windows" "$work/stdout" || { show_run; fail "the signal did not come during the build"; }
snapshot >"$mine/after"
diff "$mine/before" "$mine/after" || fail "the earlier release was changed"

echo "== a signal once the release is out: it stays out, and the release succeeds"
status=$(interrupted_release INTERRUPT_AT_WINE_END zozez.ips --image krv.smc --rom-name "$rom")
[ "$status" = 0 ] || { show_run; fail "exit status $status after the release was published"; }
grep -qE '^Done in' "$work/stdout" || fail "no Done in"
diff -r "$mine/first" "$out" || fail "the release is not the one published"

echo "== a release line: two add-ons, an earlier version, a version, a DAT with a revision"
line=$work/line
mkdir "$line"
# The group's image with a valid internal header whose checksum is its data's, where the patch
# writes nothing: the translation changes the data, and its checksum no longer holds.
python3 - "$sample/krv.smc" "$sample/zozez.ips" "$line" <<'EOF'
import os, sys, zlib
image = bytearray(open(sys.argv[1], "rb").read())
patch = open(sys.argv[2], "rb").read()
out = sys.argv[3]
touched, at = set(), 5
while patch[at:at + 3] != b"EOF":
    offset, size = int.from_bytes(patch[at:at + 3], "big"), int.from_bytes(patch[at + 3:at + 5], "big")
    count = int.from_bytes(patch[at + 5:at + 7], "big") if size == 0 else size
    touched.update(range(offset, offset + count))
    at += 8 if size == 0 else 5 + size
header = next(h for h in (0x7FC0, 0xFFC0) if not touched & set(range(512 + h + 0x1C, 512 + h + 0x20)))
image[512 + header + 0x1C:512 + header + 0x20] = b"\xff\xff\x00\x00"
checksum = sum(image[512:]) & 0xFFFF
image[512 + header + 0x1C:512 + header + 0x20] = ((checksum ^ 0xFFFF).to_bytes(2, "little") +
                                                  checksum.to_bytes(2, "little"))
open(os.path.join(out, "krv.smc"), "wb").write(image)
def record(offset, data):
    return offset.to_bytes(3, "big") + len(data).to_bytes(2, "big") + data
def ips(*records):
    return b"PATCH" + b"".join(records) + b"EOF"
open(os.path.join(out, "titres.ips"), "wb").write(ips(record(0x100200, b"TITRES"), record(0x100300, b"ORIGINE")))
open(os.path.join(out, "police.ips"), "wb").write(ips(record(0x180000, b"POLICE")))
open(os.path.join(out, "chevauche.ips"), "wb").write(ips(record(0x180004, b"XX")))
# Version 1.0 published the same patch with one byte of a record in the cartridge data other.
earlier = bytearray(patch)
at = 5
while int.from_bytes(earlier[at:at + 3], "big") < 512 or int.from_bytes(earlier[at + 3:at + 5], "big") == 0:
    size = int.from_bytes(earlier[at + 3:at + 5], "big")
    at += 8 if size == 0 else 5 + size
earlier[at + 5] ^= 0xFF
open(os.path.join(out, "v1.ips"), "wb").write(earlier)
cartridge = bytes(image[512:])
revision = bytearray(cartridge)
revision[1000] ^= 1
open(os.path.join(out, "rev1.sfc"), "wb").write(revision)
open(os.path.join(out, "korvath.dat"), "w").write(f"""<?xml version="1.0"?>
<datafile>
  <game name="Korvath (Japan) (Rev 1)"><rom name="Korvath (Japan) (Rev 1).sfc" size="2097152" crc="{zlib.crc32(revision):08x}"/></game>
  <game name="Korvath (Japan)"><rom name="Korvath (Japan).sfc" size="2097152" crc="{zlib.crc32(cartridge):08x}"/></game>
</datafile>
""")
EOF
cp "$sample/zozez.ips" "$line/"
line_release() { # ARGUMENT...
  local status=0
  (cd "$line" && "$root/tools/release.sh" --out "$out" zozez.ips --image krv.smc "$@") \
    >"$work/stdout" 2>"$work/stderr" || status=$?
  echo "$status"
}

echo "== two add-ons that write the same byte are refused, naming both and the offset"
snapshot >"$mine/before"
status=$(line_release --addon "Police élégante=police.ips" --addon "Autre police=chevauche.ips")
expect_refusal "$status" "police.ips (option « Police élégante ») et chevauche.ips (option « Autre police »): les deux options écrivent les mêmes octets, à partir de l'offset 0x180004 ; une option ne doit toucher aucun octet d'une autre"
if grep -q "Building the Linux" "$work/stdout"; then fail "the release went on building"; fi

echo "== the release line is published, each of its patches applied back"
status=$(line_release --rom-name "$rom" --addon "Titres d'origine=titres.ips" \
  --addon "Police élégante=police.ips" --previous "1.0=v1.ips" --version 1.1 --dat korvath.dat)
expect_success "$status"
expect_published_items linux/zozez.exe windows/zozez.exe zozez.html zozez.ips "$rom.bps" "$rom.ips" \
  "$rom (1.0 vers 1.1).bps" "$rom (option 1).bps" "$rom (option 2).bps" SHA256SUMS LISEZMOI.txt
# The images that the release knows, made here by the tool: each combination, the earlier one.
fixtures=$work/fixtures
mkdir "$fixtures"
cp "$line/krv.smc" "$line/rev1.sfc" "$fixtures/"
for bits in 0 1 2 3; do
  cp "$line/krv.smc" "$fixtures/combination-$bits.smc"
  patches=(zozez.ips)
  [ $((bits & 1)) = 0 ] || patches+=(titres.ips)
  [ $((bits & 2)) = 0 ] || patches+=(police.ips)
  for patch in "${patches[@]}"; do
    "$tool" a "$line/$patch" "$fixtures/combination-$bits.smc" >/dev/null 2>&1 || fail "$patch does not apply"
  done
done
cp "$line/krv.smc" "$fixtures/earlier.smc"
"$tool" a "$line/v1.ips" "$fixtures/earlier.smc" >/dev/null 2>&1 || fail "v1.ips does not apply"
headerless() { tail -c +513 "$1" >"$2"; }
headerless "$fixtures/earlier.smc" "$work/earlier.sfc"
headerless "$fixtures/combination-0.smc" "$work/translated.sfc"
bps_gives() { # PATCH SOURCE TARGET
  python3 "$here/apply_bps.py" "$out/$1" "$2" "$work/by-bps.sfc" || fail "$1"
  cmp -s "$work/by-bps.sfc" "$3" || fail "$1 does not give what it should"
}
bps_gives "$rom (1.0 vers 1.1).bps" "$work/earlier.sfc" "$work/translated.sfc"
for bits in 1 2; do
  headerless "$fixtures/combination-$bits.smc" "$work/with-add-on.sfc"
  bps_gives "$rom (option $bits).bps" "$work/translated.sfc" "$work/with-add-on.sfc"
done
headerless "$line/krv.smc" "$work/krv-line.sfc"
bps_gives "$rom.bps" "$work/krv-line.sfc" "$work/translated.sfc"
cp "$work/krv-line.sfc" "$work/by-ips.sfc"
"$tool" a "$out/$rom.ips" "$work/by-ips.sfc" >/dev/null 2>&1 && cmp -s "$work/by-ips.sfc" "$work/translated.sfc" ||
  fail "$rom.ips does not give the translation"

echo "== the checksum lines, and one warning for each result whose header's checksum no longer holds"
expected=$(python3 - "$fixtures" <<'EOF'
import sys
def mirrored(data):
    if not data:
        return 0
    whole = 1 << (len(data).bit_length() - 1)
    total = sum(data[:whole])
    if whole == len(data):
        return total
    rest = data[whole:]
    covered = 1 << (len(rest) - 1).bit_length()
    return total + mirrored(rest) * (whole // covered)
names = ["the translation", "the translation + Titres d'origine", "the translation + Police élégante",
         "the translation + Titres d'origine + Police élégante"]
for bits, name in enumerate(names):
    data = open(f"{sys.argv[1]}/combination-{bits}.smc", "rb").read()[512:]
    print(f"Cartridge checksum of {name}: 0x{mirrored(data) & 0xFFFF:04X} computed over its {len(data)} bytes; ")
EOF
)
while IFS= read -r printed; do
  grep -qF -- "$printed" "$work/stdout" || fail "no line: $printed"
done <<<"$expected"
[ "$(grep -c "^warning: the translation.*header stores the checksum 0x[0-9A-F]\{4\}, not the 0x[0-9A-F]\{4\} of its cartridge data: flash carts and FPGA consoles may freeze or warn$" "$work/stderr")" = 4 ] ||
  { show_run; fail "not one warning for each of the four results"; }

echo "== the players' note: the add-ons in order, the update, the files for emulators"
headerless_crc=$(python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(open(sys.argv[1], "rb").read()))' "$work/translated.sfc")
for text in "  1. Titres d'origine" "  2. Police élégante" "Cette version est la 1.1." \
  "la version 1.0 (avec ou sans en-tête)" "  $rom (1.0 vers 1.1).bps" \
  "ajoute l'option «${nbsp}Police élégante${nbsp}»" "est $headerless_crc."; do
  grep -qF -- "$text" "$note" || fail "LISEZMOI.txt does not say: $text"
done

echo "== the released installers offer the add-ons, update version 1.0 and name the revision"
bash "$root/tests/installer_program/release_line_test.sh" "$out/linux/zozez.exe" "$fixtures"
if command -v wine >/dev/null; then
  bash "$root/tests/installer_program/release_line_test.sh" "$out/windows/zozez.exe" "$fixtures" "$root/tools/wine_run.sh"
fi
ZOZEZ_LINE_FIXTURES=$fixtures bash "$root/tests/web/run.sh" "$modules" "$page" release_line.test.mjs >"$work/page-tests" 2>&1 ||
  { tail -n 40 "$work/page-tests"; fail "the released page failed its release line's tests"; }
rm -rf "$line" "$fixtures"

echo "== a build of a damaged patch takes away the earlier zozez.exe"
build=$ZOZEZ_RELEASE_BUILD_ROOT/build-release
[ -f "$build/build.ninja" ] || fail "the release did not build in $build"
head -c 8 "$sample/zozez.ips" >"$work/cut.ips"
cmake -S "$root" -B "$build" "-DZOZEZ_PATCH=$work/cut.ips" >/dev/null
cmake --build "$build" --target distribution_file >"$work/stdout" 2>&1 &&
  fail "the build of a damaged patch succeeded"
grep -q "cut.ips: le patch s'arrête au milieu" "$work/stdout" || fail "the assembler did not say why"
[ ! -e "$build/distribution/zozez.exe" ] || fail "the earlier zozez.exe is still in $build"

echo "PASS"
