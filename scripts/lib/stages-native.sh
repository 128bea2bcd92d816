# The stages that build and run on Linux: the layout check, the unit tests on the fake
# host (g++, and clang under the sanitizers) and the fuzzer. Source it.

stage_format() {
  scripts/tools/format-check.sh
}

# native_preset <preset>: configures, builds and runs the unit tests of that preset.
native_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$STAGE_JOBS"
  ctest --preset "$1" -j "$STAGE_JOBS" "${STAGE_CTEST_ARGS[@]}"
}

stage_native() { native_preset native; }

stage_asan() { native_preset native-asan; }

stage_fuzz() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$STAGE_JOBS"
  scripts/tools/fuzz-run.sh 60
}
