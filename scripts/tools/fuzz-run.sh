#!/usr/bin/env bash
# Runs the launchers' fuzzer (built by the `fuzz` preset) for SECONDS, from the seed
# corpus in tests/fuzz/corpus; what it learns goes to build/fuzz/corpus, never into the
# seeds. A crash, leak or broken invariant fails the run and leaves its input in build/fuzz.
# Usage: scripts/tools/fuzz-run.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:?seconds}
out=build/fuzz
mkdir -p "$out/corpus"
if ! "$out/tests/fuzz/runheld_fuzzer" "$out/corpus" tests/fuzz/corpus \
    -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/" 2>"$out/fuzz.log"; then
  tail -n 80 "$out/fuzz.log" >&2
  echo "fuzzing failed; input and log in $out/" >&2
  exit 1
fi
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$out/fuzz.log"
