# How a library of ours goes into the installed package. Each has one name: target
# runheld_<name> (a name no project that takes our sources has a reason to use),
# Runheld::<name> in the package and in a build that takes our sources, and
# librunheld_<name>.a; its public header sets go below include/Runheld, so that users
# include "launchers/modRunholdSimple.h" as we do.
include(GNUInstallDirs)
set(RUNHELD_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/Runheld)
# The standard a program needs for our installed headers (we build with a newer one);
# runheld_host asks it of every user, and the header check compiles with it.
set(RUNHELD_PUBLIC_CXX_STANDARD 17)
# Every rule of the package is in the component Runheld. A project that takes our
# sources without RUNHELD_INSTALL keeps the rules, out of its install: a library of its
# own that links ours can still install its export, which then refers to Runheld::<name>
# (cmake/RunheldPackage.cmake stops that install if our package is not part of it).
if(RUNHELD_INSTALL)
  set(RUNHELD_INSTALL_COMPONENT COMPONENT Runheld)
else()
  set(RUNHELD_INSTALL_COMPONENT COMPONENT Runheld EXCLUDE_FROM_ALL)
endif()

# A program that takes our sources (add_subdirectory, FetchContent) includes our public
# headers from here, a folder of links to them alone, as the package's users include
# them from include/Runheld: never the source root, where every other header of ours is.
set(RUNHELD_PUBLIC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/public/include)
# Made anew by each configure, so that a header no longer public leaves no link behind.
file(REMOVE_RECURSE ${RUNHELD_PUBLIC_INCLUDE_DIR})

# runheld_header_set(<target> <header set> <paths variable> <names variable>): the
# set's headers, as absolute paths and as the names they are included by.
function(runheld_header_set target headerSet pathsVariable namesVariable)
  if(headerSet STREQUAL "HEADERS")
    set(suffix "")
  else()
    set(suffix "_${headerSet}")
  endif()
  get_target_property(sourceDir ${target} SOURCE_DIR)
  get_target_property(headers ${target} HEADER_SET${suffix})
  get_target_property(baseDirs ${target} HEADER_DIRS${suffix})
  set(paths)
  set(names)
  foreach(header IN LISTS headers)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${sourceDir} NORMALIZE)
    foreach(baseDir IN LISTS baseDirs)
      cmake_path(IS_PREFIX baseDir ${header} NORMALIZE isBelow)
      if(isBelow)
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${baseDir} OUTPUT_VARIABLE name)
      endif()
    endforeach()
    list(APPEND paths ${header})
    list(APPEND names ${name})
  endforeach()
  set(${pathsVariable} ${paths} PARENT_SCOPE)
  set(${namesVariable} ${names} PARENT_SCOPE)
endfunction()

function(runheld_install_library target)
  string(REGEX REPLACE "^runheld_" "" exportName ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${exportName})
  # The package's names in a build that takes our sources (add_subdirectory,
  # FetchContent), so that a program links the same targets either way.
  add_library(Runheld::${exportName} ALIAS ${target})
  get_target_property(headerSets ${target} INTERFACE_HEADER_SETS)
  set(fileSetRules)
  foreach(headerSet IN LISTS headerSets)
    list(APPEND fileSetRules FILE_SET ${headerSet} DESTINATION ${RUNHELD_INSTALL_INCLUDEDIR}
         ${RUNHELD_INSTALL_COMPONENT})
    # Links, not copies: an edited header needs no new configure.
    runheld_header_set(${target} ${headerSet} paths names)
    foreach(path name IN ZIP_LISTS paths names)
      cmake_path(GET name PARENT_PATH folder)
      file(MAKE_DIRECTORY ${RUNHELD_PUBLIC_INCLUDE_DIR}/${folder})
      file(CREATE_LINK ${path} ${RUNHELD_PUBLIC_INCLUDE_DIR}/${name} SYMBOLIC COPY_ON_ERROR)
    endforeach()
  endforeach()
  # A header set puts its base folders on the include path of every target that links
  # it in the build tree; the folder of links takes their place.
  get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
  set(publicIncludes)
  foreach(include IN LISTS includes)
    if(include MATCHES "^\\$<BUILD_INTERFACE:(.*)>$")
      set(include "$<BUILD_INTERFACE:${RUNHELD_PUBLIC_INCLUDE_DIR}>")
    endif()
    list(APPEND publicIncludes "${include}")
  endforeach()
  list(REMOVE_DUPLICATES publicIncludes)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${publicIncludes}")
  install(TARGETS ${target} EXPORT RunheldTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} ${RUNHELD_INSTALL_COMPONENT}
    ${fileSetRules}
    # Also for users whose CMake predates header sets.
    INCLUDES DESTINATION ${RUNHELD_INSTALL_INCLUDEDIR})
  # The header check compiles every installed header on its own.
  set_property(GLOBAL APPEND PROPERTY RUNHELD_INSTALLED_LIBRARIES ${target})
endfunction()
