#!/usr/bin/env bash
# Fails when a C++ file of the tree is not laid out as .clang-format says, and names
# each one. A table whose columns read better by hand opts out around itself with
# `// clang-format off` / `// clang-format on`.
#   scripts/lib/format-check.sh          check
#   scripts/lib/format-check.sh --fix    rewrite the files in place
set -euo pipefail
cd "$(dirname "$0")/../.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'not formatted as .clang-format says (scripts/lib/format-check.sh --fix):\n' >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
