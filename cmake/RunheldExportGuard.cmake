# Runs in the install of a project that took our sources without RUNHELD_INSTALL. Its
# export files are written when it generates (under CMakeFiles/Export of the folder
# that installs them); one that names a Runheld:: target would be installed without
# our package, and its users' configure would fail on a target that nobody defines.
file(GLOB_RECURSE runheldExports "${RUNHELD_CONSUMER_BINARY_DIR}/*.cmake")
list(FILTER runheldExports INCLUDE REGEX "/CMakeFiles/Export/")
foreach(runheldExport IN LISTS runheldExports)
  string(FIND "${runheldExport}" "${RUNHELD_OWN_BINARY_DIR}/" runheldOurs)
  if(runheldOurs EQUAL 0)
    continue()
  endif()
  file(STRINGS "${runheldExport}" runheldUses REGEX "Runheld::")
  if(runheldUses)
    get_filename_component(runheldExport "${runheldExport}" NAME)
    message(FATAL_ERROR "${runheldExport} refers to Runheld's targets, but Runheld's package "
      "is not installed with it: configure with -DRUNHELD_INSTALL=ON, and call "
      "find_dependency(Runheld) in your package's config file.")
  endif()
endforeach()
