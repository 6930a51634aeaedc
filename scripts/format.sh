#!/usr/bin/env bash
# The C++ sources in the style of .clang-format. "--check" lists the files that are not
# and fails; without it, formats them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = --check ]; then
  report=$(clang-format-14 --dry-run -Werror "${files[@]}" 2>&1 || true)
  [ -z "$report" ] && exit 0
  echo "$report" | grep -o '^[^:]*\.\(cpp\|h\):' | sort -u | sed 's/^/not formatted: /; s/:$//'
  echo "(bash scripts/format.sh formats them)"
  exit 1
else
  clang-format-14 -i "${files[@]}"
fi
