# The glyphs of every build (included by font/CMakeLists.txt, so that what it makes lands in
# tirrel_font's build folder): a program built for the build machine with its own compiler,
# SDL2_ttf and fontconfig draws, with the rasterising glyph source (ttf_glyph_source.cpp), every
# character the game's and the toolkit's sources hold into glyph_table_data.cpp, which
# tirrel_font compiles with the table's reader (font/table_glyph_source.cpp). The generator
# shares the face table and glyph cache (font/font_face.cpp) with the programs, so the table
# holds exactly what they measure.
# The build needs the font (fonts-dejavu-core) and those libraries; the programs it makes need
# none of them.
find_program(TIRREL_HOST_CXX NAMES c++ g++ REQUIRED)
find_program(TIRREL_HOST_PKG_CONFIG NAMES pkg-config REQUIRED)
execute_process(
  COMMAND env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH -u PKG_CONFIG_SYSROOT_DIR
          ${TIRREL_HOST_PKG_CONFIG} --cflags --libs SDL2_ttf fontconfig
  OUTPUT_VARIABLE tirrel_host_font_flags OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(tirrel_host_font_flags UNIX_COMMAND "${tirrel_host_font_flags}")

set(tirrel_glyph_generator ${CMAKE_CURRENT_BINARY_DIR}/glyph_table_generator)
set(tirrel_glyph_generator_sources
  ${CMAKE_CURRENT_LIST_DIR}/glyph_table_generator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ttf_glyph_source.cpp
  ${PROJECT_SOURCE_DIR}/font/font_face.cpp)
add_custom_command(
  OUTPUT ${tirrel_glyph_generator}
  COMMAND ${TIRREL_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -Werror -I${PROJECT_SOURCE_DIR}
          ${tirrel_glyph_generator_sources} ${tirrel_host_font_flags} -o ${tirrel_glyph_generator}
  DEPENDS ${tirrel_glyph_generator_sources}
          ${PROJECT_SOURCE_DIR}/font/font_face.h ${PROJECT_SOURCE_DIR}/font/glyph_source.h
  COMMENT "Building the glyph table generator for the build machine")

file(GLOB tirrel_texts_with_glyphs CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/game/window/*.cpp ${PROJECT_SOURCE_DIR}/toolkit/*.cpp)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/glyph_table_data.cpp
  COMMAND ${tirrel_glyph_generator} ${CMAKE_CURRENT_BINARY_DIR}/glyph_table_data.cpp
          ${tirrel_texts_with_glyphs}
  DEPENDS ${tirrel_glyph_generator} ${tirrel_texts_with_glyphs}
  COMMENT "Drawing the glyph table")

target_sources(tirrel_font PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/glyph_table_data.cpp)
# The generator is built with the table, so whatever links tirrel_font has it; its tests find it
# here.
set(TIRREL_GLYPH_GENERATOR ${tirrel_glyph_generator} CACHE INTERNAL "the glyph table generator")
set(TIRREL_GLYPH_TABLE_DATA ${CMAKE_CURRENT_BINARY_DIR}/glyph_table_data.cpp
    CACHE INTERNAL "the glyph table drawn by the generator")
