# How a library of ours goes into the installed package: under its export name in the
# Runheld:: namespace, as librunheld_<name>.a (plain names such as libhost_core.a
# would clash in a shared prefix), with its public header sets below
# include/Runheld, so that users include "launchers/modRunholdSimple.h" as we do.
include(GNUInstallDirs)
set(RUNHELD_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/Runheld)
# The standard a program needs for our installed headers (we build with a newer one);
# host_core asks it of every user, and the header check compiles with it.
set(RUNHELD_PUBLIC_CXX_STANDARD 17)

function(runheld_install_library target exportName)
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${exportName}
    OUTPUT_NAME runheld_${exportName})
  # The package's names in a build that takes our sources (add_subdirectory,
  # FetchContent), so that a program links the same targets either way.
  add_library(Runheld::${exportName} ALIAS ${target})
  if(RUNHELD_INSTALL)
    get_target_property(headerSets ${target} INTERFACE_HEADER_SETS)
    set(fileSetRules)
    foreach(headerSet IN LISTS headerSets)
      list(APPEND fileSetRules FILE_SET ${headerSet} DESTINATION ${RUNHELD_INSTALL_INCLUDEDIR})
    endforeach()
    install(TARGETS ${target} EXPORT RunheldTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      ${fileSetRules}
      # Also for users whose CMake predates header sets.
      INCLUDES DESTINATION ${RUNHELD_INSTALL_INCLUDEDIR})
  endif()
  # The header check compiles every installed header on its own.
  set_property(GLOBAL APPEND PROPERTY RUNHELD_INSTALLED_LIBRARIES ${target})
endfunction()
