# SPDX-License-Identifier: MIT
# Run by CPack once the package's files are staged: strips the programs as
# Debian's own tools do, without the compiler's .comment and the .note
# sections the programs do not need.
find_program(STRIP_PROGRAM NAMES strip)
if(NOT STRIP_PROGRAM)
  return()
endif()
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program ${programs})
  execute_process(
    COMMAND ${STRIP_PROGRAM} --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot strip ${program}")
  endif()
endforeach()
