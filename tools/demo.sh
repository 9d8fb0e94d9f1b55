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
cp build/sample/krv.smc demo/
if [ -f build/distribution/zozez.exe ]; then
  cp build/distribution/zozez.exe demo/
  cd demo
  exec ./zozez.exe
fi
# Until the distribution file exists: apply the sample patch with the IPS tool.
cp build/sample/krv.smc demo/zozez.smc
build/vtips/vtips a build/sample/zozez.ips demo/zozez.smc
cmp demo/zozez.smc build/sample/zozez_translated.smc && echo "demo/zozez.smc is the translated sample image."
