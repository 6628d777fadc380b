# The Windows desktop program tirrel.exe: the game over the system's own windows, a program of
# the GUI subsystem with the icon group 100 and the five operations in its export table.
# Included from game/CMakeLists.txt in the Windows build only.

# The icon is drawn by a small program of ours, built for and run on the build machine (not
# cross-compiled), so the picture is made afresh by every build and only its source is kept.
find_program(TIRREL_HOST_CXX NAMES c++ g++ REQUIRED)
set(tirrel_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/resources)
add_custom_command(
    OUTPUT ${tirrel_icon_dir}/icon_generator
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tirrel_icon_dir}
    COMMAND ${TIRREL_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -Werror
            ${PROJECT_SOURCE_DIR}/resources/icon_generator.cpp -o ${tirrel_icon_dir}/icon_generator
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/icon_generator.cpp
    COMMENT "Building the icon generator for the build machine")
add_custom_command(
    OUTPUT ${tirrel_icon_dir}/tirrel.ico
    COMMAND ${tirrel_icon_dir}/icon_generator ${tirrel_icon_dir}/tirrel.ico
    DEPENDS ${tirrel_icon_dir}/icon_generator
    COMMENT "Drawing the program's icon")

# The resource script names "tirrel.ico"; windres finds it through the include path.
add_library(tirrel_resources OBJECT ${PROJECT_SOURCE_DIR}/resources/tirrel.rc)
set_source_files_properties(${PROJECT_SOURCE_DIR}/resources/tirrel.rc
    PROPERTIES OBJECT_DEPENDS ${tirrel_icon_dir}/tirrel.ico)
target_include_directories(tirrel_resources PRIVATE ${tirrel_icon_dir})

if(TARGET tirrel_game AND NOT TARGET tirrel)
    add_executable(tirrel WIN32 main.cpp $<TARGET_OBJECTS:tirrel_resources>)
    tirrel_game_program(tirrel)
    target_link_libraries(tirrel PRIVATE tirrel_warnings)
endif()
