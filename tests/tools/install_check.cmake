# Installs the build into a fresh prefix and checks what a Linux desktop needs:
# the game, its menu entry, its software-centre description and its icon, each
# accepted by the freedesktop validators.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DWITH_GAME=0|1 -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(id io.kolvane.Kolvane)
set(desktop "${PREFIX}/share/applications/${id}.desktop")
set(metainfo "${PREFIX}/share/metainfo/${id}.metainfo.xml")
set(icon "${PREFIX}/share/icons/hicolor/32x32/apps/${id}.png")
set(needed "${desktop}" "${metainfo}" "${icon}")
if(WITH_GAME)
  list(APPEND needed "${PREFIX}/bin/kolvane")
endif()
foreach(f IN LISTS needed)
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The menu entry starts the installed program and names the installed icon.
file(STRINGS "${desktop}" exec REGEX "^Exec=")
file(STRINGS "${desktop}" icon_name REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=kolvane" OR NOT icon_name STREQUAL "Icon=${id}")
  message(FATAL_ERROR "desktop entry: '${exec}' '${icon_name}'")
endif()
# The icon is a 32 x 32 PNG, as its folder says.
file(READ "${icon}" header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000002000000020$")
  message(FATAL_ERROR "icon is not a 32 x 32 PNG: ${header}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
foreach(check "${DESKTOP_FILE_VALIDATE};${desktop}" "${APPSTREAMCLI};validate;--no-net;${metainfo}")
  execute_process(COMMAND ${check} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${check} failed (${result}):\n${out}")
  endif()
endforeach()
message(STATUS "installed and valid: ${needed}")
