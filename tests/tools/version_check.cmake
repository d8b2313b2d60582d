# The version in CMakeLists.txt is the one source: the newest entry of the
# Debian changelog and the newest release of the metainfo must name it too.
#   cmake -DSOURCE_DIR=... -DVERSION=... -P version_check.cmake
file(STRINGS "${SOURCE_DIR}/debian/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^kolvane \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog does not start with an entry: ${top}")
endif()
set(changelog "${CMAKE_MATCH_1}")
file(READ "${SOURCE_DIR}/resources/io.kolvane.Kolvane.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
  message(FATAL_ERROR "the metainfo names no release")
endif()
set(release "${CMAKE_MATCH_1}")
if(NOT changelog STREQUAL VERSION OR NOT release STREQUAL VERSION)
  message(FATAL_ERROR "project ${VERSION}, debian/changelog ${changelog}, metainfo ${release}")
endif()
