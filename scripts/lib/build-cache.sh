# Compiles each translation unit once across the run's build folders (the presets, the
# library without tests, the consumer checks): ccache behind every compiler that CMake
# configures, paths under the checkout hashed relative to it, so that another clone's
# or folder's identical compile is a hit too. Source it.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$PWD
fi
