#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=()
need() { # need COMMAND-OR-FILE PACKAGE
  if [[ "$1" == /* ]]; then [ -e "$1" ] || packages+=("$2"); else command -v "$1" >/dev/null || packages+=("$2"); fi
}
need cmake cmake
need ninja ninja-build
need g++ g++
need clang++ clang
need tmux tmux
need /usr/bin/time time
need python3 python3
need /usr/include/gtest/gtest.h libgtest-dev
need /usr/include/benchmark/benchmark.h libbenchmark-dev
need /usr/lib/x86_64-linux-gnu/libc.a libc6-dev
# The Windows console build: the mingw-w64 cross compiler (POSIX threads),
# GoogleTest's sources to build for it, and Wine to run its tests.
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
need /usr/src/googletest/CMakeLists.txt googletest
need wine wine
need /usr/lib/wine/wine64 wine64
compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null || packages+=(libclang-rt-dev)

if [ ${#packages[@]} -gt 0 ]; then
  echo "Installing: ${packages[*]}"
  apt-get update -qq
  apt-get install -y -qq "${packages[@]}"
fi
