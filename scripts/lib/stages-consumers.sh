# The stages that take the units as another program would: the examples built against
# fresh installs, the README's own snippets, the library without its tests and as
# another project's subdirectory, and the release files. Source it after
# stages-wine.sh.

# The programs' helpers (install_fresh, check_runtime, run_program, run_examples) are
# scripts/lib/examples.sh's; they run Wine where wine_enter pointed it.
source scripts/lib/examples.sh
source scripts/lib/release-zip.sh

# throw_across <preset> <prefix> <toolchain file>: tests/compilers built with that
# toolchain against that install and run under Wine.
throw_across() {
  local dir="build/throw-across-$(basename "$3" .cmake)"
  rm -rf "$dir"
  cmake -S tests/compilers -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$3" \
    -DCMAKE_PREFIX_PATH="$2" >/dev/null
  cmake --build "$dir" >/dev/null
  check_runtime "$dir/throw_across.exe" static
  timeout 60 wine "$dir/throw_across.exe" || fail "exceptions did not reach the caller ($(basename "$3" .cmake))"
  rm -rf "$dir"
}

# example_set <preset> <prefix> <toolchain file> all|console: the examples (or only
# console-wait) built with that toolchain and run, and tests/compilers if the toolchain
# is not the preset's own.
example_set() {
  echo "-- $1: $(basename "$3" .cmake)"
  if [ "$4" = all ]; then
    EXAMPLE_TOOLCHAIN=$3 run_examples "$1" "$2"
  else
    EXAMPLE_TOOLCHAIN=$3 run_console_wait "$1" "$2"
  fi
  [ "$3" = "$PWD/cmake/$1.cmake" ] || throw_across "$1" "$2" "$3"
}

