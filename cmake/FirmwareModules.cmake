# The firmware code for the host: the library instances (real MdePkg:
# cmake/HostMdePkg.cmake), the driver module and the built-in table hook
# instances, for the host suites, the fuzzer, the benchmarks and
# zelk-defaults. The firmware images come from EDK II's build of the package
# .dsc.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

set(ZELK_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
include(${CMAKE_CURRENT_LIST_DIR}/EdkIIInf.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/HostMdePkg.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HostAutoGen.cmake)
set(ZELK_MODULE_OPTIONS ${ZELK_FIRMWARE_OPTIONS} ${ZELK_HOST_MODULE_OPTIONS})

# The driver module (its sources as its .inf lists them) with its generated
# part, as objects so that every image or test links all of it.
set(ZELK_DRIVER_INF ${ZELK_ROOT}/Feature/ZelkPlatformAttributeDefaults/ZelkPlatformAttributeDefaultsDxe.inf)
set(ZELK_DRIVER_AUTOGEN ${CMAKE_BINARY_DIR}/AutoGen/ZelkPlatformAttributeDefaultsDxeAutoGen.c)
zelk_host_driver_autogen(${ZELK_DRIVER_INF}
  ${ZELK_HOST_AUTOGEN_DIR}/ZelkPlatformAttributeDefaultsDxeAutoGen.c.in ${ZELK_DRIVER_AUTOGEN})
zelk_inf_sources(${ZELK_DRIVER_INF} ZELK_DRIVER_SOURCES)
add_library(ZelkPlatformAttributeDefaultsDxe OBJECT ${ZELK_DRIVER_SOURCES} ${ZELK_DRIVER_AUTOGEN})
target_link_libraries(ZelkPlatformAttributeDefaultsDxe PUBLIC ZelkUefiLibs)
target_compile_options(ZelkPlatformAttributeDefaultsDxe PRIVATE ${ZELK_MODULE_OPTIONS})

zelk_inf_sources(${ZELK_ROOT}/Library/BuiltInPlatformDefaultTableLibNull/BuiltInPlatformDefaultTableLibNull.inf
  ZELK_NULL_HOOK_SOURCES)
add_library(BuiltInPlatformDefaultTableLibNull STATIC ${ZELK_NULL_HOOK_SOURCES})
target_link_libraries(BuiltInPlatformDefaultTableLibNull PUBLIC ZelkBaseLibs)
target_compile_options(BuiltInPlatformDefaultTableLibNull PRIVATE ${ZELK_MODULE_OPTIONS})
