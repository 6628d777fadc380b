# Starts a program as its users do with --help, --version, an unknown option and a stray
# argument, and checks what it writes on each stream and its exit code: the GNU manners that
# every program of the project keeps, on Linux and under Wine alike.
# Arguments (-D): PROGRAM; NAME, the name it calls itself; VERSION, the project's version;
# INPUT, a file given as standard input that the program would answer on standard output had
# it read it; OUTPUT, a scratch file prefix; WINE_RUN for a Windows program, which then runs
# under Wine through that wrapper.
foreach(argument PROGRAM NAME VERSION INPUT OUTPUT)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "command_line.cmake needs -D${argument}=...")
    endif()
endforeach()

# A program that opened a window would find no display and say so: none may open one.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

set(failures "")
# Runs the program with `arguments` (a list) into `out`, `errors`, `out_bytes` and
# `error_bytes` (the same in hexadecimal) and `code` of the caller.
function(run_program arguments)
    set(command ${PROGRAM} ${arguments})
    if(DEFINED WINE_RUN)
        set(command ${WINE_RUN} --input ${INPUT} ${command})
    endif()
    file(REMOVE ${OUTPUT}.out ${OUTPUT}.err)
    execute_process(COMMAND ${command}
        INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}.out ERROR_FILE ${OUTPUT}.err
        RESULT_VARIABLE exit_code TIMEOUT 120)
    file(READ ${OUTPUT}.out written)
    file(READ ${OUTPUT}.err written_errors)
    # Read as text, a carriage return before a line feed is lost: the bytes tell.
    file(READ ${OUTPUT}.out written_bytes HEX)
    file(READ ${OUTPUT}.err written_error_bytes HEX)
    file(REMOVE ${OUTPUT}.out ${OUTPUT}.err)
    set(out "${written}" PARENT_SCOPE)
    set(errors "${written_errors}" PARENT_SCOPE)
    set(out_bytes "${written_bytes}" PARENT_SCOPE)
    set(error_bytes "${written_error_bytes}" PARENT_SCOPE)
    set(code "${exit_code}" PARENT_SCOPE)
endfunction()

# Adds to `failures` unless the run of `arguments` ended with `expected_code`, wrote
# `expected_out` and `expected_errors`, and wrote no carriage return.
function(expect arguments expected_code expected_out expected_errors)
    set(found "")
    if(NOT code STREQUAL "${expected_code}")
        string(APPEND found "  exit code ${code}, expected ${expected_code}\n")
    endif()
    if(NOT out STREQUAL "${expected_out}")
        string(APPEND found "  standard output:\n${out}  expected:\n${expected_out}")
    endif()
    if(NOT errors STREQUAL "${expected_errors}")
        string(APPEND found "  standard error:\n${errors}  expected:\n${expected_errors}")
    endif()
    if(out_bytes MATCHES "^(..)*0d" OR error_bytes MATCHES "^(..)*0d")
        string(APPEND found "  a line ends in a carriage return\n")
    endif()
    if(found)
        set(failures "${failures}${NAME} ${arguments}:\n${found}" PARENT_SCOPE)
    endif()
endfunction()

# A refusal names the argument on one line, then gives the usage, on standard error alone.
run_program("--no-such-option")
set(first_line "${NAME}: unknown option '--no-such-option'\n")
string(FIND "${errors}" "${first_line}" at)
set(usage "")
if(at EQUAL 0)
    string(LENGTH "${first_line}" length)
    string(SUBSTRING "${errors}" ${length} -1 usage)
endif()
if(NOT usage MATCHES "^usage: ${NAME}[^\n]*\n")
    string(APPEND failures "${NAME} --no-such-option: no refusal and usage on standard error:\n${errors}\n")
endif()
expect("--no-such-option" 2 "" "${first_line}${usage}")

run_program("stray")
expect("stray" 2 "" "${NAME}: unexpected argument 'stray'\n${usage}")

# --help writes the same usage, and nothing else, to standard output.
run_program("--help")
expect("--help" 0 "${usage}" "")

run_program("--version")
expect("--version" 0 "${NAME} (Tirrel) ${VERSION}\n" "")

if(failures)
    message(FATAL_ERROR "${PROGRAM}:\n${failures}")
endif()
