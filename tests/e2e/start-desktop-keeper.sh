#!/usr/bin/env bash
# start-desktop-keeper.sh <wine> <runheld_e2e.exe>
#
# Starts the driver's desktop keeper for the ctest run. A program that a Wine program
# starts keeps Unix file descriptors of its parent (its std streams among them), and
# ctest waits until every copy of the pipes it handed the test is closed. So the keeper
# is started with no pipe at all, and what it printed is passed on afterwards.
log=$(mktemp)
status=0
(
  for fd in /proc/$BASHPID/fd/*; do
    n=${fd##*/}
    if [ "$n" -gt 2 ]; then eval "exec $n>&-"; fi
  done
  exec "$1" "$2" --desktop-keeper start </dev/null >"$log" 2>&1
) || status=$?
cat "$log"
rm -f "$log"
exit "$status"
