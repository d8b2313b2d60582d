# The game's command line: --version and --help print on the standard output
# and succeed, an answer that cannot be written fails, and every other
# argument is refused with one line on the standard error and status 2.
#   cmake -DGAME=... -DVERSION=... -P command_line_check.cmake
function(expect arguments status out_pattern err_pattern)
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
  execute_process(COMMAND "${GAME}" ${arguments} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result STREQUAL status OR NOT out MATCHES "${out_pattern}" OR NOT err MATCHES "${err_pattern}")
    message(FATAL_ERROR "kolvane ${arguments}: status ${result}\nstdout: ${out}\nstderr: ${err}")
  endif()
endfunction()

string(REPLACE "." "\\." version "${VERSION}")
set(refusal "^kolvane: unexpected argument '[^'\n]*' \\(try kolvane --help\\)\n$")
expect("--version" 0 "^kolvane ${version}\n$" "^$")
expect("--help" 0 "^Usage: kolvane \\[--version \\| --help\\]\n(.+\n)+$" "^$")
expect("--bogus" 2 "^$" "${refusal}")
expect("-h" 2 "^$" "${refusal}")
expect("--version --help" 2 "^$" "^kolvane: unexpected argument '--help'")
expect("--help extra" 2 "^$" "^kolvane: unexpected argument 'extra'")
expect("--Version" 2 "^$" "${refusal}")
# A full disk: the version could not be printed, so it is no success.
execute_process(COMMAND "${GAME}" --version OUTPUT_FILE /dev/full RESULT_VARIABLE result)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "kolvane --version > /dev/full: status ${result}")
endif()
