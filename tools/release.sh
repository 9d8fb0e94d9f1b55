#!/usr/bin/env bash
# A translation group's release in one command: checks the patch and the group's image,
# builds the distribution file for Linux and for Windows and the page for any browser with
# them, makes the patches for emulators, and publishes everything with the players' note.
#   tools/release.sh PATCH [--image IMAGE] [--rom-name NAME] [--out DIR] [LINE...]
#   tools/release.sh --sample [--rom-name NAME] [--out DIR] [LINE...]
# where LINE is --addon "LABEL=FILE.ips" (up to 4), --previous "VERSION=FILE.ips" (repeatable),
# --version VERSION or --dat FILE.dat: the release line's add-ons, earlier versions, this
# version and the known dumps, which the installers offer, update and name.
# ("--" ends the options: a patch named "-fr.ips" comes after it.)
# This script finds the tools, runs the three builds and calls the release's programs
# (distribution/release/) in order; they read the command line, check, put the items together
# in a staging folder beside the release folder, and publish them in it in one step at the end.
# The build folders build-release/, build-release-windows/ and build-release-web/ are kept, so
# that a second run only rebuilds what changed; they go into $ZOZEZ_RELEASE_BUILD_ROOT when it
# is set, else into the project's folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_root=$(realpath -m -- "${ZOZEZ_RELEASE_BUILD_ROOT:-$root}")
linux_build=$build_root/build-release
windows_build=$build_root/build-release-windows
web_build=$build_root/build-release-web
# The checked patch and image, as the three builds take them: zozez.ips and krv.smc; and the
# release line's piece, zozez-line.bin, when the release has one.
inputs=$build_root/release-inputs
programs=$linux_build/distribution/release
# The first program's answer: the staging folder, the sample's folder, then "line" when the
# release records a line, each NUL-ended.
plan_answer=$linux_build/release.plan
# The Windows build runs its assembler under Wine, in a prefix kept with the build unless
# ZOZEZ_WINEPREFIX names one.
export ZOZEZ_WINEPREFIX=${ZOZEZ_WINEPREFIX:-$windows_build/wine-prefix}
started=$(date +%s%N)

# Set once this release holds its build folders, once it has a staging folder, and once its
# items are published.
locked="" staging="" published="" line=""
finish() {
  local status=$?
  # Cleaning up is never cut short.
  trap '' INT TERM HUP
  if [ -n "$locked" ] && [ -z "$staging" ] && [ -s "$plan_answer" ]; then
    IFS= read -r -d '' staging <"$plan_answer" || true
  fi
  [ -z "$staging" ] || "$programs/release_cleanup" "$staging" || true
  [ -z "$locked" ] || rm -f -- "$plan_answer"
  # Wine's server outlives the programs it ran: end it with the release that used it.
  if [ -n "$locked" ] && [ -d "$ZOZEZ_WINEPREFIX" ]; then
    WINEPREFIX="$ZOZEZ_WINEPREFIX" wineserver -k 2>/dev/null || true
  fi
  # The exit status tells what the release folder holds: the new release, or the earlier one.
  if [ -n "$published" ]; then exit 0; fi
  exit "$status"
}

# Two releases at once would build into the same folders: the second waits for the first.
lock_build_folders() {
  mkdir -p -- "$linux_build"
  exec 9>"$linux_build/release.lock"
  if ! flock -n 9; then
    echo "Another release is building in $build_root: waiting for it."
    flock 9
  fi
}

