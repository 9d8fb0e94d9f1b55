#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs one.
#   tools/fuzz.sh SECONDS [apply|key_decoder]     (default: apply)
# New inputs go to fuzz/corpus-work/TARGET/, crashes to fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-apply}
tools/install_dependencies.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZOZEZ_FUZZ=ON -DZOZEZ_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${target}_fuzzer"
mkdir -p "fuzz/corpus-work/$target" fuzz/artifacts
seeds=()
if [ "$target" = apply ]; then
  # The apply fuzzer starts from the named patches that the tests use.
  cmake --build build-fuzz --target write_patch_seeds
  rm -rf build-fuzz/seeds/apply
  mkdir -p build-fuzz/seeds/apply
  build-fuzz/fuzz/write_patch_seeds build-fuzz/seeds/apply
  seeds=(build-fuzz/seeds/apply)
elif [ -d "fuzz/seed_corpus/$target" ]; then
  seeds=("fuzz/seed_corpus/$target")
fi
# The tool reports every patch on standard error: -close_fd_mask=2 keeps the run readable.
"build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -close_fd_mask=2 -artifact_prefix=fuzz/artifacts/ -print_final_stats=1 \
  "fuzz/corpus-work/$target" "${seeds[@]}"
