#!/usr/bin/env bash
# Builds everything, lays out a demo folder with the sample image and the
# distribution file, and starts the installer there, as a player would.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_dependencies.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build

rm -rf demo
mkdir -p demo
cp build/sample/krv.smc build/distribution/zozez.exe demo/
echo "Starting demo/zozez.exe beside the sample image demo/krv.smc."
cd demo
exec ./zozez.exe
