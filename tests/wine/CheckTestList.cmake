# Run by ctest (cmake -DINPUT=<file> -P CheckTestList.cmake): the tests that a suite's
# program lists for itself against the ctest tests that CMake found in its sources.
# INPUT sets `program`, `emulator` (may be empty) and `registered` (the ctest names:
# Suite.Test, or a pattern with * for parameterised and typed tests).
include(${INPUT})

execute_process(COMMAND ${emulator} ${program} --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${program} --gtest_list_tests failed (${status}):\n${listing}")
endif()

# "Suite." lines (a typed suite adds "  # TypeParam = ..."), then "  Test" lines (a
# parameterised one adds "  # GetParam() = ...").
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(listed)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.(  #.*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)")
    # ctest runs a disabled test under its name without the prefix.
    string(REGEX REPLACE "(^|\\.|/)DISABLED_" "\\1" name "${suite}.${CMAKE_MATCH_1}")
    list(APPEND listed "${name}")
  endif()
endforeach()
if(NOT listed)
  message(FATAL_ERROR "${program} lists no tests:\n${listing}")
endif()

set(patterns)
foreach(name IN LISTS registered)
  string(REPLACE "." "\\." pattern "${name}")
  string(REPLACE "*" ".*" pattern "${pattern}")
  list(APPEND patterns "^${pattern}$")
endforeach()

set(problems)
set(unrun ${listed})
if(patterns)
  string(JOIN "|" anyPattern ${patterns})
  list(FILTER unrun EXCLUDE REGEX "${anyPattern}")
endif()
foreach(name IN LISTS unrun)
  string(APPEND problems "\n  ${name}: in the program, but no ctest test runs it")
endforeach()
foreach(name pattern IN ZIP_LISTS registered patterns)
  set(matching ${listed})
  list(FILTER matching INCLUDE REGEX "${pattern}")
  if(NOT matching)
    string(APPEND problems "\n  ${name}: a ctest test, but the program has no such test")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "The ctest tests of ${program} differ from its own list:${problems}")
endif()
list(LENGTH listed count)
message(STATUS "${count} tests, each run by a ctest test")
