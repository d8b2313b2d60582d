# The engine tool's two builds answer every line of LINES alike: the native
# one (NATIVE) and the WebAssembly one under node (WEB, a list: node and the
# script). Each answers one line a line and ends with status 0.
foreach(build NATIVE WEB)
  execute_process(COMMAND ${${build}} INPUT_FILE ${LINES}
                  OUTPUT_VARIABLE answers_${build} ERROR_VARIABLE errors_${build}
                  RESULT_VARIABLE status_${build})
  if(NOT status_${build} EQUAL 0)
    message(FATAL_ERROR "${build} ended with ${status_${build}}: ${errors_${build}}")
  endif()
endforeach()
string(REGEX MATCHALL "\n" ends "${answers_NATIVE}")
list(LENGTH ends answer_count)
file(READ ${LINES} text)
string(REGEX MATCHALL "\n" line_ends "${text}")
list(LENGTH line_ends line_end_count)
if(NOT answer_count EQUAL line_end_count)
  message(FATAL_ERROR "${answer_count} answers to ${line_end_count} lines:\n${answers_NATIVE}")
endif()
if(NOT answers_NATIVE STREQUAL answers_WEB)
  message(FATAL_ERROR "the answers differ\nnative:\n${answers_NATIVE}\nweb:\n${answers_WEB}")
endif()
message(STATUS "${answer_count} lines answered alike")
