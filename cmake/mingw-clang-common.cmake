# clang for Windows on the run time of the -posix mingw-w64 GCC (its libstdc++, DWARF-2
# exceptions on i686, SEH on x86_64), so that a program built with it links the
# Runheld libraries, which that GCC built. Included by mingw-clang-<arch>.cmake after
# it has set CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
set(runheldTriple ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${runheldTriple})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${runheldTriple})
set(CMAKE_RC_COMPILER ${runheldTriple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${runheldTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# clang does not find Debian's GCC folder by itself (its name, 12-posix, is not a
# version), so it is named: its libstdc++ headers in place of the host's, its libraries,
# and its crtbegin.o, which on i686 registers the DWARF-2 unwind tables (without it,
# every throw ends the program). lld, since GNU ld warns of every type name that GCC
# and clang lay out differently. That run time keeps its thread-local variables (those
# of std::call_once among them) in GCC's emulated TLS, which clang uses only when asked,
# and needs libwinpthread, which clang links only when asked (-pthread): without them a
# program that links it statically misses std::__once_callable or pthread_once.
execute_process(COMMAND ${runheldTriple}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE runheldLibgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(runheldGccDir "${runheldLibgcc}" DIRECTORY)
set(CMAKE_C_FLAGS_INIT "-femulated-tls")
string(JOIN " " CMAKE_CXX_FLAGS_INIT
  "-femulated-tls"
  "-stdlib++-isystem ${runheldGccDir}/include/c++"
  "-stdlib++-isystem ${runheldGccDir}/include/c++/${runheldTriple}"
  "-stdlib++-isystem ${runheldGccDir}/include/c++/backward")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -pthread -B${runheldGccDir} -L${runheldGccDir}")
endforeach()
