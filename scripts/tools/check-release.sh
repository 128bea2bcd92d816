#!/usr/bin/env bash
# Checks the release files that scripts/package wrote: each zip's checksum and what
# it holds, the program's README for Windows users, and a program without debug data
# that carries the license's copyright.
#   scripts/tools/check-release.sh build/package
set -euo pipefail
out=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/release-zip.sh"
problems=0
problem() { echo "release files: $*" >&2; problems=$((problems + 1)); }

version=$(sed -n 's/^project(Runheld VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
program=Runheld-$version-win32
libraries=(Runheld-$version-lib-i686-w64-mingw32 Runheld-$version-lib-x86_64-w64-mingw32)
sources=Runheld-$version-source

expected=$(printf '%s.zip\n%s.zip.sha256\n' "$program" "$program" "${libraries[0]}" "${libraries[0]}" \
  "${libraries[1]}" "${libraries[1]}" "$sources" "$sources" | LC_ALL=C sort)
[ "$(cd "$out" && ls | LC_ALL=C sort)" = "$expected" ] || problem "not the zips and checksums expected: $(ls "$out")"
(cd "$out" && sha256sum --quiet -c ./*.sha256) || problem "a checksum does not match"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for zip in "$out"/*.zip; do
  unzip -q "$zip" -d "$unpacked"
done

# The program: the exe, a README for its users and the license, nothing else.
[ "$(unzip -Z1 "$out/$program.zip" | LC_ALL=C sort)" = "$(printf '%s\n' "$program/LICENSE" "$program/README.txt" "$program/Runheld.exe")" ] \
  || problem "$program.zip holds: $(unzip -Z1 "$out/$program.zip" | tr '\n' ' ')"
for text in README.txt LICENSE; do
  file=$unpacked/$program/$text
  [ "$(grep -c $'\r$' "$file")" = "$(wc -l <"$file")" ] || problem "$program/$text has lines without CR LF"
done
developerWords=$(grep -E '\./scripts|\.png|cmake' "$unpacked/$program/README.txt" || true)
[ -z "$developerWords" ] || problem "$program/README.txt speaks to developers: $developerWords"
grep -q "Test Runhold To Notepad" "$unpacked/$program/README.txt" || problem "$program/README.txt does not name the form"
exe=$unpacked/$program/Runheld.exe
i686-w64-mingw32-objdump -f "$exe" | grep -q 'file format pei-i386' || problem "Runheld.exe is not a 32-bit program"
sections=$(i686-w64-mingw32-objdump -h "$exe" | awk '$2 ~ /^\.debug/ { print $2 }')
[ -z "$sections" ] || problem "Runheld.exe carries debug data: $(tr '\n' ' ' <<<"$sections")"
copyright=$(grep -m1 '^Copyright ' "$root/LICENSE")
# Version resource strings are UTF-16: a name, then its value.
strings -el "$exe" | grep -A1 -x LegalCopyright | tail -n1 | grep -qxF "$copyright" \
  || problem "Runheld.exe's LegalCopyright is not \"$copyright\""

# Each library: the installed package with its README on top; the license and the
# examples where the package puts its documents.
for name in "${libraries[@]}"; do
  dir=$unpacked/$name
  triple=${name#Runheld-$version-lib-}
  for entry in README.md share/doc/Runheld/LICENSE share/Runheld/mingw-i686.cmake share/Runheld/mingw-x86_64.cmake \
    share/Runheld/mingw-win32-i686.cmake share/Runheld/mingw-win32-x86_64.cmake \
    share/Runheld/mingw-clang-i686.cmake share/Runheld/mingw-clang-x86_64.cmake share/Runheld/mingw-clang-common.cmake \
    share/doc/Runheld/examples/responsive-wait/CMakeLists.txt \
    share/doc/Runheld/examples/dialog-wait/CMakeLists.txt share/doc/Runheld/examples/dialog-wait/DialogWait.rc \
    share/doc/Runheld/examples/console-wait/CMakeLists.txt share/doc/Runheld/examples/run-window/CMakeLists.txt \
    share/doc/Runheld/examples/start-window/CMakeLists.txt \
    lib/cmake/Runheld/RunheldConfig.cmake lib/cmake/Runheld/RunheldConfigVersion.cmake \
    include/Runheld/RunheldVersion.h include/Runheld/launchers/modRunholdSimple.h \
    include/Runheld/launchers/modRunholdEnhanced.h include/Runheld/host/win32/Win32Host.h \
    include/Runheld/run/Run.h include/Runheld/run/RunOptions.h include/Runheld/run/RunResult.h include/Runheld/run/Start.h \
    lib/librunheld_host.a lib/librunheld_simple.a lib/librunheld_enhanced.a lib/librunheld_win32host.a \
    lib/librunheld_run.a; do
    [ -e "$dir/$entry" ] || problem "$name has no $entry"
  done
  # What stays in the tree: programs, the units' state, the forms layer, the fake, what
  # only the Win32 backend itself includes.
  leaked=$(cd "$dir" && find . -type f \( -name '*.exe' -o -name '*ForTesting.h' \
    -o -name '*Private.h' -o -path '*/forms/*' -o -path '*/fake/*' -o -iname '*gtest*' \
    -o -name 'Launched*.h' -o -name UniqueHandle.h -o -name ProcessHandleOwner.h \
    -o -path '*/run/win32/*' -o -path '*/run/System.h' \) | tr '\n' ' ')
  [ -z "$leaked" ] || problem "$name ships what stays in the tree: $leaked"
  licenses=$(cd "$dir" && find . -name LICENSE | tr '\n' ' ')
  [ "$licenses" = "./share/doc/Runheld/LICENSE " ] || problem "$name has the license as: $licenses"
  case $triple in
    i686-*) format=pe-i386 toolchain=mingw-i686.cmake exceptions='DWARF-2' ;;
    x86_64-*) format=pe-x86-64 toolchain=mingw-x86_64.cmake exceptions='SEH' ;;
  esac
  for library in "$dir"/lib/*.a; do
    objdump_formats=$(x86_64-w64-mingw32-objdump -f "$library" 2>/dev/null | sed -n 's/.*file format //p' | sort -u)
    [ "$objdump_formats" = "$format" ] || problem "$name/lib/${library##*/} is $objdump_formats, not $format"
    # What lets a program of the -win32 g++ (no libwinpthread) link them.
    threads=$(x86_64-w64-mingw32-nm -u "$library" | grep -oE '(pthread_[a-z_]+|emutls[a-z_]*)' | sort -u | tr '\n' ' ' || true)
    [ -z "$threads" ] || problem "$name/lib/${library##*/} needs the thread library: $threads"
  done
  readme=$dir/README.md
  for fact in "$triple" "threads: posix" "exceptions: $exceptions" "share/Runheld/" "$toolchain" \
    'find_package(Runheld CONFIG REQUIRED)' 'DCMAKE_TOOLCHAIN_FILE=/path/to/runheld/share/Runheld/'"$toolchain" \
    'int WINAPI WinMain' RUNHELD_SHARED_RUNTIME 'needs only C++17' NoDefaultCurrentDirectoryInExePath \
    "Windows' own setting and untested here" '`-win32` g++' mingw-clang-i686.cmake mingw-clang-x86_64.cmake \
    '(error 2) changes nothing' \
    F_7_AB_1_RunholdSimpleExitCode boxReceiver 'Runheld::run' '"run/Run.h"' 'host::kFalse' share/doc/Runheld/LICENSE \
    share/doc/Runheld/examples/ '`responsive-wait`' '`dialog-wait`' '`console-wait`'; do
    grep -qF -- "$fact" "$readme" || problem "$name/README.md does not say $fact"
  done
  for number in $(seq 0 17); do
    grep -qE "^\| $number \| [^ ]" "$readme" || problem "$name/README.md has no row for error $number"
  done
  if grep -q '@[A-Z_]*@' "$readme"; then problem "$name/README.md has an unfilled placeholder"; fi
  # The zip holds none of our scripts, so it sends nobody to them.
  if grep -q '\./scripts/' "$readme"; then problem "$name/README.md names a script the zip does not hold"; fi
done

# The sources: the tree's files as they are, in a folder of the zip's name, for
# add_subdirectory and FetchContent; the README, which says how, among them.
listed=$(unzip -Z1 "$out/$sources.zip" | grep -v '/$' | sed "s|^$sources/||" | LC_ALL=C sort)
[ "$listed" = "$(cd "$root" && source_files | LC_ALL=C sort)" ] \
  || problem "$sources.zip does not hold the source tree's files: $(diff <(echo "$listed") <(cd "$root" && source_files | LC_ALL=C sort) | head -5 | tr '\n' ' ')"
for entry in CMakeLists.txt LICENSE README.md host/Host.h launchers/modRunholdSimple.h cmake/RunheldInstall.cmake; do
  cmp -s "$root/$entry" "$unpacked/$sources/$entry" || problem "$sources.zip has no $entry as the tree has it"
done
if grep -q '^build/' <<<"$listed"; then problem "$sources.zip holds build files"; fi
grep -qF "URL /path/to/$sources.zip" "$unpacked/$sources/README.md" \
  || problem "$sources/README.md does not say how FetchContent takes $sources.zip"

[ "$problems" -eq 0 ] || exit 1
echo "release files: $(cd "$out" && ls *.zip | tr '\n' ' ')as expected"
