#!/usr/bin/env bash
# Checks that every tracked C++ file is laid out as .clang-format says; names those that are not.
#   tools/check_format.sh         the check (exit status 1 when a file differs)
#   tools/check_format.sh --fix   lays the differing files out in place
set -euo pipefail
cd "$(dirname "$0")/.."
differing=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done < <(git ls-files -z -- '*.cc' '*.h' '*.cpp')
[ ${#differing[@]} -eq 0 ] && exit 0
if [ "${1:-}" = --fix ]; then
  clang-format -i "${differing[@]}"
  exit 0
fi
echo "not laid out as .clang-format says (tools/check_format.sh --fix lays them out):" >&2
printf '  %s\n' "${differing[@]}" >&2
exit 1
