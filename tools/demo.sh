#!/usr/bin/env bash
# Builds the Linux distribution file and the sample image, lays out a demo folder
# with them, and starts the installer there, as a player would. Builds in
# build-demo/, only what the demo runs: no tests, no benchmarks, no Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_dependencies.sh --demo
cmake -S . -B build-demo -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DZOZEZ_TESTS=OFF -DZOZEZ_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build build-demo --target distribution_file sample_data_files

rm -rf demo
mkdir -p demo
cp build-demo/sample/krv.smc build-demo/distribution/zozez.exe demo/
echo "Starting demo/zozez.exe beside the sample image demo/krv.smc."
cd demo
exec ./zozez.exe
