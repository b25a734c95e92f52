# Writes the names file of SOURCE_TABLE (zelk-defaults report --names-file) into
# WORK_DIR and fails when it differs from the committed NAMES, line ends
# aside: the demo asks the firmware for the names of that file.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
get_filename_component(TABLE_DIR ${SOURCE_TABLE} DIRECTORY)
get_filename_component(TABLE_NAME ${SOURCE_TABLE} NAME)
get_filename_component(NAMES_NAME ${NAMES} NAME)
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${TOOL} report ${TABLE_NAME} --sku 0 --names-file ${WORK_DIR}/${NAMES_NAME}
  WORKING_DIRECTORY ${TABLE_DIR}
  OUTPUT_QUIET
  RESULT_VARIABLE RESULT)
if(NOT RESULT EQUAL 0)
  message(FATAL_ERROR "zelk-defaults report failed with ${RESULT}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files --ignore-eol ${WORK_DIR}/${NAMES_NAME} ${NAMES}
  RESULT_VARIABLE DIFFERENT)
if(DIFFERENT)
  message(FATAL_ERROR "${NAMES} is stale: write it again with\n"
    "  zelk-defaults report ${TABLE_NAME} --sku 0 --names-file ${NAMES_NAME}")
endif()
