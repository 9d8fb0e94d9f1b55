#!/usr/bin/env bash
# Builds the patch fuzzer with clang (libFuzzer, ASan, UBSan) and runs it.
#   tools/fuzz.sh SECONDS
# New inputs go to fuzz/corpus-work/, crashes to fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
tools/install_dependencies.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZOZEZ_FUZZ=ON -DZOZEZ_BENCH=OFF >/dev/null
cmake --build build-fuzz --target apply_fuzzer
mkdir -p fuzz/corpus-work fuzz/artifacts
build-fuzz/fuzz/apply_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 \
  -artifact_prefix=fuzz/artifacts/ -print_final_stats=1 fuzz/corpus-work fuzz/seed_corpus
