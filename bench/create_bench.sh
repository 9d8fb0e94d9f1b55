#!/usr/bin/env bash
# Whole-process speed and peak memory of "vtips c", each as a ratio against a
# floor measured in the same run.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two 16 MiB files of random bytes; the second has about 1% of its bytes
# changed, in clusters of 1 to 8 bytes at random places.
make_16mib_pair() { # OLD NEW
  python3 - "$1" "$2" <<'PY'
import random, sys
size = 16 * 1024 * 1024
rng = random.Random(0x16C0DE)
old = rng.randbytes(size)
new = bytearray(old)
changed = 0
while changed < size // 100:
    at, length = rng.randrange(size - 8), rng.randint(1, 8)
    for i in range(at, at + length):
        new[i] ^= rng.randint(1, 255)
    changed += length
open(sys.argv[1], "wb").write(old)
open(sys.argv[2], "wb").write(new)
PY
}

# Prints a ratio that has no goal of its own, for comparison.
print_ratio() { # LABEL SECONDS FLOOR
  python3 - "$@" <<'PY'
import sys
label, seconds, floor = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
print(f"{label:<58} {seconds*1000:9.2f} ms  floor {floor*1000:8.2f} ms  ratio {seconds/floor:5.2f}x")
PY
}

# Checks that the created patch turns the source into the target.
check_patch() { # PATCH SOURCE TARGET
  cp "$2" "$work/check.bin"
  "$VTIPS" a "$1" "$work/check.bin" 2>/dev/null
  cmp "$work/check.bin" "$3"
}

echo "== vtips c: from the 2,097,664-byte image to the 2,621,952-byte translated image"
cp "$SAMPLE/krv.smc" "$work/krv.smc"
cp "$SAMPLE/zozez_translated.smc" "$work/translated.smc"
cat_floor=$(bench_time --runs 41 -- cat "$work/krv.smc" "$work/translated.smc")
cp_floor=$(bench_time --runs 41 -- cp "$work/translated.smc" "$work/copy.smc")
t=$(bench_time --runs 41 -- "$VTIPS" c "$work/small.ips" "$work/krv.smc" "$work/translated.smc")
check_patch "$work/small.ips" "$work/krv.smc" "$work/translated.smc"
echo "patch: $(stat -c %s "$work/small.ips") bytes"
bench_ratio "vtips c 2 MiB -> 2.5 MiB (floor: cp of the 2,621,952-byte image)" "$t" "$cp_floor" 3
print_ratio "vtips c 2 MiB -> 2.5 MiB (floor: cat of both files)" "$t" "$cat_floor"

echo "== vtips c: 16 MiB to 16 MiB with about 1% of the bytes changed in small clusters"
make_16mib_pair "$work/old16.bin" "$work/new16.bin"
cat_floor=$(bench_time --runs 15 -- cat "$work/old16.bin" "$work/new16.bin")
t=$(bench_time --runs 15 -- "$VTIPS" c "$work/big.ips" "$work/old16.bin" "$work/new16.bin")
check_patch "$work/big.ips" "$work/old16.bin" "$work/new16.bin"
echo "patch: $(stat -c %s "$work/big.ips") bytes"
bench_ratio "vtips c 16 MiB -> 16 MiB, 1% changed (floor: cat of both files)" "$t" "$cat_floor" 5

echo "== peak RSS of vtips c"
small=$(bench_rss -- "$VTIPS" c "$work/small.ips" "$work/krv.smc" "$work/translated.smc")
# The 16 MiB pair lengthened to 1 GiB each with zeros (sparse): the files
# differ only below 16 MiB, and every byte of both is still compared.
cp "$work/old16.bin" "$work/old1g.bin"
cp "$work/new16.bin" "$work/new1g.bin"
truncate -s 1G "$work/old1g.bin" "$work/new1g.bin"
huge=$(bench_rss -- "$VTIPS" c "$work/huge.ips" "$work/old1g.bin" "$work/new1g.bin")
cmp "$work/huge.ips" "$work/big.ips"
echo "peak RSS: 2 MiB case ${small} KiB, two 1 GiB files ${huge} KiB" \
  "(difference $((huge - small)) KiB, goal within 1024)"
