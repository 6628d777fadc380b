# Toolchain file for the browser build with Debian's emscripten package:
#   cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
# It takes Emscripten's own platform file. Emscripten's JavaScript optimiser runs under Node
# and needs the Node modules Debian keeps in /usr/share/nodejs (acorn), which a Node that is
# not Debian's own does not look in: the link runs with NODE_PATH set.
find_program(TIRREL_EMCC emcc REQUIRED)
get_filename_component(tirrel_emcc_real "${TIRREL_EMCC}" REALPATH)
set(tirrel_emscripten_root /usr/share/emscripten)
if(NOT EXISTS ${tirrel_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
  get_filename_component(tirrel_emscripten_root "${tirrel_emcc_real}" DIRECTORY)
endif()
include(${tirrel_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# The smallest code: neither exceptions nor run-time type information are used.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti")
# Release (-O3) is the page's build: its first board comes about a quarter sooner than with
# MinSizeRel (-Oz), for about 5 KB more of gzipped program.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O3 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-O3")
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-Oz")
