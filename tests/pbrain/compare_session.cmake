# Runs a brain program on one session of manager commands and compares its answers with the
# expected ones shared by the Linux and the Windows build, so both are held to the same bytes.
# Arguments (-D): PROGRAM, SESSION, EXPECTED, OUTPUT (a scratch file prefix); OPTION, one
# command-line option for the brain; WINE_RUN for a Windows program, run under Wine through
# that wrapper.
foreach(argument PROGRAM SESSION EXPECTED OUTPUT)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "compare_session.cmake needs -D${argument}=...")
    endif()
endforeach()
if(NOT DEFINED OPTION)
    set(OPTION "")
endif()

set(output_file ${OUTPUT}.out)
set(error_file ${OUTPUT}.err)
file(REMOVE ${output_file} ${error_file})

if(DEFINED WINE_RUN)
    # The Wine wrapper gives its program no standard input, so Wine's own command interpreter
    # redirects the streams; Wine's drive Z: is the root of this file system.
    function(windows_path unix_path result)
        string(REPLACE "/" "\\" path "${unix_path}")
        set(${result} "Z:${path}" PARENT_SCOPE)
    endfunction()
    windows_path(${PROGRAM} program)
    windows_path(${SESSION} session)
    windows_path(${output_file} output)
    windows_path(${error_file} errors)
    execute_process(
        COMMAND ${WINE_RUN} cmd /c "${program} ${OPTION} < ${session} > ${output} 2> ${errors}"
        RESULT_VARIABLE exit_code)
else()
    execute_process(COMMAND ${PROGRAM} ${OPTION}
        INPUT_FILE ${SESSION} OUTPUT_FILE ${output_file} ERROR_FILE ${error_file}
        RESULT_VARIABLE exit_code)
endif()

file(READ ${EXPECTED} expected)
set(output "")
if(EXISTS ${output_file})
    file(READ ${output_file} output)
endif()
set(errors "")
if(EXISTS ${error_file})
    file(READ ${error_file} errors)
endif()

set(failures "")
if(NOT exit_code STREQUAL "0")
    string(APPEND failures "exit code ${exit_code}, expected 0\n")
endif()
if(NOT errors STREQUAL "")
    string(APPEND failures "standard error was not empty:\n${errors}\n")
endif()
if(NOT output STREQUAL expected)
    string(APPEND failures "the answers differ from ${EXPECTED}\n--- expected:\n${expected}--- written:\n${output}")
endif()
if(failures)
    message(FATAL_ERROR "${SESSION}:\n${failures}")
endif()
file(REMOVE ${output_file} ${error_file})
