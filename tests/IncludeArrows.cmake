# SPDX-License-Identifier: MIT
# Fails when a source includes a header of a room it may not use: the arrows
# run only downwards (see ARCHITECTURE.md). The build fences most wrong
# includes already; this also catches one that a room's own link list would
# let through, and it names the line.
#
#   cmake -DSOURCE_DIR=<repository> -P IncludeArrows.cmake

cmake_minimum_required(VERSION 3.25)

set(uses_platform platform)
set(uses_imaging imaging platform)
set(uses_document document imaging platform)
set(uses_database database document imaging platform)
set(uses_ui ui document imaging platform)
set(uses_app app ui database document imaging platform)
set(uses_cli cli database document imaging platform)
set(rooms platform imaging document database ui app cli)

set(wrong "")
foreach(room IN LISTS rooms)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${room}/*.h ${SOURCE_DIR}/${room}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" used "${line}")
      if(used IN_LIST rooms AND NOT used IN_LIST uses_${room})
        file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
        string(APPEND wrong "  ${where}: ${line} (${room} may use: ${uses_${room}})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  message(FATAL_ERROR "Includes that run against the arrows:\n${wrong}")
endif()
message(STATUS "Every include follows the arrows")
