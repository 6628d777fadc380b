# Runs a program on one input file (a replay script, a tournament session) and compares what
# it writes with the expected output shared by the Linux and the Windows build, so both builds
# are held to the same bytes.
# Arguments (-D): PROGRAM, INPUT, EXPECTED, OUTPUT (a scratch file prefix); OPTION, one
# command-line option for the program; WINE_RUN for a Windows program, which then runs under
# Wine through that wrapper. Input the program must refuse has its expected standard error
# beside the expected output (name.errors) and exits with 2.
foreach(argument PROGRAM INPUT EXPECTED OUTPUT)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "compare_output.cmake needs -D${argument}=...")
    endif()
endforeach()
if(NOT DEFINED OPTION)
    set(OPTION "")
endif()

set(output_file ${OUTPUT}.out)
set(error_file ${OUTPUT}.err)
file(REMOVE ${output_file} ${error_file})

set(command ${PROGRAM} ${OPTION})
if(DEFINED WINE_RUN)
    set(command ${WINE_RUN} --input ${INPUT} ${command})
endif()
execute_process(COMMAND ${command}
    INPUT_FILE ${INPUT} OUTPUT_FILE ${output_file} ERROR_FILE ${error_file}
    RESULT_VARIABLE exit_code)

file(READ ${EXPECTED} expected)
file(READ ${output_file} output)
file(READ ${error_file} errors)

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
    message(FATAL_ERROR "${INPUT}:\n${failures}")
endif()
file(REMOVE ${output_file} ${error_file})
