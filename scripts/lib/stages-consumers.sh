# The stages that take the units as another program would: the examples built against
# fresh installs, the README's own snippets, the library without its tests and as
# another project's subdirectory, and the release files. Source it after
# stages-wine.sh.

# The programs' helpers (install_fresh, check_runtime, run_program, run_examples) are
# scripts/lib/examples.sh's; they run Wine where wine_enter pointed it.
source scripts/lib/examples.sh

stage_example() {
  local preset prefix
  for preset in mingw-i686 mingw-x86_64; do
    wine_enter "$preset"
    prefix=$(install_fresh "$preset")
    run_examples "$preset" "$prefix"
    rm -rf "$prefix"
  done
}

# targets_matching <build folder> <regex>: its targets (and folders) that match.
targets_matching() {
  cmake --build "$1" --target help | grep -v '^/' | grep -E "$2" || true
}

# fill_in <file>: the README's placeholders made this run's paths.
fill_in() {
  local text
  text=$(<"$1")
  text=${text//\/path\/to\/runheld-source/$PWD}
  text=${text//\/path\/to\/runheld/$CONSUMER_README_PREFIX}
  printf '%s\n' "$text" >"$1"
}

CONSUMER_TEST_TARGETS='^(gtest|gtest_main|runhold_bench|runhold_child|desktop_keeper|win32_test_support|wine_[a-z_]+|runheld_e2e|host_fake|checked_calls|public_headers_alone)(\.exe)?: |(^|/)(tests|bench|googletest)/'
CONSUMER_PROGRAM_TARGETS='^(Runheld|runheld_frmtest|runheld_forms|runheld_shell)(\.exe)?: |(^|/)(app|forms)/'

stage_consumers() {
  wine_enter mingw-i686
  local snippets=build/readme-snippets
  rm -rf "$snippets"
  python3 scripts/lib/readme_snippets.py README.md "$snippets" \
    install-library.sh CMakeLists.txt build-program.sh CMakeLists-subdirectory.txt Main.cpp >/dev/null

  echo "-- the library alone, as the README builds it: tests off, GoogleTest out of reach"
  CONSUMER_README_PREFIX=$(mktemp -d "$PWD/build/readme-prefix.XXXXXX")
  local noGTest
  noGTest=$(mktemp -d "$PWD/build/no-gtest.XXXXXX")
  # Neither Debian's sources nor an installed package: without the tests, nothing looks.
  local hideGTest=(-DRUNHELD_GTEST_SOURCE="$noGTest" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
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
  rm -rf "$consumer" "$CONSUMER_README_PREFIX"

  echo "-- the README's program taking these sources through add_subdirectory, run under Wine"
  fill_in "$snippets/CMakeLists-subdirectory.txt"
  consumer=build/readme-subdirectory
  rm -rf "$consumer"
  mkdir -p "$consumer"
  cp "$snippets/CMakeLists-subdirectory.txt" "$consumer/CMakeLists.txt"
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
  rm -rf "$consumer" "$snippets" "$noGTest"
}

stage_release() {
  ./scripts/package >/dev/null
  scripts/lib/check-release.sh build/package
}
