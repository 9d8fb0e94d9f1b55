#!/usr/bin/env bash
# Speed of the search through a zip archive of 65,535 members, as a player meets it: 65,534 that
# declare an image's length, then the headerless sample image (tests/support/make_zips.py).
# "Patcher", from Enter to the success line, the archive given by path and met in the folder,
# against a floor measured in the same run: Patcher on the image alone in a zip archive. Goal: 5x
# (a few seconds at most, where reading every member's directory again took most of an hour).
# - Linux: the assembled zozez.exe in a pseudo-terminal.
# - Windows under Wine, when build-windows/ holds its zozez.exe (tools/test.sh builds it): the
#   same, each figure against Wine's own floor; Wine's times say little of Windows'.
# The page's figures come from bench/page_bench.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
installer() { python3 "$bench_dir/installer_pty.py" "$@"; }
make_zips() { python3 "$ROOT/tests/support/make_zips.py" "$@"; }

mkdir "$work/many" "$work/one"
make_zips many "$SAMPLE/krv.smc" "$work/many/Korvath (65535).zip" 65535
make_zips many "$SAMPLE/krv.smc" "$work/one/Korvath.zip" 1
echo "archive of 65,535 members: $(stat -c %s "$work/many/Korvath (65535).zip") bytes"

# Patcher's seconds on each archive, given and met in the folder, medians of RUNS runs of
# PROGRAM (zozez.exe, or tools/wine_run.sh with the ARGUMENT zozez.exe).
measure() { # LABEL DISTRIBUTION RUNS PROGRAM [ARGUMENT]
  local label=$1 distribution=$2 runs=$3 program=$4
  shift 4
  local floor given folder
  cp "$distribution" "$work/one/zozez.exe"
  cp "$distribution" "$work/many/zozez.exe"
  floor=$(installer "$program" "$work/one" "$runs" "$@" Korvath.zip)
  cmp "$work/one/zozez.smc" "$SAMPLE/zozez_translated.smc"
  given=$(installer "$program" "$work/many" "$runs" "$@" "Korvath (65535).zip")
  cmp "$work/many/zozez.smc" "$SAMPLE/zozez_translated.smc"
  folder=$(installer "$program" "$work/many" "$runs" "$@")
  cmp "$work/many/zozez.smc" "$SAMPLE/zozez_translated.smc"
  bench_ratio "$label: 65,535 members given (floor: 1 member)" "$given" "$floor" 5
  bench_ratio "$label: 65,535 members in the folder (floor: 1 member)" "$folder" "$floor" 5
}

echo "== Linux"
measure "Linux" "$BUILD/distribution/zozez.exe" 5 ./zozez.exe

windows=$ROOT/build-windows/distribution/zozez.exe
if [ -e "$windows" ] && command -v wine >/dev/null; then
  echo "== Windows under Wine"
  measure "Wine" "$windows" 3 "$ROOT/tools/wine_run.sh" ./zozez.exe
else
  echo "== Windows under Wine: skipped ($windows is not built, or Wine is missing)"
fi
