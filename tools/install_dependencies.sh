#!/usr/bin/env bash
# Installs the Debian packages a command needs, when any is missing (apt-get: run as root).
#   tools/install_dependencies.sh            the build and every test (tools/test.sh)
#   tools/install_dependencies.sh --demo     only what the Linux demo builds with
#   tools/install_dependencies.sh --release  only what tools/release.sh builds with
#   tools/install_dependencies.sh --fuzz     only what tools/fuzz.sh builds with
#   tools/install_dependencies.sh --page     only what the page zozez.html builds with
set -euo pipefail

purpose=${1:-all}
case "$purpose" in
  all | --demo | --release | --fuzz | --page) ;;
  *) echo "usage: tools/install_dependencies.sh [--demo|--release|--fuzz|--page]" >&2; exit 2 ;;
esac

packages=()
need() { # need COMMAND-OR-FILE PACKAGE
  if [[ "$1" == /* ]]; then [ -e "$1" ] || packages+=("$2"); else command -v "$1" >/dev/null || packages+=("$2"); fi
}
need cmake cmake
need ninja ninja-build
need g++ g++
need /usr/lib/x86_64-linux-gnu/libc.a libc6-dev
# zlib, linked statically: the zip reader's inflate.
need /usr/lib/x86_64-linux-gnu/libz.a zlib1g-dev
# Nettle: the SHA-256 and MD5 of the release's programs, configured with every native build.
need /usr/include/nettle/sha2.h nettle-dev
# pugixml: the release's programs read a DAT of known dumps with it (native builds only).
need /usr/include/pugixml.hpp libpugixml-dev
if [ "$purpose" = all ] || [ "$purpose" = --release ]; then
  # The Windows console build: the mingw-w64 cross compiler (POSIX threads), and
  # Wine, which runs the assembler of the distribution file and the tests.
  need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
  need wine wine
  need /usr/lib/wine/wine64 wine64
  need /usr/x86_64-w64-mingw32/lib/libz.a libz-mingw-w64-dev
fi
if [ "$purpose" = all ]; then
  need tmux tmux
  need strace strace
  need /usr/bin/time time
  need python3 python3
  # The layout check of every C++ file.
  need clang-format clang-format
  need git git
  need /usr/include/gtest/gtest.h libgtest-dev
  need /usr/include/benchmark/benchmark.h libbenchmark-dev
  # GoogleTest's sources to build for Windows.
  need /usr/src/googletest/CMakeLists.txt googletest
fi
if [ "$purpose" = all ] || [ "$purpose" = --page ] || [ "$purpose" = --release ]; then
  # The page: Emscripten (its system libraries come built; its tools run on Node.js), the
  # public-domain console fonts that its glyphs are taken from, and Python, which puts the page
  # together.
  need emcc emscripten
  need node nodejs
  need /usr/share/consolefonts/FullGreek-VGA16.psf.gz console-setup-linux
  need python3 python3
fi
if [ "$purpose" = all ]; then
  # The page's tests: puppeteer-core from npm, and the three browsers, WebKit's under a virtual
  # X display.
  need npm npm
  need chromium chromium
  need firefox-esr firefox-esr
  need WebKitWebDriver webkit2gtk-driver
  need xvfb-run xvfb
  need xauth xauth
fi
if [ "$purpose" = --fuzz ]; then
  need clang++ clang
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null || packages+=(libclang-rt-dev)
fi

if [ ${#packages[@]} -gt 0 ]; then
  echo "Installing: ${packages[*]}"
  apt-get update -qq
  apt-get install -y -qq "${packages[@]}"
fi
