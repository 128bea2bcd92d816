# GoogleTest for the tests. A native build takes the installed package (Debian's
# libgtest-dev: built once, shared by every native preset). A cross build needs it
# built with the target compiler, from Debian's source package; without either, the
# installed package is the last try.
set(RUNHELD_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest CONFIG QUIET)
endif()
if(NOT TARGET GTest::gtest_main AND EXISTS ${RUNHELD_GTEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${RUNHELD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  if(NOT TARGET GTest::gtest_main)
    find_package(GTest REQUIRED)
  endif()
  if(NOT TARGET gtest_main)
    add_library(gtest_main ALIAS GTest::gtest_main)
  endif()
endif()
include(GoogleTest)
# List the tests when ctest runs, not at build time: cross-built tests need the Wine
# prefix and display that only scripts/test sets up.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# runheld_precompile_test_headers(<target> <header>...): headers that every source of
# a test program includes, compiled once for the program instead of once per source
# (GoogleTest's and windows.h are most of what a Windows test source costs).
function(runheld_precompile_test_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()