cache_value() { # BUILD VARIABLE
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# Only what the distribution files need: no tests, no benchmarks, and neither GoogleTest nor
# Google Benchmark even when they are installed. An existing folder is reused when it was made
# for the same inputs (with an image or without, with a release line or without).
configure() { # BUILD [CMAKE ARGUMENT...]
  local build=$1 image="" line_piece=""
  shift
  [ ! -f "$inputs/krv.smc" ] || image=$inputs/krv.smc
  [ -z "$line" ] || line_piece=$inputs/zozez-line.bin
  if [ -f "$build/build.ninja" ] && [ "$(cache_value "$build" ZOZEZ_PATCH)" = "$inputs/zozez.ips" ] &&
    grep -q '^ZOZEZ_IMAGE:' "$build/CMakeCache.txt" && [ "$(cache_value "$build" ZOZEZ_IMAGE)" = "$image" ] &&
    grep -q '^ZOZEZ_LINE:' "$build/CMakeCache.txt" && [ "$(cache_value "$build" ZOZEZ_LINE)" = "$line_piece" ]; then
    return
  fi
  cmake -S "$root" -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DZOZEZ_TESTS=OFF \
    -DZOZEZ_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    "-DZOZEZ_PATCH=$inputs/zozez.ips" "-DZOZEZ_IMAGE=$image" "-DZOZEZ_LINE=$line_piece" "$@"
}

# The release's own programs, built before anything that the group gave is looked at; their
# build says nothing unless it fails.
build_release_programs() {
  local log=$linux_build/release-programs.log
  { [ -f "$linux_build/build.ninja" ] || configure "$linux_build"; } >"$log" 2>&1 || { cat -- "$log" >&2; exit 1; }
  if [[ "$(cmake --build "$linux_build" --target release_programs -- -n 2>&1)" != *"ninja: no work to do"* ]]; then
    echo "== Compiling the release's programs in $linux_build"
  fi
  cmake --build "$linux_build" --target release_programs >>"$log" 2>&1 || { cat -- "$log" >&2; exit 1; }
}

# The sample patch and image, generated by the release's own build of the generator.
generate_sample() { # SAMPLE_DIR
  echo "== Generating the sample patch and image in $1"
  local sample_build
  sample_build=$(dirname -- "$1")
  cmake -S "$root" -B "$sample_build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
    -DZOZEZ_TESTS=OFF -DZOZEZ_BENCH=OFF >/dev/null
  cmake --build "$sample_build" --target sample_data_files
}

# The Linux tool first: the release applies the patches with it, and makes the updates with it,
# before the distribution files that carry what it made.
build_linux_tool() {
  echo "== Building the Linux tool in $linux_build"
  configure "$linux_build"
  cmake --build "$linux_build" --target vtips
}

build_linux() {
  echo "== Building the Linux distribution file in $linux_build"
  configure "$linux_build"
  cmake --build "$linux_build" --target distribution_file vtips
}

build_windows() {
  echo "== Building the Windows distribution file in $windows_build"
  configure "$windows_build" --toolchain "$root/cmake/windows-x86_64.cmake"
  cmake --build "$windows_build" --target distribution_file vtips
}

# The page, built with Emscripten from the same patch and image.
build_page() {
  echo "== Building the page zozez.html in $web_build"
  configure "$web_build" --toolchain "$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
  cmake --build "$web_build" --target zozez_page
}

trap finish EXIT
trap 'exit 1' INT TERM HUP
"$root/tools/install_dependencies.sh" --release
lock_build_folders
locked=1
rm -f -- "$plan_answer"
build_release_programs
# The command line and the release folder, checked before anything else is built.
"$programs/release_plan" "$root" "$build_root" "$@" >"$plan_answer"
{ IFS= read -r -d '' staging && IFS= read -r -d '' sample_dir && IFS= read -r -d '' line; } <"$plan_answer"
[ -z "$sample_dir" ] || generate_sample "$sample_dir"
# The patch and the image (and the release line's files) read once and checked; the builds get
# these very bytes.
"$programs/release_inputs" "$staging" "$inputs"
build_linux_tool
# Every image the installers must know, made by the tool just built, and the release line.
"$programs/release_apply" "$staging" "$linux_build/vtips/vtips" "$inputs"
build_linux
build_windows
build_page
"$programs/release_items" "$staging" "$root" "$linux_build/distribution/zozez.exe" "$linux_build/vtips/vtips" \
  "$windows_build/distribution/zozez.exe" "$windows_build/vtips/vtips.exe" "$web_build/zozez.html"
# The publication is not cut short; once it is done, a signal ends the script as the success
# it is.
trap '' INT TERM HUP
"$programs/release_publish" "$staging" "$started"
published=1
trap 'exit 0' INT TERM HUP
