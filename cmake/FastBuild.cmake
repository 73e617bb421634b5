# Faster builds with two Debian tools, used whenever they are installed (scripts/setup.sh installs
# both, so CI has them):
#   ccache in front of the compilers: a fresh build folder, a branch switch or a touched header
#     whose change undoes itself compile from the cache instead of from scratch;
#   the LLVM linker (lld): links the game, the test programs and the benchmarks several times
#     faster than the default linker, which matters most for the large debug-info builds.
# Either can be turned off (-DRINGFIRE_CCACHE=OFF, -DRINGFIRE_LLD=OFF); a compiler launcher given
# on the command line is kept as it is.
option(RINGFIRE_CCACHE "Compile through ccache when it is installed" ON)
option(RINGFIRE_LLD "Link with lld when the compiler can use it" ON)

set(ringfire_build_tools "")

if(RINGFIRE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT CMAKE_C_COMPILER_LAUNCHER)
  find_program(RINGFIRE_CCACHE_PROGRAM ccache)
  if(RINGFIRE_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${RINGFIRE_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${RINGFIRE_CCACHE_PROGRAM})
  endif()
endif()
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND ringfire_build_tools "launcher ${CMAKE_CXX_COMPILER_LAUNCHER}")
endif()

if(RINGFIRE_LLD)
  # Checked by linking a test program, so a compiler that cannot find lld keeps its own linker.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" RINGFIRE_LINKER_LLD_WORKS)
  if(RINGFIRE_LINKER_LLD_WORKS)
    add_link_options(-fuse-ld=lld)
    list(APPEND ringfire_build_tools "linker lld")
  endif()
endif()

if(ringfire_build_tools)
  list(JOIN ringfire_build_tools ", " ringfire_build_tools)
  message(STATUS "Build tools: ${ringfire_build_tools}")
endif()
