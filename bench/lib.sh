# Benchmark helpers; source this file. Every figure is a ratio against a floor
# measured in the same run, since the machines are shared and noisy.
#
#   bench_time [--runs N] [--prepare 'CMD'] -- CMD ARGS   median seconds of whole-process runs
#   bench_rss -- CMD ARGS                                 peak RSS of one run, in KiB
#   bench_ratio LABEL SECONDS FLOOR_SECONDS GOAL          prints the ratio and whether it meets GOAL
#   bench_build                                           builds the Release tree in build/ and sets
#                                                         ROOT, BUILD, VTIPS, SAMPLE

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$bench_dir/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
VTIPS=$BUILD/vtips/vtips
SAMPLE=$BUILD/sample

bench_build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" >/dev/null
}

bench_time() { python3 "$bench_dir/measure.py" time "$@"; }
bench_rss() { python3 "$bench_dir/measure.py" rss "$@"; }

bench_ratio() { # LABEL SECONDS FLOOR GOAL
  python3 - "$@" <<'PY'
import sys
label, seconds, floor, goal = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
ratio = seconds / floor
verdict = "meets" if ratio <= goal else "MISSES"
print(f"{label:<58} {seconds*1000:9.2f} ms  floor {floor*1000:8.2f} ms  ratio {ratio:5.2f}x  ({verdict} goal {goal}x)")
PY
}
