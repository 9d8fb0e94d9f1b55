#!/usr/bin/env bash
# Speed of the page zozez.html in headless Chromium: the time from the start of loading to the
# first screen, against a goal of 300 ms and against a floor measured in the same run (a page of
# the same size that writes the same rows without the program).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
web=$ROOT/build-web
emcmake cmake -S "$ROOT" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$web" >/dev/null
modules=$web/tests/web/modules
bash "$ROOT/tests/web/run.sh" "$modules"
ZOZEZ_NODE_MODULES=$modules ZOZEZ_PAGE=$web/zozez.html node "$bench_dir/page/first_screen.mjs"
