# The stages that take the units as another program would: the example built against
# fresh installs, the README's own snippets, the library without its tests and as
# another project's subdirectory, and the release files. Source it after
# stages-wine.sh.

# run_program <preset> <program> [<child ms>]: runs a program built for that preset on
# desktop 0 of its architecture, with the tests' child program as its command line.
# The child runs 1.5 s, so that every wait has to pump; a failure box would wait for a
# click forever, hence the time limit.
run_program() {
  wine_enter "$1"
  timeout 60 wine "$2" "$(winepath -w "build/$1/tests/bin/runhold_child.exe")" "${3:-1500}"
}

# install_fresh <preset>: the build's package in a new prefix under build/, whose path
# it prints. A header or target that the install leaves out fails the builds against it,
# as it would for any program that takes the units.
install_fresh() {
  local prefix
  prefix=$(mktemp -d "$PWD/build/install-$1.XXXXXX")
  cmake --install "build/$1" --prefix "$prefix" >/dev/null
  echo "$prefix"
}

# check_runtime <exe> static|shared: which C++ run time the program imports.
check_runtime() {
  local imports
  imports=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p')
  if grep -qiE 'libstdc\+\+|libgcc_s|libwinpthread' <<<"$imports"; then
    [ "$2" = shared ] || fail "$1 needs the C++ run time's DLLs: $(tr '\n' ' ' <<<"$imports")"
  else
    [ "$2" = static ] || fail "$1 imports no C++ run time DLL: $(tr '\n' ' ' <<<"$imports")"
  fi
}

# run_example <preset>: examples/responsive-wait built against a fresh install of that
# preset in a fresh build folder (statically linked by the package's own link option);
# it checks itself and exits 0 only when all went as a program that takes the units
# expects.
run_example() {
  windows_build "$1"
  local prefix
  prefix=$(install_fresh "$1")
  rm -rf "build/example-$1"
  cmake -S examples/responsive-wait -B "build/example-$1" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$1.cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "build/example-$1"
  check_runtime "build/example-$1/responsive_wait.exe" static
  run_program "$1" "build/example-$1/responsive_wait.exe"
  rm -rf "$prefix"
}

stage_example() {
  run_example mingw-i686
  run_example mingw-x86_64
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

CONSUMER_TEST_TARGETS='^(gtest|gtest_main|runhold_bench|runhold_child|desktop_keeper|process_probe|win32_test_support|wine_[a-z_]+|runheld_e2e|host_fake|checked_calls|public_headers_alone)(\.exe)?: |(^|/)(tests|bench|googletest)/'
CONSUMER_PROGRAM_TARGETS='^(Runheld|runheld_form|runheld_forms|runheld_shell)(\.exe)?: |(^|/)app/'

stage_consumers() {
  windows_build mingw-i686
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
