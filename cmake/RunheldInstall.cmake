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
  endforeach()
  install(TARGETS ${target} EXPORT RunheldTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} ${RUNHELD_INSTALL_COMPONENT}
    ${fileSetRules}
    # Also for users whose CMake predates header sets.
    INCLUDES DESTINATION ${RUNHELD_INSTALL_INCLUDEDIR})
  # The header check compiles every installed header on its own.
  set_property(GLOBAL APPEND PROPERTY RUNHELD_INSTALLED_LIBRARIES ${target})
endfunction()