stage_example() {
  local preset prefix arch win32 log0 log1 status0 status1
  log0=$(mktemp) log1=$(mktemp)
  for preset in mingw-i686 mingw-x86_64; do
    arch=${preset#mingw-}
    wine_enter "$preset"
    prefix=$(install_fresh "$preset")
    # The libraries are g++'s (-posix). A program of clang's links them on that g++'s
    # run time, and one of the -win32 g++ too: they use no thread of the C++ run time.
    win32=$PWD/cmake/mingw-win32-$arch.cmake
    # Side by side on two desktops (every run gets at least two), each set's output
    # kept apart.
    (
      set -e
      example_set "$preset" "$prefix" "$PWD/cmake/$preset.cmake" all
      example_set "$preset" "$prefix" "$win32" console
    ) >"$log0" 2>&1 &
    local job0=$!
    (
      set -e
      rig_enter_desktop "$(wine_arch "$preset")" 1
      example_set "$preset" "$prefix" "$PWD/cmake/mingw-clang-$arch.cmake" all
    ) >"$log1" 2>&1 &
    status0=0 status1=0
    wait "$job0" || status0=$?
    wait $! || status1=$?
    cat "$log0" "$log1"
    [ "$status0" = 0 ] && [ "$status1" = 0 ] || fail "the examples ($preset)"
    rm -rf "$prefix"
  done
  rm -f "$log0" "$log1"
}

# targets_matching <build folder> <regex>: its targets (and folders) that match.
targets_matching() {
  cmake --build "$1" --target help | grep -v '^/' | grep -E "$2" || true
}

# not_our_names <build folder>: its targets whose names are not the project's own
# (runheld_..., the program Runheld), leaving out CMake's and GoogleTest's.
not_our_names() {
  cmake --build "$1" --target help | sed -n 's/^\([^ /.]*\): phony$/\1/p' \
    | grep -vxE 'runheld_[a-z0-9_]+|Runheld|gtest|gtest_main|all|clean|help|test|install|edit_cache|rebuild_cache|list_install_components' || true
}

# fill_in <file>: the README's placeholders made this run's paths.
fill_in() {
  local text
  text=$(<"$1")
  text=${text//\/path\/to\/runheld-source/$PWD}
  text=${text//\/path\/to\/runheld/$CONSUMER_README_PREFIX}
  printf '%s\n' "$text" >"$1"
}

# consumer_build <project> <folder> <toolchain file> <cmake argument>...: the project
# configured and built there, with no warning: a warning from our code or CMake files
# would be the program's.
consumer_build() {
  local source=$1 dir=$2 toolchain=$3 said
  shift 3
  rm -rf "$dir"
  said=$( (cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" "$@" \
    && cmake --build "$dir") 2>&1) || { printf '%s\n' "$said"; fail "$dir did not build"; }
  if grep -qi 'warning' <<<"$said"; then
    printf '%s\n' "$said"
    fail "$dir built with warnings"
  fi
}

# own_programs_run <folder of tests/consumer/own's build>: its programs, statically
# linked, run under Wine in the prefix of their architecture and exit 0.
own_programs_run() {
  local program
  for program in own_windows_code own_static; do
    check_runtime "$1/$program.exe" static
    timeout 60 wine "$1/$program.exe" || fail "$1/$program.exe did not pass"
  done
}

# public_structs <prefix>: the names of the structs that the installed headers define.
public_structs() {
  grep -rhoE '^ *struct [A-Za-z_][A-Za-z0-9_]* \{' "$1/include" | sed 's/^ *struct \([^ ]*\) {/\1/' | sort -u
}

# expect_runner <what> <exe> <preset> <exit code> <text in its output> [<child argument>...]:
# one run of the README's runheld::Run program with the tests' child as its program.
expect_runner() {
  local what=$1 exe=$2 preset=$3 code=$4 text=$5 rc=0 said
  shift 5
  said=$(run_program "$preset" "$exe" "$@" 2>&1 | tr -d '\r') || rc=$?
  [ "$rc" = "$code" ] || fail "my_runner ($preset), $what: exit code $rc, not $code: $said"
  grep -qF -- "$text" <<<"$said" || fail "my_runner ($preset), $what: no \"$text\" in: $said"
}

# runner_checks <preset> <exe>: the README's runheld::Run program, each documented result.
runner_checks() {
  check_runtime "$2" static
  expect_runner "its environment, captured" "$2" "$1" 0 "MY_RUNNER=1" env MY_RUNNER
  expect_runner "an exit code" "$2" "$1" 0 "exited with 3" exit 3 200
  expect_runner "output and error side by side" "$2" "$1" 0 "output (5 bytes): abcde" write 5 70000
  expect_runner "the error's bytes" "$2" "$1" 0 "error (70000 bytes)" write 5 70000
  expect_runner "a tree past its timeout" "$2" "$1" 0 "timed out after 2 s" tree 2 60000
  local missing
  missing=$(timeout 60 wine "$2" 'Z:\runheld\no\such\program.exe' 2>&1 | tr -d '\r') && fail "my_runner started a missing program"
  grep -qF 'my_runner: The program' <<<"$missing" || fail "my_runner did not name the program: $missing"
}

# starter_checks <preset> <exe>: the README's runheld::Start program, each documented
# result.
starter_checks() {
  check_runtime "$2" static
  expect_runner "Start: an exit code" "$2" "$1" 0 "exited with 3, 0 bytes of output" exit 3 200
  expect_runner "Start: output read while it runs" "$2" "$1" 0 "exited with 0, 70000 bytes of output" write 70000 5
  expect_runner "Start: one that runs on, ended" "$2" "$1" 0 "ended with 1" 60000
  local missing
  missing=$(timeout 60 wine "$2" 'Z:\runheld\no\such\program.exe' 2>&1 | tr -d '\r') && fail "my_starter started a missing program"
  grep -qF 'my_starter: The program' <<<"$missing" || fail "my_starter did not name the program: $missing"
}

# runner_program <folder> <snippets> [<source> <CMakeLists>]: the README's runheld::Run
# program (or the runheld::Start one) in a fresh folder.
runner_program() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$2/${3:-RunMain.cpp}" "$1/"
  cp "$2/${4:-CMakeLists-run.txt}" "$1/CMakeLists.txt"
}

CONSUMER_TEST_TARGETS='^(gtest|gtest_main|runheld_(bench|child|desktop_keeper|win32_test_support|wine_[a-z_]+|native_[a-z_]+|e2e|fake_host|checked_calls|public_headers_alone|fuzzer))(\.exe)?: |(^|/)(tests|bench|googletest)/'
CONSUMER_PROGRAM_TARGETS='^(Runheld|runheld_frmtest|runheld_forms|runheld_shell)(\.exe)?: |(^|/)(app|forms)/'

# The consumers stage, one case a function; each says what it checks as it starts. What
# the cases share (the README's snippets, the GoogleTest hiding, the add_subdirectory
# project that a later case extends) is in CONSUMER_* globals that stage_consumers sets.

consumers_names() {
  echo "-- every target of ours, the tests' too, has a name of the project's own"
  [ -f build/native/build.ninja ] || cmake --preset native >/dev/null
  local build
  for build in build/native build/mingw-i686; do
    [ -z "$(not_our_names "$build")" ] || fail "$build has targets named as anyone's: $(not_our_names "$build" | tr '\n' ' ')"
  done

}

consumers_library_alone() {
  local snippets=$CONSUMER_SNIPPETS
  local hideGTest=("${CONSUMER_HIDE_GTEST[@]}")
  echo "-- the library alone, as the README builds it: tests off, GoogleTest out of reach"
  CONSUMER_README_PREFIX=$(mktemp -d "$PWD/build/readme-prefix.XXXXXX")
  rm -rf build/gtest-hidden
  if cmake -S . -B build/gtest-hidden -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
       "${hideGTest[@]}" >build/gtest-hidden.log 2>&1; then
    fail "GoogleTest is hidden, yet the build with tests configured"
  fi
  grep -q GTest build/gtest-hidden.log || { cat build/gtest-hidden.log; fail "not a GoogleTest failure"; }
  rm -rf build/gtest-hidden build/gtest-hidden.log build/runheld-i686
  # The README's commands as they stand, each configure with GoogleTest hidden as above.
  fill_in "$snippets/install-library.sh"
  (
    cmake() {
      case " $* " in
        *" --build "* | *" --install "*) command cmake "$@" ;;
        *) command cmake "$@" "${hideGTest[@]}" ;;
      esac
    }
    source "$snippets/install-library.sh"
  ) >/dev/null
  [ ! -e build/runheld-i686/CTestTestfile.cmake ] || fail "the build without tests has tests"
  [ -z "$(targets_matching build/runheld-i686 "$CONSUMER_TEST_TARGETS")" ] \
    || fail "the build without tests has test targets: $(targets_matching build/runheld-i686 "$CONSUMER_TEST_TARGETS")"
  # It installs what the build with tests installs.
  local prefix32
  prefix32=$(install_fresh mingw-i686)
  diff <(cd "$prefix32" && find . | LC_ALL=C sort) <(cd "$CONSUMER_README_PREFIX" && find . | LC_ALL=C sort) \
    || fail "the installs with and without tests differ"
  rm -rf "$prefix32"

}

consumers_readme_program() {
  local snippets=$CONSUMER_SNIPPETS
  echo "-- the README's program from its snippets, against that install, run under Wine"
  fill_in "$snippets/build-program.sh"
  local consumer=build/readme-program
  rm -rf "$consumer"
  mkdir -p "$consumer"
  cp "$snippets/CMakeLists.txt" "$snippets/Main.cpp" "$consumer/"
  (cd "$consumer" && bash -euo pipefail ../../"$snippets/build-program.sh") >/dev/null
  check_runtime "$consumer/build/my_tool.exe" static
  run_program mingw-i686 "$consumer/build/my_tool.exe"
  # A program that carries the DLLs itself can have them.
  echo 'set_property(TARGET my_tool PROPERTY RUNHELD_SHARED_RUNTIME ON)' >>"$consumer/CMakeLists.txt"
  rm -rf "$consumer/build"
  (cd "$consumer" && bash -euo pipefail ../../"$snippets/build-program.sh") >/dev/null
  check_runtime "$consumer/build/my_tool.exe" shared
  rm -rf "$consumer"

}

consumers_runner() {
  local snippets=$CONSUMER_SNIPPETS
  echo "-- the README's runheld::Run program against that install and the 64-bit one, run under Wine"
  local consumer=build/readme-runner
  runner_program "$consumer" "$snippets"
  (cd "$consumer" && bash -euo pipefail ../../"$snippets/build-program.sh") >/dev/null
  runner_checks mingw-i686 "$consumer/build/my_runner.exe"
  runner_program "$consumer" "$snippets" StartMain.cpp CMakeLists-start.txt
  (cd "$consumer" && bash -euo pipefail ../../"$snippets/build-program.sh") >/dev/null
  starter_checks mingw-i686 "$consumer/build/my_starter.exe"
  local prefix64
  wine_enter mingw-x86_64
  prefix64=$(install_fresh mingw-x86_64)
  runner_program "$consumer" "$snippets"
  cmake -S "$consumer" -B "$consumer/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix64/share/Runheld/mingw-x86_64.cmake" -DCMAKE_PREFIX_PATH="$prefix64" >/dev/null
  cmake --build "$consumer/build" >/dev/null
  runner_checks mingw-x86_64 "$consumer/build/my_runner.exe"
  runner_program "$consumer" "$snippets" StartMain.cpp CMakeLists-start.txt
  cmake -S "$consumer" -B "$consumer/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$prefix64/share/Runheld/mingw-x86_64.cmake" -DCMAKE_PREFIX_PATH="$prefix64" >/dev/null
  cmake --build "$consumer/build" >/dev/null
  starter_checks mingw-x86_64 "$consumer/build/my_starter.exe"
  wine_enter mingw-i686
  rm -rf "$consumer" "$prefix64" "$CONSUMER_README_PREFIX"

}

consumers_runner_subdirectory() {
  local snippets=$CONSUMER_SNIPPETS
  local hideGTest=("${CONSUMER_HIDE_GTEST[@]}")
  echo "-- the README's runheld::Run program taking these sources through add_subdirectory"
  local consumer=build/readme-runner-subdirectory
  runner_program "$consumer" "$snippets"
  sed -i "s|^find_package(Runheld.*|add_subdirectory($PWD runheld)|" "$consumer/CMakeLists.txt"
  grep -q add_subdirectory "$consumer/CMakeLists.txt" || fail "the runner's snippet has no find_package line"
  cmake -S "$consumer" -B "$consumer/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" "${hideGTest[@]}" >/dev/null
  cmake --build "$consumer/build" >/dev/null
  runner_checks mingw-i686 "$consumer/build/my_runner.exe"
  rm -rf "$consumer"

}

consumers_subdirectory() {
  local snippets=$CONSUMER_SNIPPETS
  local hideGTest=("${CONSUMER_HIDE_GTEST[@]}")
  echo "-- the README's program taking these sources through add_subdirectory, run under Wine"
  fill_in "$snippets/CMakeLists-subdirectory.txt"
  local consumer=$CONSUMER_SUBDIRECTORY
  rm -rf "$consumer"
  mkdir -p "$consumer"
  # With targets of its own named as our libraries were once named.
  sed '/^project(/a foreach(name host_core host_win32 runhold_simple runhold_enhanced)\n  add_library(${name} INTERFACE)\nendforeach()' \
    "$snippets/CMakeLists-subdirectory.txt" >"$consumer/CMakeLists.txt"
  grep -q host_core "$consumer/CMakeLists.txt" || fail "the subdirectory snippet has no project() line"
  # And code of its own that takes <windows.h> as it likes it.
  echo "add_subdirectory($PWD/tests/consumer/own own)" >>"$consumer/CMakeLists.txt"
  cp "$snippets/Main.cpp" "$consumer/"
  cmake -S "$consumer" -B "$consumer/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake" "${hideGTest[@]}" >/dev/null
  cmake --build "$consumer/build"
  [ -z "$(targets_matching "$consumer/build" "$CONSUMER_TEST_TARGETS|$CONSUMER_PROGRAM_TARGETS")" ] \
    || fail "a project that takes the sources gets our tests or program too"
  [ -z "$(cmake --install "$consumer/build" --prefix "$consumer/installed" 2>&1 | grep Installing)" ] \
    || fail "a project that takes the sources installs our package with its own"
  check_runtime "$consumer/build/my_tool.exe" static
  run_program mingw-i686 "$consumer/build/my_tool.exe"
  own_programs_run "$consumer/build/own"

}

consumers_own_export() {
  local consumer=$CONSUMER_SUBDIRECTORY
  echo "-- the same project with a library of its own that links ours and installs its export"
  cat >>"$consumer/CMakeLists.txt" <<'CMAKE'
add_library(my_units STATIC Units.cpp)
target_link_libraries(my_units PUBLIC Runheld::simple)
install(TARGETS my_units EXPORT MyUnitsTargets)
install(EXPORT MyUnitsTargets DESTINATION lib/cmake/MyUnits NAMESPACE MyUnits::)
CMAKE
  echo 'int MyUnit() { return 1; }' >"$consumer/Units.cpp"
  cmake "$consumer/build" >/dev/null
  cmake --build "$consumer/build" >/dev/null
  local said
  rm -rf "$consumer/installed"
  said=$(cmake --install "$consumer/build" --prefix "$consumer/installed" 2>&1) \
    && fail "an export that refers to our targets was installed without our package"
  grep -q 'MyUnitsTargets.cmake refers to Runheld' <<<"$said" && grep -q -- '-DRUNHELD_INSTALL=ON' <<<"$said" \
    || fail "the install without our package did not say what to set: $said"
  cmake "$consumer/build" -DRUNHELD_INSTALL=ON >/dev/null
  cmake --install "$consumer/build" --prefix "$consumer/installed" >/dev/null
  for file in lib/cmake/MyUnits/MyUnitsTargets.cmake lib/cmake/Runheld/RunheldConfig.cmake lib/librunheld_simple.a; do
    [ -f "$consumer/installed/$file" ] || fail "with RUNHELD_INSTALL=ON, the install has no $file"
  done

}

consumers_fetchcontent() {
  local snippets=$CONSUMER_SNIPPETS
  local hideGTest=("${CONSUMER_HIDE_GTEST[@]}")
  echo "-- the README's program taking the source zip through FetchContent, run under Wine"
  local zips version
  zips=$(mktemp -d "$PWD/build/source-zip.XXXXXX")
  version=$(sed -n 's/^project(Runheld VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
  source_zip "$zips" "$version" "$(date +%s)"
  local fetcher=build/readme-fetchcontent text
  rm -rf "$fetcher"
  mkdir -p "$fetcher"
  text=$(<"$snippets/CMakeLists-fetchcontent.txt")
  grep -qF "Runheld-$version-source.zip" <<<"$text" || fail "the FetchContent snippet does not name Runheld-$version-source.zip"
  text=${text//\/path\/to\/Runheld-$version-source.zip/$zips/Runheld-$version-source.zip}
  text=${text//<the hash in Runheld-$version-source.zip.sha256>/$(cut -d' ' -f1 "$zips/Runheld-$version-source.zip.sha256")}
  printf '%s\n' "$text" "add_subdirectory($PWD/tests/consumer/own own)" >"$fetcher/CMakeLists.txt"
  cp "$snippets/Main.cpp" "$fetcher/"
  consumer_build "$fetcher" "$fetcher/build" "$PWD/cmake/mingw-i686.cmake" "${hideGTest[@]}"
  [ -f "$fetcher/build/_deps/runheld-src/CMakeLists.txt" ] || fail "FetchContent did not unpack the zip"
  [ -z "$(targets_matching "$fetcher/build" "$CONSUMER_TEST_TARGETS|$CONSUMER_PROGRAM_TARGETS")" ] \
    || fail "a project that takes the source zip gets our tests or program too"
  check_runtime "$fetcher/build/my_tool.exe" static
  run_program mingw-i686 "$fetcher/build/my_tool.exe"
  own_programs_run "$fetcher/build/own"
  rm -rf "$fetcher" "$zips"

}

consumers_toolchains() {
  echo "-- a program of its own against the package with each toolchain file it ships, run under Wine"
  local preset arch prefix toolchain name
  for preset in mingw-i686 mingw-x86_64; do
    arch=${preset#mingw-}
    wine_enter "$preset"
    prefix=$(install_fresh "$preset")
    for toolchain in "$preset" "mingw-win32-$arch" "mingw-clang-$arch"; do
      echo "   $toolchain"
      consumer_build tests/consumer "build/consumer-$toolchain" "$prefix/share/Runheld/$toolchain.cmake" \
        -DCMAKE_PREFIX_PATH="$prefix"
      own_programs_run "build/consumer-$toolchain/own"
      rm -rf "build/consumer-$toolchain"
    done
    # Each struct of the installed headers is set with designated initializers there,
    # or is none of a program's settings.
    for name in $(public_structs "$prefix"); do
      case $name in
        Bounds) ;;  # a Variant array's bounds: both always given
        RunResult) ;;  # what a run gives back, not what it is given
        *) grep -q "$name" tests/consumer/own/DesignatedSettings.cpp \
             || fail "tests/consumer/own/DesignatedSettings.cpp does not set $name by designated initializers" ;;
      esac
    done
    rm -rf "$prefix"
  done
  wine_enter mingw-i686

}

consumers_missing_component() {
  local consumer=$CONSUMER_SUBDIRECTORY
  echo "-- find_package names a component that the package lacks"
  local finder=build/find-component
  rm -rf "$finder"
  mkdir -p "$finder"
  printf '%s\n' 'cmake_minimum_required(VERSION 3.23)' 'project(Finder LANGUAGES NONE)' \
    'find_package(Runheld CONFIG REQUIRED COMPONENTS simple nosuch)' >"$finder/CMakeLists.txt"
  local said
  said=$(cmake -S "$finder" -B "$finder/build" -DCMAKE_PREFIX_PATH="$PWD/$consumer/installed" 2>&1) \
    && fail "find_package found a component that does not exist"
  grep -q 'no component nosuch here' <<<"$said" || fail "find_package did not name the component: $said"
  rm -rf "$finder"
}

stage_consumers() {
  wine_enter mingw-i686
  CONSUMER_SNIPPETS=build/readme-snippets
  rm -rf "$CONSUMER_SNIPPETS"
  python3 scripts/tools/readme_snippets.py README.md "$CONSUMER_SNIPPETS" \
    install-library.sh CMakeLists.txt build-program.sh CMakeLists-subdirectory.txt \
    CMakeLists-fetchcontent.txt Main.cpp RunMain.cpp CMakeLists-run.txt StartMain.cpp \
    CMakeLists-start.txt >/dev/null

  # Neither Debian's sources nor an installed package: without the tests, nothing looks.
  # (Unused, and so not to be warned of, in a build without tests.)
  CONSUMER_NO_GTEST=$(mktemp -d "$PWD/build/no-gtest.XXXXXX")
  CONSUMER_HIDE_GTEST=(--no-warn-unused-cli -DRUNHELD_GTEST_SOURCE="$CONSUMER_NO_GTEST"
                       -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
  CONSUMER_SUBDIRECTORY=build/readme-subdirectory
  consumers_names
  consumers_library_alone
  consumers_readme_program
  consumers_runner
  consumers_runner_subdirectory
  consumers_subdirectory
  consumers_own_export
  consumers_fetchcontent
  consumers_toolchains
  consumers_missing_component
  rm -rf "$CONSUMER_SUBDIRECTORY" "$CONSUMER_SNIPPETS" "$CONSUMER_NO_GTEST"
}

stage_release() {
  ./scripts/package >/dev/null
  scripts/tools/check-release.sh build/package
}
