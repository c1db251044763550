# SPDX-License-Identifier: MIT
# Runs a command with a temporary folder of its own and fails when the
# command fails or leaves anything in that folder but the runtime folder
# that Qt makes there for the session when XDG_RUNTIME_DIR is not set.
#
#   cmake -DTEMP_DIR=<folder> -DCOMMAND=<program;arg;...> -P LeavesNothing.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${TEMP_DIR})
file(MAKE_DIRECTORY ${TEMP_DIR})
set(ENV{TMPDIR} ${TEMP_DIR})
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${COMMAND} failed: ${result}")
endif()
file(GLOB left RELATIVE ${TEMP_DIR} ${TEMP_DIR}/*)
list(FILTER left EXCLUDE REGEX "^runtime-")
file(REMOVE_RECURSE ${TEMP_DIR})
if(left)
  message(FATAL_ERROR "Left behind in the temporary folder: ${left}")
endif()
