# zelk_uefi_image(<target> DRIVER|APPLICATION OUTPUT_NAME <name> SOURCES ... LIBRARIES ...)
#
# A PE32+ image for x64 UEFI firmware: a boot-service driver (subsystem 11,
# entered through UefiDriverEntryPoint) or an application (subsystem 10,
# entered through UefiApplicationEntryPoint). Every image is checked right after the
# link (Tests/Firmware/check-image.py): PE32+ for x64, the subsystem asked
# for, a .reloc section, no import table and no static constructors.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

find_package(Python3 3.11 REQUIRED COMPONENTS Interpreter)

set(ZELK_CHECK_IMAGE ${CMAKE_CURRENT_LIST_DIR}/../Tests/Firmware/check-image.py)

function(zelk_uefi_image TARGET KIND)
  cmake_parse_arguments(PARSE_ARGV 2 IMAGE "" "OUTPUT_NAME" "SOURCES;LIBRARIES")
  if(KIND STREQUAL "DRIVER")
    set(SUBSYSTEM efi_boot_service_driver)
    set(SUBSYSTEM_NUMBER 11)
  elseif(KIND STREQUAL "APPLICATION")
    set(SUBSYSTEM efi_application)
    set(SUBSYSTEM_NUMBER 10)
  else()
    message(FATAL_ERROR "zelk_uefi_image: ${KIND} is neither DRIVER nor APPLICATION")
  endif()

  add_executable(${TARGET} ${IMAGE_SOURCES})
  set_target_properties(${TARGET} PROPERTIES OUTPUT_NAME ${IMAGE_OUTPUT_NAME})
  target_compile_options(${TARGET} PRIVATE ${ZELK_FIRMWARE_OPTIONS})
  target_link_options(${TARGET} PRIVATE /subsystem:${SUBSYSTEM})
  if(KIND STREQUAL "APPLICATION")
    list(PREPEND IMAGE_LIBRARIES ZelkUefiApplicationEntryPoint)
  endif()
  target_link_libraries(${TARGET} PRIVATE ${IMAGE_LIBRARIES} ZelkUefiLibs ZelkBaseLibs ZelkTargetLibs)
  add_custom_command(TARGET ${TARGET} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${ZELK_CHECK_IMAGE} --subsystem ${SUBSYSTEM_NUMBER} $<TARGET_FILE:${TARGET}>
    VERBATIM)
endfunction()
