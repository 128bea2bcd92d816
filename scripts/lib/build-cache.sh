# Compiles each translation unit once across the run's build folders (the presets, the
# library without tests, the consumer checks) and across runs and clones: ccache behind
# every compiler that CMake configures. Paths under the checkout are hashed relative to
# it and the build folder is left out of the hash (only debug information names it), so
# another clone's identical compile is a hit; precompiled headers are cached too (the
# sources use no __DATE__ or __TIME__). Source it.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros
fi
