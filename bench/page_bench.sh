#!/usr/bin/env bash
# Speed of the page zozez.html in headless Chromium: the time from the start of loading to the
# first screen, in a desktop's window and at a phone's size, against a goal of 300 ms and against
# a floor measured in the same run (a page of the same size that writes the same rows without the
# program); Patcher on the 2 MiB sample image, against native cp plus "vtips a" on the same files
# in the same run (goal 3x); and Patcher on a zip archive of 65,535 members (65,534 that declare
# an image's length, then the image), against the image alone in a zip archive (goal 5x), with
# whether the search line was painted and the longest wait between two of the browser's frames;
# then the peak resident memory of the page's renderer and of the browser for Patcher on the
# sample image alone and on a set of 1.5 GB given with it (a sparse file, never held on disk).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build
web=$ROOT/build-web
emcmake cmake -S "$ROOT" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$web" >/dev/null
modules=$web/tests/web/modules
bash "$ROOT/tests/web/run.sh" "$modules"
export ZOZEZ_NODE_MODULES=$modules ZOZEZ_PAGE=$web/zozez.html ZOZEZ_SAMPLE_DIR=$web/sample
node "$bench_dir/page/first_screen.mjs"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The native floor: what Patcher does at the least, the image copied and the patch applied.
copy=$(bench_time --runs 41 -- cp "$web/sample/krv.smc" "$work/zozez.tmp")
apply=$(bench_time --runs 41 --prepare "cp $web/sample/krv.smc $work/zozez.tmp" -- \
  "$VTIPS" a "$web/sample/zozez.ips" "$work/zozez.tmp")
cmp "$work/zozez.tmp" "$web/sample/zozez_translated.smc"
floor=$(python3 -c "print($copy + $apply)")
page=$(node "$bench_dir/page/patcher.mjs")
bench_ratio "page: Patcher, 2 MiB image (floor: native cp + vtips a)" "$page" "$floor" 3

# A zip archive of many members given to the page, and its floor: the image alone in an archive.
python3 "$ROOT/tests/support/make_zips.py" many "$web/sample/krv.smc" "$work/Korvath (65535).zip" 65535
python3 "$ROOT/tests/support/make_zips.py" many "$web/sample/krv.smc" "$work/Korvath.zip" 1
one=$(node "$bench_dir/page/patcher.mjs" "$work/Korvath.zip" 5)
many=$(node "$bench_dir/page/patcher.mjs" "$work/Korvath (65535).zip" 5)
bench_ratio "page: Patcher, 65,535 members (floor: 1 member)" "$many" "$one" 5

# Memory: the image alone, then the same image given with a file of 1.5 GB.
cp "$web/sample/krv.smc" "$work/krv.smc"
truncate -s 1536M "$work/Archives.bin"
read -r alone_renderer alone_browser < <(node "$bench_dir/page/memory.mjs" "$work/krv.smc")
read -r set_renderer set_browser < <(node "$bench_dir/page/memory.mjs" "$work/Archives.bin,$work/krv.smc")
echo "page: peak RSS, image alone: renderer ${alone_renderer} KiB, browser ${alone_browser} KiB"
echo "page: peak RSS, image with 1.5 GB: renderer ${set_renderer} KiB, browser ${set_browser} KiB" \
  "(renderer $(( (set_renderer - alone_renderer) / 1024 )) MiB more)"
