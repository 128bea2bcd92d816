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

# runheld_test_code(<target>): a test program's own sources (and GoogleTest) compiled
# without optimisation even in a Release build: they only drive and check what they
# link, which keeps the build's optimisation, and optimising them is most of what the
# Windows builds spend compiling.
function(runheld_test_code target)
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  endif()
endfunction()
if(TARGET gtest AND NOT TARGET GTest::gtest)
  runheld_test_code(gtest)
  runheld_test_code(gtest_main)
endif()
