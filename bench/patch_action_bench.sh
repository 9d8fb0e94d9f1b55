#!/usr/bin/env bash
# Speed of the whole patch action (menu entry 1), run in process against the
# real platform layer in a folder with the sample image and the assembled
# zozez.exe, against the floor of what it must do at least: "cp krv.smc
# zozez.smc" plus "vtips a zozez.ips zozez.smc" as whole processes. The floor is
# measured before and after the action, and the lower of the two is used.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bench_build

program=$BUILD/bench/patch_action/patch_action_bench
distribution=$BUILD/distribution/zozez.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$SAMPLE/krv.smc" "$SAMPLE/zozez.ips" "$work/"

floor() { # seconds of cp + vtips a, medians of 21 runs each
  local copy apply
  copy=$(bench_time --runs 21 -- cp "$work/krv.smc" "$work/zozez.smc")
  apply=$(bench_time --runs 21 --prepare "cp $work/krv.smc $work/zozez.smc" -- \
    "$VTIPS" a "$work/zozez.ips" "$work/zozez.smc")
  cmp "$work/zozez.smc" "$SAMPLE/zozez_translated.smc"
  echo "$copy $apply"
}
value() { awk -v name="$1" '$1 == name { print $2 }' <<<"$results"; }
ms() { python3 -c "print(f'{$1 * 1000:.2f}')"; }

echo "== patch action on the sample data ($(stat -c %s "$distribution")-byte zozez.exe)"
read -r copy_before apply_before < <(floor)
# No COMSPEC: the front end's own command interpreter runs the command lines, as on Linux.
results=$(env -u COMSPEC "$program" "$distribution" "$SAMPLE/krv.smc" "$SAMPLE/zozez_translated.smc" 31)
read -r copy_after apply_after < <(floor)
floor_seconds=$(python3 -c "print(min($copy_before + $apply_before, $copy_after + $apply_after))")
echo "floor: cp $(ms "$copy_before") / $(ms "$copy_after") ms, vtips a $(ms "$apply_before") / $(ms "$apply_after") ms (before / after)"
bench_ratio "patch action, entry 1 to the menu (floor: cp + vtips a)" "$(value action)" "$floor_seconds" 3

extraction=$(value extraction)
bytes=$(value extracted_bytes)
python3 - "$(value action)" "$extraction" "$(value extraction_floor)" "$bytes" <<'PY'
import sys
action, extraction, whole, count = (float(x) for x in sys.argv[1:])
share = extraction / action
print(f"{'  of which the byte-by-byte extraction of ' + f'{count:,.0f}' + ' bytes':<58} {extraction*1000:9.2f} ms"
      f"  = {share*100:4.1f}% of the action, {extraction/count*1e9:.1f} ns per byte"
      f"  ({'DOMINATES' if share > 0.5 else 'does not dominate'})")
print(f"{'  the same pieces with one read and one write each':<58} {whole*1000:9.2f} ms"
      f"  (the extraction is {extraction/whole:.0f}x that)")
PY
