# The Windows builds and their tests under Wine, each test on a desktop of its own
# (rig.sh: a display and a prefix), side by side through ctest's resource groups.
# Source it after rig.sh.

# windows_build <preset>: the preset's build, once per run of scripts/test.
declare -A WINDOWS_BUILT=()
windows_build() {
  [ -z "${WINDOWS_BUILT[$1]:-}" ] || return 0
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$STAGE_JOBS"
  WINDOWS_BUILT[$1]=1
}

# How many desktops run tests at once: RUNHELD_WINE_DESKTOPS when set, otherwise
# three per core (the tests mostly wait on programs and boxes), at least two and
# at most eight, and no more than the memory holds at about 400 MB each.
wine_desktop_count() {
  if [ -n "${RUNHELD_WINE_DESKTOPS:-}" ]; then
    echo "$RUNHELD_WINE_DESKTOPS"
    return
  fi
  local cores memoryMb count
  cores=$(nproc)
  memoryMb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
  count=$((cores * 3))
  [ "$count" -le 8 ] || count=8
  [ "$count" -le $((memoryMb / 400)) ] || count=$((memoryMb / 400))
  [ "$count" -ge 2 ] || count=2
  echo "$count"
}

# wine_arch <preset>: the Wine prefix architecture that runs the preset's programs.
wine_arch() {
  if [ "$1" = mingw-x86_64 ]; then echo win64; else echo win32; fi
}

# wine_desktops <preset>: that preset's desktops, started once per run; sets
# WINE_RESOURCE_FILE to the file that hands them to ctest.
declare -A WINE_DESKTOPS_UP=()
wine_desktops() {
  local preset=$1 arch
  arch=$(wine_arch "$preset")
  if [ -z "${WINE_DESKTOPS_UP[$arch]:-}" ]; then
    rig_start_desktops "$arch" "$(wine_desktop_count)" \
      "$PWD/build/$preset/tests/bin/runheld_desktop_keeper.exe"
    WINE_DESKTOPS_UP[$arch]=$RIG_RESOURCE_FILE
  fi
  WINE_RESOURCE_FILE=${WINE_DESKTOPS_UP[$arch]}
}

# wine_ctest <preset> [<ctest argument>...]: the preset's tests on its desktops.
wine_ctest() {
  local preset=$1
  shift
  wine_desktops "$preset"
  # The option's name is ctest's own.
  ctest --preset "$preset" --resource-spec-file "$WINE_RESOURCE_FILE" \
    -j "$(wine_desktop_count)" "$@" "${STAGE_CTEST_ARGS[@]}"
}

stage_wine32() {
  windows_build mingw-i686
  wine_ctest mingw-i686
  # Listing the tests starts no Wine: Wine would create a prefix that does not exist.
  local untouched="$PWD/build/no-such-prefix" listed suite
  rm -rf "$untouched"
  listed=$(cd build/mingw-i686 && WINEPREFIX="$untouched" ctest -N)
  [ ! -e "$untouched" ] || fail "ctest -N started Wine"
  for suite in FormsTest. SimpleTest. e2e.; do
    grep -q "Test *#[0-9]*: $suite" <<<"$listed" || fail "ctest -N lists no $suite tests"
  done
}

stage_wine64() {
  windows_build mingw-x86_64
  # The end-to-end scenarios drive the program, which ships as the 32-bit one only.
  wine_ctest mingw-x86_64 --label-exclude e2e
}

# wine_enter <preset>: the following wine commands run on desktop 0 of that preset's
# architecture, for the programs that the consumer checks build and run.
wine_enter() {
  windows_build "$1"
  wine_desktops "$1"
  rig_enter_desktop "$(wine_arch "$1")" 0
}

# ./scripts/run as a newcomer runs it on a machine with no display: a shell with none of
# the rig's settings, the tour played to its end, and each of its screenshots left as a
# picture in build/run/.
stage_tour() {
  rm -rf build/run
  env -u DISPLAY -u WINEPREFIX -u WINEARCH -u RUNHELD_DESKTOPS ./scripts/run ||
    fail "./scripts/run did not play its session to the end; its last lines above say where it stopped"
  local shot
  for shot in 1-start 2-status-text 3-result; do
    identify "build/run/tour-$shot.png" >/dev/null 2>&1 ||
      fail "./scripts/run left no screenshot tour-$shot.png in build/run/"
  done
}
