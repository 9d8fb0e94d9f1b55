#!/usr/bin/env bash
# Builds everything and runs every test.
#   tools/test.sh             the normal build, in build/
#   tools/test.sh --sanitize  the same tests under AddressSanitizer and UBSan, in build-sanitize/
# Without --sanitize the page zozez.html follows, built with Emscripten in build-web/ and tested
# in Chromium, Firefox and WebKit; then the Windows console build, in build-windows/, its
# tests run under Wine in a prefix of that build's own.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 1 ] || { [ $# -eq 1 ] && [ "$1" != --sanitize ]; }; then
  echo "usage: tools/test.sh [--sanitize]" >&2
  exit 2
fi
tools/install_dependencies.sh
tools/check_format.sh
# One Wine prefix for every test of the checkout that runs Windows programs: the release's
# end-to-end test among the Linux tests, and the Windows tests.
export ZOZEZ_WINEPREFIX="$PWD/build-windows/wine-prefix"

build=build
flags=()
if [ "${1:-}" = --sanitize ]; then
  build="build-sanitize"
  flags=(-DZOZEZ_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOZEZ_BENCH=OFF)
fi
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600

if [ "${1:-}" != --sanitize ]; then
  emcmake cmake -S . -B build-web -G Ninja >/dev/null
  cmake --build build-web
  ctest --test-dir build-web --output-on-failure -j2 --timeout 600

  cmake -S . -B build-windows -G Ninja --toolchain cmake/windows-x86_64.cmake >/dev/null
  status=0
  cmake --build build-windows &&
    ctest --test-dir build-windows --output-on-failure -j2 --timeout 1200 || status=$?
  # The prefix's server outlives the tests: end it with them.
  WINEPREFIX="$ZOZEZ_WINEPREFIX" wineserver -k 2>/dev/null || true
  exit "$status"
fi
