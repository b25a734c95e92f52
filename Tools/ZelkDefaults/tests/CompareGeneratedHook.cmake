# Fails when the committed hook instance of SOURCE_DIR/FirmwareTestTable.yaml,
# headed by SOURCE_DIR/HeaderComment.txt, is not what the tool generates from
# it now: emit-c --check, as a platform's CI runs it, in SOURCE_DIR (it writes
# nothing, and takes the checkout's CRLF line ends as the generated LF).
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set(NAME BuiltInPlatformDefaultTableLibFirmwareTest)
set(COMMAND emit-c FirmwareTestTable.yaml --hook --header-comment HeaderComment.txt -o ${NAME}.c)
execute_process(
  COMMAND ${TOOL} ${COMMAND} --check
  WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE OUTPUT
  ERROR_VARIABLE OUTPUT
  RESULT_VARIABLE RESULT)
if(NOT RESULT EQUAL 0)
  message(FATAL_ERROR "${OUTPUT}${SOURCE_DIR} is stale: regenerate it with\n"
    "  zelk-defaults ${COMMAND}")
endif()
