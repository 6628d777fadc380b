# The desktop test of tirrel.exe: a program for the build machine (built with its own compiler,
# like the icon generator) that runs the .exe under Wine on a private Xvfb server, clicks on the
# board and reads screenshots, with the X11 helpers of the Linux desktop tests. Included from
# tests/desktop/CMakeLists.txt in the Windows build.
if(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

find_program(TIRREL_HOST_CXX NAMES c++ g++)
find_program(TIRREL_XVFB Xvfb)
find_program(TIRREL_XDOTOOL xdotool)
# Wine where the wrapper of the Windows programs finds it; the X11 and GoogleTest headers of the
# build machine, not of the cross compiler.
execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --directory
    OUTPUT_VARIABLE wine_directory OUTPUT_STRIP_TRAILING_WHITESPACE)
find_path(TIRREL_HOST_X11_INCLUDE X11/Xlib.h NO_CMAKE_FIND_ROOT_PATH)
find_path(TIRREL_HOST_GTEST_INCLUDE gtest/gtest.h NO_CMAKE_FIND_ROOT_PATH)
if(NOT TIRREL_HOST_CXX OR NOT TIRREL_XVFB OR NOT TIRREL_XDOTOOL OR NOT EXISTS ${wine_directory}/wine64
   OR NOT TIRREL_HOST_X11_INCLUDE OR NOT TIRREL_HOST_GTEST_INCLUDE)
    message(STATUS "tirrel.exe desktop test left out: it needs the build machine's c++, Xvfb, "
                   "xdotool, wine64, and the X11 and GoogleTest headers")
    return()
endif()

set(harness_sources
    ${PROJECT_SOURCE_DIR}/tests/support/x11/desktop_session.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/x11/screen_reading.cpp)
set(test_program ${CMAKE_CURRENT_BINARY_DIR}/wine_desktop_test)
add_custom_command(
    OUTPUT ${test_program}
    COMMAND ${TIRREL_HOST_CXX} -std=c++20 -O1 -g -Wall -Wextra -Werror -pthread -I${PROJECT_SOURCE_DIR}
            ${CMAKE_CURRENT_SOURCE_DIR}/wine_desktop_test.cpp ${harness_sources}
            -o ${test_program} -lgtest_main -lgtest -lX11
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/wine_desktop_test.cpp ${harness_sources}
            ${PROJECT_SOURCE_DIR}/tests/support/x11/desktop_session.h
            ${PROJECT_SOURCE_DIR}/tests/support/x11/screen_reading.h
    COMMENT "Building the tirrel.exe desktop test for the build machine"
    VERBATIM)
add_custom_target(wine_desktop ALL DEPENDS ${test_program})
add_dependencies(wine_desktop tirrel)

# A path, not a target: the program is not run through the emulator. Its Wine prefix (with the
# X11 display driver) and its screenshots live in this directory.
add_test(NAME wine_desktop COMMAND ${test_program})
set_tests_properties(wine_desktop PROPERTIES
    ENVIRONMENT "TIRREL_EXE=$<TARGET_FILE:tirrel>;TIRREL_WINE_DESKTOP_DIR=${CMAKE_CURRENT_BINARY_DIR};TIRREL_WINE_DIR=${wine_directory}"
    TIMEOUT 300
    LABELS desktop
    COST 100)
