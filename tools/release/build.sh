# The builds of tools/release.sh, which sources this file: the group's files reach cmake and
# ninja only as copies under fixed names in each build folder, and each build makes only
# what the release needs, in folders of its own that a second release reuses.
# Expects: root, build_root, linux_build, windows_build, web_build, image_name.

# The inputs' copies in a build folder.
input_patch() { echo "$1/release-inputs/zozez.ips"; }
input_image() { echo "$1/release-inputs/krv.smc"; }

# A copy is rewritten when, and only when, its bytes change, so that the build sees every
# change of content and only those, however old the group's file claims to be.
stage_input() { # SNAPSHOT COPY
  mkdir -p -- "$(dirname "$2")"
  if ! cmp -s -- "$1" "$2"; then
    cp -- "$1" "$2.new"
    mv -f -- "$2.new" "$2"
  fi
}

# The builds' copies of the checked patch and of the image (headered), or none of an image.
stage_build_inputs() { # PATCH [HEADERED_IMAGE]
  local build
  for build in "$linux_build" "$windows_build" "$web_build"; do
    stage_input "$1" "$(input_patch "$build")"
    if [ $# -eq 2 ]; then
      stage_input "$2" "$(input_image "$build")"
    else
      rm -f -- "$(input_image "$build")"
    fi
  done
}

# Only what the distribution file needs: no tests, no benchmarks, and neither GoogleTest nor
# Google Benchmark even when they are installed. An existing folder is reused when it was
# made for the same inputs (with an image or without).
configure() { # BUILD [CMAKE ARGUMENT...]
  local build=$1 image=""
  shift
  [ -z "$image_name" ] || image=$(input_image "$build")
  if [ -f "$build/build.ninja" ] &&
    [ "$(sed -n 's/^ZOZEZ_PATCH:[A-Z]*=//p' "$build/CMakeCache.txt")" = "$(input_patch "$build")" ] &&
    [ "$(sed -n 's/^ZOZEZ_IMAGE:[A-Z]*=//p' "$build/CMakeCache.txt")" = "$image" ] &&
    grep -q '^ZOZEZ_IMAGE:' "$build/CMakeCache.txt"; then
    return
  fi
  cmake -S "$root" -B "$build" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DZOZEZ_TESTS=OFF \
    -DZOZEZ_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON "-DZOZEZ_PATCH=$(input_patch "$build")" \
    "-DZOZEZ_IMAGE=$image" "$@"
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

# The release's own programs, which check the group's files and make the emulators' patches.
build_release_tools() {
  configure "$linux_build"
  cmake --build "$linux_build" --target check_patch check_image check_distribution check_page \
    file_sums image_lengths emulator_patches apply_bps
}

build_linux() {
  echo "== Building the Linux distribution file in $linux_build"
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
