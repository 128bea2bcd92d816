# The stage runner of scripts/test: stages are registered by name, run in the order
# they were registered, timed, and summed up in a table at the end. Source it.
#
#   stage <name> <function> <what it checks>     registers a stage
#   run_stages [--list | <name>... [<ctest argument>...]]
#
# With no name every stage runs; arguments after the names go to each ctest that the
# chosen stages run (STAGE_CTEST_ARGS), e.g. `wine32 -R ButtonsTest`.

STAGE_NAMES=()
declare -A STAGE_FUNCTION=() STAGE_TITLE=()
STAGE_CTEST_ARGS=()
STAGE_TIMES=()
STAGE_CURRENT=

stage() {
  STAGE_NAMES+=("$1")
  STAGE_FUNCTION[$1]=$2
  STAGE_TITLE[$1]=$3
}

fail() { echo "FAILED: $*" >&2; exit 1; }

stage_list() {
  local name
  for name in "${STAGE_NAMES[@]}"; do
    printf '  %-10s %s\n' "$name" "${STAGE_TITLE[$name]}"
  done
}

stage_table() {
  [ ${#STAGE_TIMES[@]} -gt 0 ] || return 0
  local row total=0 name seconds
  echo "== seconds per stage"
  for row in "${STAGE_TIMES[@]}"; do
    name=${row% *}
    seconds=${row#* }
    printf '  %-10s %7.1f\n' "$name" "$seconds"
    total=$(awk -v a="$total" -v b="$seconds" 'BEGIN { print a + b }')
  done
  printf '  %-10s %7.1f\n' total "$total"
}

run_stages() {
  if [ "${1:-}" = --list ]; then
    stage_list
    return 0
  fi
  local chosen=() name
  while [ $# -gt 0 ] && [ -n "${STAGE_FUNCTION[$1]:-}" ]; do
    chosen+=("$1")
    shift
  done
  [ "${1:-}" = -- ] && shift
  if [ $# -gt 0 ] && [ ${#chosen[@]} -eq 0 ]; then
    echo "no stage '$1'; the stages are:" >&2
    stage_list >&2
    return 2
  fi
  STAGE_CTEST_ARGS=("$@")
  [ ${#chosen[@]} -gt 0 ] || chosen=("${STAGE_NAMES[@]}")

  trap stage_finish EXIT
  trap 'exit 130' INT TERM
  local start
  for name in "${chosen[@]}"; do
    STAGE_CURRENT=$name
    echo "== $name: ${STAGE_TITLE[$name]}"
    start=$EPOCHREALTIME
    "${STAGE_FUNCTION[$name]}"
    STAGE_TIMES+=("$name $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')")
  done
  STAGE_CURRENT=
}

# On every way out: what the rig started is stopped, and the table says how far it got.
stage_finish() {
  local status=$?
  rig_stop
  stage_table
  [ -z "$STAGE_CURRENT" ] || echo "FAILED in stage $STAGE_CURRENT (exit code $status)" >&2
}
