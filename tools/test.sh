#!/usr/bin/env bash
# Builds everything and runs every test.
#   tools/test.sh             the normal build, in build/
#   tools/test.sh --sanitize  the same tests under AddressSanitizer and UBSan, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_dependencies.sh

build=build
flags=()
if [ "${1:-}" = --sanitize ]; then
  build=build-sanitize
  flags=(-DZOZEZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOZEZ_BENCH=OFF)
fi
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600
