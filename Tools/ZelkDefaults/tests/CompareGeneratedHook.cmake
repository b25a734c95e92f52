# Generates the hook instance of SOURCE_DIR/FirmwareTestTable.yaml, headed by
# SOURCE_DIR/HeaderComment.txt, into WORK_DIR and fails when it differs from
# the committed files.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set(NAME BuiltInPlatformDefaultTableLibFirmwareTest)
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/FirmwareTestTable.yaml ${SOURCE_DIR}/HeaderComment.txt DESTINATION ${WORK_DIR})
set(COMMAND emit-c FirmwareTestTable.yaml --hook --header-comment HeaderComment.txt -o ${NAME}.c)
execute_process(
  COMMAND ${TOOL} ${COMMAND}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE RESULT)
if(NOT RESULT EQUAL 0)
  message(FATAL_ERROR "zelk-defaults emit-c failed with ${RESULT}")
endif()
# A checkout has the committed files with CRLF (.gitattributes); the tool writes LF.
foreach(FILE ${NAME}.c ${NAME}.inf)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files --ignore-eol ${WORK_DIR}/${FILE} ${SOURCE_DIR}/${FILE}
    RESULT_VARIABLE DIFFERENT)
  if(DIFFERENT)
    message(FATAL_ERROR "${SOURCE_DIR}/${FILE} is stale: regenerate it with\n"
      "  zelk-defaults ${COMMAND}")
  endif()
endforeach()
