# The example programs, each built against a fresh install of the package (from the
# copy of its sources that the install carries, so what ships is what builds) and run
# under Wine with its behaviour checked. Source it after scripts/lib/rig.sh, with the
# Wine prefix of the build's architecture in use; each function returns non-zero, with
# the reason on standard error, when something is not as a program that takes the
# units expects (with or without set -e in the caller).
#   run_examples mingw-i686 "$(install_fresh mingw-i686)"

examples_failed() {
  echo "FAILED: $*" >&2
  return 1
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
    [ "$2" = shared ] || examples_failed "$1 needs the C++ run time's DLLs: $(tr '\n' ' ' <<<"$imports")"
  else
    [ "$2" = static ] || examples_failed "$1 imports no C++ run time DLL: $(tr '\n' ' ' <<<"$imports")"
  fi
}

# run_program <preset> <program> [<child argument>...]: runs a program built for that
# preset with the tests' child program as its command line, by default one that runs
# 1.5 s, so that every wait has to pump. A failure box would wait for a click forever,
# hence the time limit.
run_program() {
  local preset=$1 program=$2
  shift 2
  [ $# -gt 0 ] || set -- 1500
  timeout 60 wine "$program" "$(winepath -w "build/$preset/tests/bin/runheld_child.exe")" "$@"
}

# build_example <preset> <prefix> <name>: the installed copy of examples/<name> built in
# a fresh folder with that preset's toolchain, or the toolchain file that
# EXAMPLE_TOOLCHAIN names (statically linked by the package's own link option); prints
# the folder.
build_example() {
  local preset=$1 prefix=$2 name=$3 toolchain=${EXAMPLE_TOOLCHAIN:-$PWD/cmake/$1.cmake}
  local dir="build/example-$3-$(basename "$toolchain" .cmake)"
  rm -rf "$dir"
  cmake -S "$prefix/share/doc/Runheld/examples/$name" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null \
    && cmake --build "$dir" >&2 || examples_failed "$name did not build (${dir#build/example-})" || return 1
  echo "$dir"
}

# examples/responsive-wait checks itself and exits 0 only when all went as expected.
run_responsive_wait() {
  local dir
  dir=$(build_example "$1" "$2" responsive-wait) || return 1
  check_runtime "$dir/responsive_wait.exe" static || return 1
  run_program "$1" "$dir/responsive_wait.exe" || examples_failed "responsive-wait ($1)"
}

# examples/dialog-wait checks itself the same way; its checks need a wait of two seconds.
run_dialog_wait() {
  local dir
  dir=$(build_example "$1" "$2" dialog-wait) || return 1
  check_runtime "$dir/dialog_wait.exe" static || return 1
  run_program "$1" "$dir/dialog_wait.exe" 2500 || examples_failed "dialog-wait ($1)"
}

# expect_console <what> <exe> <preset> <exit code> <standard output> <standard error>
# [<child argument>...]: one run of examples/console-wait, its exit code and both
# streams compared whole (line ends as LF).
expect_console() {
  local what=$1 exe=$2 preset=$3 code=$4 out=$5 err=$6 rc=0
  shift 6
  local outFile errFile gotOut gotErr
  outFile=$(mktemp) errFile=$(mktemp)
  "$@" >"$outFile" 2>"$errFile" || rc=$?
  gotOut=$(tr -d '\r' <"$outFile") gotErr=$(tr -d '\r' <"$errFile")
  rm -f "$outFile" "$errFile"
  [ "$rc" = "$code" ] || examples_failed "console-wait ($preset), $what: exit code $rc, not $code" \
    || return 1
  [ "$gotOut" = "$out" ] || examples_failed "console-wait ($preset), $what: printed \"$gotOut\"" \
    || return 1
  [ "$gotErr" = "$err" ] || examples_failed "console-wait ($preset), $what: reported \"$gotErr\""
}

# examples/console-wait: the program's exit code on standard output, a failure's text on
# standard error with a non-zero exit (where a box would have blocked the run), and the
# enhanced unit's refusal for want of a window.
run_console_wait() {
  local preset=$1 dir exe
  dir=$(build_example "$1" "$2" console-wait) || return 1
  exe="$dir/console_wait.exe"
  check_runtime "$exe" static || return 1
  expect_console "a program ending with 3 after 1.2 s" "$exe" "$preset" 0 \
    "The program ended with exit code 3." "" run_program "$preset" "$exe" exit 3 1200 || return 1
  expect_console "a program ending at once with 4294967294" "$exe" "$preset" 0 \
    "The program ended with exit code 4294967294." "" \
    run_program "$preset" "$exe" exit 4294967294 || return 1
  # The launch settings in use: the arguments as a list, another working folder, a hidden
  # window, the whole tree.
  expect_console "a program and its arguments, hidden, in another folder, with its tree" \
    "$exe" "$preset" 0 "The program ended with exit code 5." "" \
    timeout 60 wine "$exe" --in 'C:\windows' --hidden --tree \
    --args "$(winepath -w "build/$preset/tests/bin/runheld_child.exe")" exit 5 300 || return 1
  expect_console "a program that is not there" "$exe" "$preset" 1 "" \
    "console_wait: An error occurred with the Shell command: 
\"Z:\\runheld\\missing\\program.exe\"
Error: 53
File not found" timeout 60 wine "$exe" 'Z:\runheld\missing\program.exe' || return 1
  expect_console "the enhanced unit without a window" "$exe" "$preset" 1 "" \
    "RunholdEnhanced error 3: The Message HWnd is 0 and the Message Control is Nothing. One of these must be set to receive messages." \
    timeout 60 wine "$exe" --enhanced "$(winepath -w "build/$preset/tests/bin/runheld_child.exe")" 0
}

# run_examples <preset> <prefix>: every example against that install.
# run_self_checking <preset> <prefix> <example> <program>: an example that checks itself
# (run-window: runheld::Run's results while its window ticks; start-window:
# runheld::Start's callbacks through its window's loop), given the child.
run_self_checking() {
  local dir
  dir=$(build_example "$1" "$2" "$3") || return 1
  check_runtime "$dir/$4" static || return 1
  timeout 60 wine "$dir/$4" "$(winepath -w "build/$1/tests/bin/runheld_child.exe")" \
    || examples_failed "$3 ($1)"
}

run_examples() {
  run_responsive_wait "$1" "$2" && run_console_wait "$1" "$2" && run_dialog_wait "$1" "$2" &&
    run_self_checking "$1" "$2" run-window run_window.exe &&
    run_self_checking "$1" "$2" start-window start_window.exe
}
