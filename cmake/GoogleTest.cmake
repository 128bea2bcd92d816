# GoogleTest from Debian's source package when present (cross builds need it built
# with the target compiler), otherwise an installed package.
set(RUNHELD_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(EXISTS ${RUNHELD_GTEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${RUNHELD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
  if(NOT TARGET gtest_main)
    add_library(gtest_main ALIAS GTest::gtest_main)
  endif()
endif()
include(GoogleTest)
# List the tests when ctest runs, not at build time: cross-built tests need the Wine
# prefix and display that only scripts/test sets up.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
