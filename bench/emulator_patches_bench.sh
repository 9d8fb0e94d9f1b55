#!/usr/bin/env bash
# Speed and sizes of the patches for emulators, each time as a ratio against a floor measured in
# the same run (cat of both images):
# - on the sample, from the image without its copier header to the translation without it: the
#   BPS encoder and the headerless IPS encoder alone, and the release's headerless IPS from its
#   patch (the conversion or a fresh patch, whichever is smaller); each patch's size against the goal (the BPS no larger than a public delta
#   encoder's 246,921 bytes and made in under a second, the IPS no larger than the patch that
#   `vtips c` makes afresh, measured here) and against the earlier encoders' sizes;
# - on larger pairs with moved, repeated and new blocks, runs and scattered changes: the BPS of
#   32 MiB images, and the IPS of 12 MiB ones (the format reaches 16 MiB), with peak memory.
# Every patch is applied back and compared with its target.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build

program=$BUILD/bench/emulator_patches/emulator_patches_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check_bps() { # PATCH SOURCE TARGET
  "$program" apply-bps "$1" "$2" "$work/by-bps.bin"
  cmp "$work/by-bps.bin" "$3"
}
check_ips() { # PATCH SOURCE TARGET
  cp "$2" "$work/by-ips.bin"
  "$VTIPS" a "$1" "$work/by-ips.bin" 2>/dev/null
  cmp "$work/by-ips.bin" "$3"
}
# Prints a figure in milliseconds with its ratio to the floor and whether it is below GOAL_MS.
print_time() { # LABEL SECONDS FLOOR GOAL_MS
  python3 - "$@" <<'PY'
import sys
label, seconds, floor, goal = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
verdict = "meets" if seconds * 1000 <= goal else "MISSES"
print(f"{label:<52} {seconds*1000:9.2f} ms  floor {floor*1000:8.2f} ms  ratio {seconds/floor:6.1f}x"
      f"  ({verdict} goal {goal:.0f} ms)")
PY
}
print_size() { # LABEL BYTES GOAL_BYTES EARLIER_BYTES
  python3 - "$@" <<'PY'
import sys
label, size, goal, earlier = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
verdict = "meets" if size <= goal else "MISSES"
print(f"{label:<52} {size:9,} bytes  ({verdict} goal {goal:,}; earlier encoder {earlier:,})")
PY
}

echo "== the sample: 2,097,152-byte image to the 2,621,440-byte translation, both without header"
tail -c +513 "$SAMPLE/krv.smc" >"$work/cartridge.sfc"
tail -c +513 "$SAMPLE/zozez_translated.smc" >"$work/translated.sfc"
sample=("$work/cartridge.sfc" "$work/translated.sfc")
floor=$(bench_time --runs 21 -- cat "${sample[@]}")
bps_time=$(bench_time --runs 21 -- "$program" bps "${sample[@]}" "$work/sample.bps")
ips_time=$(bench_time --runs 21 -- "$program" ips "${sample[@]}" "$work/sample.ips")
whole_time=$(bench_time --runs 11 -- "$program" headerless "$SAMPLE/zozez.ips" "$SAMPLE/krv.smc" \
  "$SAMPLE/zozez_translated.smc" "$work/release.ips")
check_bps "$work/sample.bps" "${sample[@]}"
check_ips "$work/sample.ips" "${sample[@]}"
check_ips "$work/release.ips" "${sample[@]}"
"$VTIPS" c "$work/fresh.ips" "${sample[@]}" 2>/dev/null
print_time "BPS encoder (floor: cat of both images)" "$bps_time" "$floor" 1000
print_time "headerless IPS encoder (floor: cat of both images)" "$ips_time" "$floor" 1000
print_time "the release's headerless IPS from its patch" "$whole_time" "$floor" 1000
print_size "BPS" "$(stat -c %s "$work/sample.bps")" 246921 247075
print_size "headerless IPS (goal: vtips c's fresh patch)" "$(stat -c %s "$work/release.ips")" \
  "$(stat -c %s "$work/fresh.ips")" 253364

# A pair of SIZE MiB images: noise, text-like stretches and runs of 0xFF; the second has blocks
# moved, blocks of its own repeated, new blocks, runs, and one byte in a thousand changed.
make_pair() { # MIB OLD NEW
  python3 - "$@" <<'PY'
import random, sys
mib, old_path, new_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
size = mib << 20
rng = random.Random(0xE3A7 + mib)
old = bytearray()
while len(old) < size:
    kind = rng.random()
    n = rng.randrange(64, 4096)
    if kind < 0.6:
        old += rng.randbytes(n)
    elif kind < 0.9:
        old += bytes(rng.choice(b"etaoin shrdlu") for _ in range(n))
    else:
        old += b"\xFF" * n
old = old[:size]
new = bytearray(old)
for _ in range(mib * 8):
    at, n = rng.randrange(len(new)), rng.randrange(16, 8192)
    kind = rng.random()
    if kind < 0.3:  # a block moved
        block = new[at:at + n]
        del new[at:at + n]
        to = rng.randrange(len(new))
        new[to:to] = block
    elif kind < 0.5:  # a block of the new image repeated elsewhere
        new[rng.randrange(len(new)):0] = new[at:at + n]
    elif kind < 0.8:  # new bytes
        new[at:at] = rng.randbytes(n)
    else:  # a run
        new[at:at] = bytes([rng.randrange(256)]) * n
for _ in range(size // 1000):
    new[rng.randrange(len(new))] ^= rng.randrange(1, 256)
open(old_path, "wb").write(old)
open(new_path, "wb").write(new[:size + size // 8])
PY
}

for pair in "bps 32" "ips 12"; do
  read -r kind mib <<<"$pair"
  echo "== $kind, a pair of $mib MiB images with moved, repeated and new blocks, runs and changes"
  make_pair "$mib" "$work/old.bin" "$work/new.bin"
  floor=$(bench_time --runs 7 -- cat "$work/old.bin" "$work/new.bin")
  seconds=$(bench_time --runs 5 -- "$program" "$kind" "$work/old.bin" "$work/new.bin" "$work/big.$kind")
  rss=$(bench_rss -- "$program" "$kind" "$work/old.bin" "$work/new.bin" "$work/big.$kind")
  "check_$kind" "$work/big.$kind" "$work/old.bin" "$work/new.bin"
  print_time "$kind encoder, $mib MiB (floor: cat of both images)" "$seconds" "$floor" $((mib * 1000))
  echo "patch: $(stat -c %s "$work/big.$kind") bytes; peak RSS ${rss} KiB" \
    "(the two images alone: $(( ($(stat -c %s "$work/old.bin") + $(stat -c %s "$work/new.bin")) / 1024 )) KiB)"
  rm -f "$work/old.bin" "$work/new.bin" "$work/big.$kind"
done
