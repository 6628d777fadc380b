# Runs a replay program on one script and compares what it writes with the expected output
# shared by the Linux and the Windows build, so both builds are held to the same bytes.
# Arguments (-D): PROGRAM, SCRIPT, EXPECTED, OUTPUT (a scratch file prefix), and WINE_RUN for
# a Windows program, which then runs under Wine through that wrapper. A script the program
# must refuse has its expected standard error beside it (name.errors) and exits with 2.
foreach(argument PROGRAM SCRIPT EXPECTED OUTPUT)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "compare_replay.cmake needs -D${argument}=...")
    endif()
endforeach()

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
    windows_path(${SCRIPT} script)
    windows_path(${output_file} output)
    windows_path(${error_file} errors)
    execute_process(
        COMMAND ${WINE_RUN} cmd /c "${program} < ${script} > ${output} 2> ${errors}"
        RESULT_VARIABLE exit_code)
else()
    execute_process(COMMAND ${PROGRAM}
        INPUT_FILE ${SCRIPT} OUTPUT_FILE ${output_file} ERROR_FILE ${error_file}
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

set(expected_errors "")
set(expected_exit_code 0)
string(REGEX REPLACE "\\.expected$" ".errors" errors_file "${EXPECTED}")
if(EXISTS ${errors_file})
    file(READ ${errors_file} expected_errors)
    set(expected_exit_code 2)
endif()

set(failures "")
if(NOT exit_code STREQUAL "${expected_exit_code}")
    string(APPEND failures "exit code ${exit_code}, expected ${expected_exit_code}\n")
endif()
if(NOT errors STREQUAL expected_errors)
    string(APPEND failures "standard error differs:\n--- expected:\n${expected_errors}--- written:\n${errors}\n")
endif()
if(NOT output STREQUAL expected)
    string(APPEND failures "standard output differs from ${EXPECTED}\n--- expected:\n${expected}--- written:\n${output}")
endif()
if(failures)
    message(FATAL_ERROR "${SCRIPT}:\n${failures}")
endif()
file(REMOVE ${output_file} ${error_file})
