# Runs a generator of committed files in a scratch folder and checks that it
# still makes exactly the committed bytes.
#   cmake -DGENERATOR=tool -DSCRATCH=folder -DARGUMENT="its;arguments"
#         [-DEMULATOR=what runs the tool when it is built for another system]
#         -DPAIRS="made=committed;..." -P generated_check.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND ${EMULATOR} "${GENERATOR}" ${ARGUMENT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${result}")
endif()
foreach(pair IN LISTS PAIRS)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 made)
  list(GET pair 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${made}" "${committed}"
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${made} differs from the committed ${committed}")
  endif()
endforeach()
