# Makes the Windows zips: kolvane-<version>-windows-x64.zip (the program, its
# README.txt for Windows players, the licence, and the licence notices of the
# runtime libraries linked into it) and kolvane-<version>-source.zip (the
# source it was built from: the checkout's files, as they are).
#   cmake -DEXE=kolvane.exe -DVERSION=1.0.0 -DOUTPUT=dist -P cmake/windows-zips.cmake
# The runtime's notices come from Debian's mingw-w64 packages.
cmake_minimum_required(VERSION 3.18)
foreach(required EXE VERSION OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "windows-zips: -D${required}= is needed")
  endif()
endforeach()
get_filename_component(SOURCE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
get_filename_component(OUTPUT ${OUTPUT} ABSOLUTE)
set(MINGW_NOTICES /usr/share/doc/mingw-w64-x86-64-dev/copyright)
set(GCC_NOTICES /usr/share/doc/gcc-mingw-w64-base/copyright)
foreach(file ${EXE} ${MINGW_NOTICES} ${GCC_NOTICES})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "windows-zips: ${file} is missing")
  endif()
endforeach()

# A text file for Windows: CRLF line ends.
function(write_windows_text from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${text}")
endfunction()

function(zip_folder name)
  file(REMOVE ${OUTPUT}/${name}.zip)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${name}.zip --format=zip ${name}
                  WORKING_DIRECTORY ${OUTPUT} RESULT_VARIABLE failed)
  file(REMOVE_RECURSE ${OUTPUT}/${name})
  if(failed)
    message(FATAL_ERROR "windows-zips: ${name}.zip could not be made")
  endif()
endfunction()

set(BINARY kolvane-${VERSION}-windows-x64)
set(SOURCE_ZIP kolvane-${VERSION}-source)
set(stage ${OUTPUT}/${BINARY})
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/licences)
file(COPY_FILE ${EXE} ${stage}/kolvane.exe)
configure_file(${SOURCE}/resources/windows/README.txt.in ${stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
write_windows_text(${SOURCE}/LICENSE ${stage}/LICENSE.txt)
write_windows_text(${MINGW_NOTICES} ${stage}/licences/mingw-w64.txt)
write_windows_text(${GCC_NOTICES} ${stage}/licences/gcc.txt)
zip_folder(${BINARY})

# The checkout's files as they are now (what the program was built from),
# without what the build and the tests leave (.gitignore).
execute_process(COMMAND git -C ${SOURCE} -c core.quotePath=false ls-files --cached --others --exclude-standard
                OUTPUT_VARIABLE files RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "windows-zips: the source zip is made from a git checkout")
endif()
string(REPLACE "\n" ";" files "${files}")
set(stage ${OUTPUT}/${SOURCE_ZIP})
file(REMOVE_RECURSE ${stage})
foreach(file ${files})
  # A file deleted but not yet committed is not in the source.
  if(file AND EXISTS ${SOURCE}/${file} AND NOT IS_DIRECTORY ${SOURCE}/${file})
    get_filename_component(folder ${stage}/${file} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${SOURCE}/${file} ${stage}/${file})
  endif()
endforeach()
zip_folder(${SOURCE_ZIP})
