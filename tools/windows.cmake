# The Windows replay program tirrel-replay.exe: the game over the system's own windows, played
# from a script through injected input (SendInput, PostMessage), with the same input and output
# as the Linux replay program. Included from tools/CMakeLists.txt in the Windows build only.
if(TARGET tirrel_game AND NOT TARGET tirrel-replay-windows)
    # Input injected as a person's, pixels read back and beeps heard: on Linux the headless
    # display gives these, on Windows the system itself through test_support.h.
    add_library(tirrel_windows_test_support STATIC
        ${PROJECT_SOURCE_DIR}/toolkit/platform/windows/test_support.cpp)
    target_link_libraries(tirrel_windows_test_support PUBLIC user32 gdi32 PRIVATE tirrel_warnings)
    # Programs and tests that play the game through the replay session link the headless
    # display by this name; on Windows it stands for the system's own input and screen.
    add_library(tirrel_display_headless INTERFACE)
    target_link_libraries(tirrel_display_headless INTERFACE tirrel_windows_test_support)

    # The script player, shared by the replay program and the game's tests.
    add_library(tirrel_replay_session STATIC replay_session.cpp)
    target_link_libraries(tirrel_replay_session PUBLIC tirrel_toolkit PRIVATE tirrel_warnings)

    # A console program: the script comes on standard input and the report goes to standard
    # output. The file is tirrel-replay.exe; the target has a name of its own because the
    # Linux replay program's tests start it as a POSIX process.
    add_executable(tirrel-replay-windows replay_main.cpp)
    set_target_properties(tirrel-replay-windows PROPERTIES OUTPUT_NAME tirrel-replay)
    tirrel_game_program(tirrel-replay-windows)
    target_link_libraries(tirrel-replay-windows
        PRIVATE tirrel_replay_session tirrel_display_headless tirrel_warnings)
    # Lines end in a line feed alone, as on Linux, so both programs write the same bytes.
    target_sources(tirrel-replay-windows PRIVATE windows_binary_output.cpp)
endif()
