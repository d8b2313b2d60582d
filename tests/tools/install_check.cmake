# Installs the build into a fresh prefix and checks what a Linux desktop needs,
# in Debian's layout for games: the game, its manual page, its menu entry, its
# software-centre description and its icon at every size of the icon theme,
# each accepted by the freedesktop validators, and nothing else.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(id io.kolvane.Kolvane)
set(icon_sizes 16 32 48 64 128 256)
set(expected games/kolvane share/man/man6/kolvane.6 share/applications/${id}.desktop
             share/metainfo/${id}.metainfo.xml)
foreach(size IN LISTS icon_sizes)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
# Exactly these files: anything more would be left behind or clash with
# another package.
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# The menu entry starts the installed program and names the installed icon.
set(desktop "${PREFIX}/share/applications/${id}.desktop")
file(STRINGS "${desktop}" exec REGEX "^Exec=")
file(STRINGS "${desktop}" icon_name REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=kolvane" OR NOT icon_name STREQUAL "Icon=${id}")
  message(FATAL_ERROR "desktop entry: '${exec}' '${icon_name}'")
endif()
# Each icon is a PNG of the size its folder says.
foreach(size IN LISTS icon_sizes)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${id}.png")
  file(READ "${icon}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452" OR NOT width EQUAL size
     OR NOT height EQUAL size)
    message(FATAL_ERROR "${icon} is not a ${size} x ${size} PNG: ${header}")
  endif()
endforeach()
# The manual page names the version it documents.
file(STRINGS "${PREFIX}/share/man/man6/kolvane.6" title REGEX "^\\.TH ")
if(NOT title MATCHES "^\\.TH KOLVANE 6 [0-9-]+ \"Kolvane ${VERSION}\" \"Games\"$")
  message(FATAL_ERROR "manual page title: ${title}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
set(metainfo "${PREFIX}/share/metainfo/${id}.metainfo.xml")
foreach(check "${DESKTOP_FILE_VALIDATE};${desktop}" "${APPSTREAMCLI};validate;--no-net;${metainfo}")
  execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${check} failed (${result}):\n${out}")
  endif()
endforeach()
message(STATUS "installed and valid: ${installed}")
