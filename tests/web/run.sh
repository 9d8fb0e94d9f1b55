#!/usr/bin/env bash
# The page's tests in real browsers:
#   tests/web/run.sh MODULES_DIR                  installs puppeteer-core from this folder's lock
#                                                 file into MODULES_DIR (again when the lock changes)
#   tests/web/run.sh MODULES_DIR PAGE TEST.mjs... runs the tests on the page PAGE with Node.js's
#                                                 test runner
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
modules=$(realpath -m "$1")
shift
if [ $# -eq 0 ]; then
  mkdir -p "$modules"
  if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$modules/"
    (cd "$modules" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
  fi
  exit 0
fi
export ZOZEZ_NODE_MODULES=$modules ZOZEZ_PAGE=$(realpath "$1")
shift
tests=()
for test in "$@"; do tests+=("$here/$test"); done
exec node --test --test-concurrency=1 "${tests[@]}"
