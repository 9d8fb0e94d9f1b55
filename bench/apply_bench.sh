#!/usr/bin/env bash
# Whole-process speed and peak memory of "vtips a".
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== vtips a: the translation-shaped patch (253,370 bytes, 1,631 records) on a 2,097,664-byte image"
cp "$SAMPLE/zozez_translated.smc" "$work/translated.smc"
floor=$(bench_time --runs 41 -- cp "$work/translated.smc" "$work/copy.smc")
t=$(bench_time --runs 41 --prepare "cp $SAMPLE/krv.smc $work/zozez.smc" -- "$VTIPS" a "$SAMPLE/zozez.ips" "$work/zozez.smc")
cmp "$work/zozez.smc" "$SAMPLE/zozez_translated.smc"
bench_ratio "vtips a zozez.ips (floor: cp of the 2,621,952-byte result)" "$t" "$floor" 1.5

echo "== vtips a: a 16 MiB target and a patch of many small records"
"$BUILD/tools/make_sample_data" many-records "$work"
floor=$(bench_time --runs 11 -- cp "$work/big_patched.bin" "$work/copy.bin")
t=$(bench_time --runs 11 --prepare "cp $work/big.bin $work/target.bin" -- "$VTIPS" a "$work/many.ips" "$work/target.bin")
cmp "$work/target.bin" "$work/big_patched.bin"
records=$(python3 -c "import os; print(os.path.getsize('$work/many.ips'))")
bench_ratio "vtips a many.ips ($records bytes) (floor: cp of 16 MiB)" "$t" "$floor" 1.5

echo "== peak RSS of vtips a"
cp "$SAMPLE/krv.smc" "$work/small.smc"
small=$(bench_rss -- "$VTIPS" a "$SAMPLE/zozez.ips" "$work/small.smc")
truncate -s 1G "$work/huge.bin"
cp "$SAMPLE/zozez.ips" "$work/p.ips"
huge=$(bench_rss -- "$VTIPS" a "$work/p.ips" "$work/huge.bin")
echo "peak RSS: 2 MiB target ${small} KiB, 1 GiB target ${huge} KiB (difference $((huge - small)) KiB, goal within 1024)"
