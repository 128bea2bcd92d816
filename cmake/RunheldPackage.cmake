# The package that `cmake --install` writes: the libraries and headers that
# runheld_install_library registered, their exported targets, a config file for
# find_package(Runheld CONFIG) and its version file. Relocatable: every path in it is
# relative to the prefix.
include(CMakePackageConfigHelpers)
set(RUNHELD_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Runheld)

install(EXPORT RunheldTargets
  NAMESPACE Runheld::
  DESTINATION ${RUNHELD_INSTALL_CMAKEDIR}
  ${RUNHELD_INSTALL_COMPONENT})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/RunheldConfig.cmake.in
  ${PROJECT_BINARY_DIR}/RunheldConfig.cmake
  INSTALL_DESTINATION ${RUNHELD_INSTALL_CMAKEDIR})
# A new major version may change the units' calls; a 32-bit package is not offered to
# a 64-bit build (the version file compares pointer sizes).
write_basic_package_version_file(${PROJECT_BINARY_DIR}/RunheldConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/RunheldConfig.cmake
  ${PROJECT_BINARY_DIR}/RunheldConfigVersion.cmake
  DESTINATION ${RUNHELD_INSTALL_CMAKEDIR}
  ${RUNHELD_INSTALL_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
  ${RUNHELD_INSTALL_COMPONENT})
# The example programs' sources, each a project of its own that builds against this
# package (find_package(Runheld)) wherever it is unpacked.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  ${RUNHELD_INSTALL_COMPONENT})
# The toolchain files we build with, for a program that cross-builds against this
# package: the same mingw-w64 compilers in the same (posix) thread flavour or in the
# win32 one, and clang on the same GCC's run time.
install(FILES
  ${PROJECT_SOURCE_DIR}/cmake/mingw-i686.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mingw-x86_64.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mingw-win32-i686.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mingw-win32-x86_64.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mingw-clang-i686.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mingw-clang-x86_64.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mingw-clang-common.cmake
  DESTINATION ${CMAKE_INSTALL_DATADIR}/Runheld
  ${RUNHELD_INSTALL_COMPONENT})

# Without RUNHELD_INSTALL, an install of the project that took our sources must not
# ship an export of its own that refers to our targets, whose package its users would
# not find: cmake/RunheldExportGuard.cmake stops it and says what to set.
if(NOT RUNHELD_INSTALL)
  install(CODE "
    set(RUNHELD_CONSUMER_BINARY_DIR [[${CMAKE_BINARY_DIR}]])
    set(RUNHELD_OWN_BINARY_DIR [[${PROJECT_BINARY_DIR}]])
    include([[${CMAKE_CURRENT_LIST_DIR}/RunheldExportGuard.cmake]])")
endif()
