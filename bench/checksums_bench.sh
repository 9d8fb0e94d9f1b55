#!/usr/bin/env bash
# Speed of the checksums, and of the zip reader that streams an image out of an archive:
# - each kernel's MB/s in memory, the portable one beside the processor's own;
# - a search over 500 images of 2,097,152 bytes (CRC-32 of each, SHA-1 only for the
#   one whose CRC-32 matches) against `cat` of the same files;
# - CRC-32 and SHA-1 of one 256 MiB file read once, against `sha1sum` of it;
# - an image of 2 MiB and one of 64 MiB streamed out of a zip archive (inflate, CRC-32
#   check, SHA-1), against `cat` of the uncompressed bytes, with the peak memory of each.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build

program=$BUILD/bench/checksums/checksums_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== kernels, MB/s over 2 MiB in memory"
"$program" rates | awk '{ printf "%-10s %-12s %8d MB/s\n", $1, $2, $3 }'

echo "== search over 500 images of 2,097,152 bytes"
python3 - "$work" <<'PY'
import os, sys
for i in range(500):
    with open(os.path.join(sys.argv[1], f"image{i:03}.sfc"), "wb") as f:
        f.write(os.urandom(2_097_152))
PY
files=("$work"/image*.sfc)
wanted=$(python3 -c "import zlib,sys; print(f'{zlib.crc32(open(sys.argv[1],\"rb\").read()):08X}')" "${files[250]}")
cat "${files[@]}" >/dev/null  # into the page cache
floor=$(bench_time --runs 7 -- cat "${files[@]}")
seconds=$(bench_time --runs 7 -- "$program" search "$wanted" "${files[@]}")
bench_ratio "search: CRC-32 of 500 files, SHA-1 of the match (floor: cat)" "$seconds" "$floor" 4
rm -f "${files[@]}"

echo "== CRC-32 and SHA-1 of one 256 MiB file"
head -c $((256 * 1024 * 1024)) /dev/urandom >"$work/big"
floor=$(bench_time --runs 7 -- sha1sum "$work/big")
seconds=$(bench_time --runs 7 -- "$program" hash "$work/big")
bench_ratio "CRC-32 + SHA-1 (floor: sha1sum alone)" "$seconds" "$floor" 1.5
rm -f "$work/big"

echo "== an image streamed out of a zip archive"
for mib in 2 64; do
  python3 - "$work" "$mib" <<'PY'
import os, random, sys, zipfile
folder, mib = sys.argv[1], int(sys.argv[2])
rng = random.Random(mib)
data = bytearray()
while len(data) < mib << 20:  # runs and noise, as a cartridge image
    n = rng.randrange(16, 600)
    data += rng.randbytes(n) if rng.random() < 0.5 else bytes([rng.randrange(256)]) * n
data = bytes(data[:mib << 20])
open(os.path.join(folder, "image.bin"), "wb").write(data)
with zipfile.ZipFile(os.path.join(folder, "image.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("korvath.sfc", data)
PY
  size=$((mib << 20))
  floor=$(bench_time --runs 11 -- cat "$work/image.bin")
  seconds=$(bench_time --runs 11 -- "$program" unzip "$work/image.zip" "$size")
  rss=$(bench_rss -- "$program" unzip "$work/image.zip" "$size")
  python3 - "$mib" "$seconds" "$floor" "$rss" <<'PY'
import sys
mib, seconds, floor, rss = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
print(f"{f'{mib} MiB member: inflate + CRC-32 + SHA-1':<58} {seconds*1000:9.2f} ms  floor {floor*1000:8.2f} ms"
      f"  ({mib * 1.048576 / seconds:.0f} MB/s, cat: {seconds / floor:.1f}x)  peak RSS {rss} KiB")
PY
done
