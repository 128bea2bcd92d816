#!/usr/bin/env bash
# Fails when a C++ file of the tree is not laid out as .clang-format says, and names
# each one. A table whose columns read better by hand opts out around itself with
# `// clang-format off` / `// clang-format on`.
#   scripts/tools/format-check.sh          check
#   scripts/tools/format-check.sh --fix    rewrite the files in place
set -euo pipefail
cd "$(dirname "$0")/../.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# In batches on every core; each file that differs is named in clang-format's report.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run --Werror 2>"$report" >/dev/null || status=$?
mapfile -t unformatted < <(
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$report" | sort -u
)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  cat "$report" >&2
  echo "clang-format failed (exit code $status)" >&2
  exit 1
fi
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'not formatted as .clang-format says (scripts/tools/format-check.sh --fix):\n' >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "${#files[@]} C++ files formatted as .clang-format says"
