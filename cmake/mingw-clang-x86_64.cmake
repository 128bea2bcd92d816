# Cross build for x86_64 Windows with clang, on the -posix mingw-w64 GCC's run time (see
# mingw-clang-common.cmake): a program built so links the Runheld libraries.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-clang-common.cmake)
