# Cross-compiles Tirrel for 64-bit Windows with mingw-w64; the programs run here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TIRREL_MINGW_PREFIX x86_64-w64-mingw32)
# The "posix" thread model: GoogleTest needs std::mutex, which GCC 12's "win32" model lacks.
set(CMAKE_C_COMPILER ${TIRREL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TIRREL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TIRREL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TIRREL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC's runtime and winpthread are linked in, so the programs import only system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Programs built here run under wine64 through this wrapper (gtest_discover_tests and ctest
# use it); it keeps a private Wine prefix with the null display driver.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
