#!/usr/bin/env bash
# tools/release.sh as a translation group runs it, on the sample patch and image:
# both distribution files made, the translated image's size and checksums printed,
# the Linux file installing the expected image in a real terminal; then a refused
# image, a damaged patch and a damaged build each leave no zozez.exe to ship.
#   release_test.sh SAMPLE_DIR BUILD_ROOT
# BUILD_ROOT holds the release's own build folders, apart from the normal build's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sample=$(realpath "$1")
mkdir -p "$2"
ZOZEZ_RELEASE_BUILD_ROOT=$(realpath "$2")
export ZOZEZ_RELEASE_BUILD_ROOT

# Wine, when the Windows tool runs, in the prefix of the release's Windows build.
export ZOZEZ_WINEPREFIX=$ZOZEZ_RELEASE_BUILD_ROOT/build-release-windows/wine-prefix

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

fail() {
  echo "FAIL: $*"
  exit 1
}
# Runs the release in $work, keeping its standard output and error apart.
release() {
  local status=0
  (cd "$work" && "$root/tools/release.sh" "$@" --out "$out") >"$work/stdout" 2>"$work/stderr" ||
    status=$?
  echo "$status"
}
show_run() {
  echo "--- stdout:"
  tr '\r' '\n' <"$work/stdout" | tail -n 40
  echo "--- stderr:"
  tail -n 20 "$work/stderr"
}
expect_refusal() { # LINE: exit status 1, LINE as the last line of standard error, no zozez.exe left
  local status=$1 line=$2
  [ "$status" = 1 ] || { show_run; fail "exit status $status, expected 1"; }
  [ "$(tail -n 1 "$work/stderr")" = "$line" ] || { show_run; fail "expected the line: $line"; }
  if [ -e "$linux" ] || [ -e "$windows" ]; then fail "a zozez.exe is left in $out"; fi
  [ -z "$(find "$out" -name '*.partial')" ] || fail "a partial file is left in $out"
}
# The distribution file: the program's signature first, the patch last.
expect_distribution_file() { # FILE SIGNATURE
  [ -f "$1" ] || { show_run; fail "$1 was not made"; }
  [ "$(head -c ${#2} "$1")" = "$2" ] || fail "$1 does not begin with $2"
  cmp -s <(tail -c "$(stat -c %s "$sample/zozez.ips")" "$1") "$sample/zozez.ips" ||
    fail "$1 does not end with the patch"
  grep -qE "^$1 +$(stat -c %s "$1") bytes$" "$work/stdout" || fail "no line for $1 with its size"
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
[ "$status" = 0 ] || { show_run; fail "exit status $status"; }
expect_distribution_file "$linux" $'\x7fELF'
expect_distribution_file "$windows" MZ
expected=$(python3 - "$sample/zozez_translated.smc" <<'EOF'
import hashlib, sys, zlib
data = open(sys.argv[1], "rb").read()
print(f"Translated image (krv.smc patched): {len(data)} bytes")
print(f"  CRC32  {zlib.crc32(data):08X}")
print(f"  MD5    {hashlib.md5(data).hexdigest().upper()}")
print(f"  SHA-1  {hashlib.sha1(data).hexdigest().upper()}")
EOF
)
printed=$(grep -A3 '^Translated image' "$work/stdout")
[ "$printed" = "$expected" ] || fail "printed:"$'\n'"$printed"$'\n'"expected:"$'\n'"$expected"
grep -qE '^Done in [0-9]+\.[0-9] s$' "$work/stdout" || fail "no time taken"
echo "== the tools inside the released files patch the image"
expect_pieces_that_patch "$linux"
if command -v wine >/dev/null; then
  expect_pieces_that_patch "$windows" "$root/tools/wine_run.sh"
else
  echo "wine is not installed: the Windows tool is not run"
fi
echo "== the released Linux file installs the translated image"
bash "$root/tests/installer/installer_test.sh" "$linux" "$sample/krv.smc" "$sample/zozez_translated.smc"

echo "== an image of another length is refused"
head -c 2097663 "$sample/krv.smc" >"$work/short.smc"
status=$(release zozez.ips --image short.smc)
expect_refusal "$status" "short.smc: l'image fait 2097663 octets ; le programme d'installation n'accepte que 2097664 octets (avec l'en-tête de copieur de 512 octets)"

echo "== a patch cut inside a record is refused before anything else is built"
status=$(release zozez.ips)
[ "$status" = 0 ] || { show_run; fail "exit status $status"; }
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
