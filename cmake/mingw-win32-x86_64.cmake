# Cross build for x86_64 Windows with mingw-w64 in its win32 thread flavour (the -win32
# compilers, no libwinpthread), for a program that links the Runheld libraries: they
# were built by the -posix flavour of the same GCC and use no thread of its C++ run
# time, so either flavour links them. This flavour has no std::thread or std::mutex
# for the program's own code.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-x86_64.cmake)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
