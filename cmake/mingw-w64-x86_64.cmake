# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix thread flavour,
# for std::thread and std::mutex). tools/windows_deps.sh builds SDL2 and libpng with it,
# tools/windows_build.sh the show.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triple}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the mingw tree and the prefixes the build names
# (CMAKE_PREFIX_PATH), never from the host; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The prefixes of the cross-built dependencies are roots of their own, so that their
# libraries are found where they are installed.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SHOW_WINDOWS_DEPS)
if(SHOW_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SHOW_WINDOWS_DEPS})
endif()
