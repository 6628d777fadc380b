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
if(NOT TIRREL_HOST_CXX OR NOT TIRREL_XVFB OR NOT TIRREL_XDOTOOL OR NOT EXISTS /usr/lib/wine/wine64
   OR NOT EXISTS /usr/include/X11/Xlib.h OR NOT EXISTS /usr/include/gtest/gtest.h)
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
    ENVIRONMENT "TIRREL_EXE=$<TARGET_FILE:tirrel>;TIRREL_WINE_DESKTOP_DIR=${CMAKE_CURRENT_BINARY_DIR}"
    TIMEOUT 300
    LABELS desktop)
