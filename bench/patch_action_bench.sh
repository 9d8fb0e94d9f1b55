#!/usr/bin/env bash
# Speed of "Patcher" as a player meets it: the assembled zozez.exe in a
# pseudo-terminal, from Enter on the menu to the success line.
# - On the sample image, against its floor: "cp krv.smc zozez.smc" plus
#   "vtips a zozez.ips zozez.smc" as whole processes, measured before and after,
#   the lower of the two kept. Goal: 2x.
# - A search of 500 files of 2,097,152 bytes, the right image last, against `cat`
#   of the same files. Goal: 4x.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build

distribution=$BUILD/distribution/zozez.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/player"
cp "$distribution" "$SAMPLE/krv.smc" "$work/player/"
cp "$SAMPLE/krv.smc" "$SAMPLE/zozez.ips" "$work/"
installer() { python3 "$bench_dir/installer_pty.py" "$@"; }

floor() { # seconds of cp + vtips a, medians of 21 runs each
  local copy apply
  copy=$(bench_time --runs 21 -- cp "$work/krv.smc" "$work/zozez.smc")
  apply=$(bench_time --runs 21 --prepare "cp $work/krv.smc $work/zozez.smc" -- \
    "$VTIPS" a "$work/zozez.ips" "$work/zozez.smc")
  cmp "$work/zozez.smc" "$SAMPLE/zozez_translated.smc"
  python3 -c "print($copy + $apply)"
}

echo "== Patcher on the sample image ($(stat -c %s "$distribution")-byte zozez.exe)"
before=$(floor)
seconds=$(installer "$work/player/zozez.exe" "$work/player" 21)
after=$(floor)
cmp "$work/player/zozez.smc" "$SAMPLE/zozez_translated.smc"
bench_ratio "Patcher, Enter to the success line (floor: cp + vtips a)" "$seconds" \
  "$(python3 -c "print(min($before, $after))")" 2

echo "== Patcher searching 500 files of 2,097,152 bytes, the image last"
mkdir "$work/search"
cp "$distribution" "$work/search/zozez.exe"
python3 - "$work/search" <<'PY'
import os, sys
for i in range(499):
    with open(os.path.join(sys.argv[1], f"dump{i:03}.sfc"), "wb") as f:
        f.write(os.urandom(2_097_152))
PY
tail -c 2097152 "$SAMPLE/krv.smc" >"$work/search/z-Korvath.sfc"
files=("$work"/search/*.sfc)
cat "${files[@]}" >/dev/null # into the page cache, as for the installer's runs
floor=$(bench_time --runs 5 -- cat "${files[@]}")
seconds=$(installer "$work/search/zozez.exe" "$work/search" 5)
cmp "$work/search/zozez.smc" "$SAMPLE/zozez_translated.smc"
bench_ratio "Patcher's search of 500 files (floor: cat of them)" "$seconds" "$floor" 4
