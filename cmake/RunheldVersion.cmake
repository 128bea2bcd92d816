# RunheldVersion.h from the project's version. It lives in the build tree's generated
# include folder, which runheld_host puts on every user's include path (the program's
# resource script included) and installs with the public headers.
set(RUNHELD_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/generated/include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/RunheldVersion.h.in
               ${RUNHELD_GENERATED_INCLUDE_DIR}/RunheldVersion.h @ONLY)
